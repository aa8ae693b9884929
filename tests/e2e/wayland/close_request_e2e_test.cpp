// A compositor's request to close a window (its Alt+F4, its window list's
// close) ends the demo and the minimal example with status 0, as the window
// manager's does on X.
// weston binds no such key; mutter, nested in the tests' X server as a
// Wayland compositor, does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "x_driver.h"

namespace {

class NestedMutter {
 public:
  ~NestedMutter() { stop(); }

  bool start() {
    char tmpl[] = "/tmp/tvx-mutter-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    runtime_ = tmpl;
    socket_ = "tvx-mutter-" + std::to_string(getpid());
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      const int log = open((runtime_ + "/mutter.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log >= 0) {
        dup2(log, 1);
        dup2(log, 2);
      }
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      execlp("dbus-run-session", "dbus-run-session", "--", "mutter", "--wayland", "--nested", "--no-x11",
             ("--wayland-display=" + socket_).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    setpgid(pid_, pid_);
    const std::string path = runtime_ + "/" + socket_;
    for (int i = 0; i < 1000; ++i) {
      struct stat st;
      if (stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) break;
      tvx_e2e::sleep_ms(10);
    }
    // mutter's output: a window of its own, titled with its name.
    return tvx_e2e::find_window("mutter", 10, &output_);
  }

  void stop() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) tvx_e2e::sleep_ms(10);
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
    runtime_.clear();
  }

  std::vector<std::string> client_env() const {
    return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_, "TARVEX_PLATFORM=wayland", "DISPLAY"};
  }
  const tvx_e2e::WindowInfo& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  std::string runtime_, socket_;
  tvx_e2e::WindowInfo output_;
};

// The program has ended and waits to be reaped (its status still to read).
bool ended(const tvx_e2e::Program& p) {
  std::ifstream stat("/proc/" + std::to_string(p.pid) + "/stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;
  return !stat || state == "Z";
}

struct Case {
  const char* path;
  std::vector<std::string> args;
};

TEST(CloseRequestOnWayland, AltF4InMutterEndsTheProgramsWithStatusZero) {
  NestedMutter mutter;
  ASSERT_TRUE(mutter.start()) << "nested mutter did not start";
  tvx_e2e::focus(mutter.output().id);
  const tvx_e2e::WindowInfo& out = mutter.output();
  for (const Case& c : {Case{RAYHEIGHT_BIN, {"--windowed"}}, Case{TARVEX_MINIMAL_BIN, {}}}) {
    SCOPED_TRACE(c.path);
    // The program shows when the output's centre is no longer mutter's
    // background.
    const unsigned background = tvx_e2e::pixel(out.id, out.width / 2, out.height / 2);
    std::vector<std::string> env = mutter.client_env();
    env.push_back("vblank_mode=0");
    tvx_e2e::Program p =
        tvx_e2e::start(c.path, std::filesystem::path(c.path).parent_path().string(), env, c.args);
    bool shown = false;
    for (int i = 0; i < 500 && !shown; ++i) {
      shown = tvx_e2e::pixel(out.id, out.width / 2, out.height / 2) != background;
      if (!shown) tvx_e2e::sleep_ms(20);
    }
    ASSERT_TRUE(shown) << tvx_e2e::read_stderr(p);
    // mutter gives a new window the keyboard a moment after showing it, and
    // until then Alt+F4 closes nothing: it is asked again until the program
    // ends.
    int status = -1;
    for (int i = 0; i < 25 && status == -1; ++i) {
      tvx_e2e::key_down("Alt_L");
      tvx_e2e::tap("F4");
      tvx_e2e::key_up("Alt_L");
      for (int j = 0; j < 10 && !ended(p); ++j) tvx_e2e::sleep_ms(20);
      if (ended(p)) status = tvx_e2e::wait_exit(p, 5);
    }
    EXPECT_EQ(status, 0) << tvx_e2e::read_stderr(p);
    if (status == -1) tvx_e2e::wait_exit(p, 0);
  }
}

}  // namespace
