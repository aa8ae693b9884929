/*
 * Shared test helpers: a per-process scratch directory that later helpers put files,
 * subdirectories and FIFOs into, a watchdog that unblocks a FIFO reader, table names turned into
 * test names, and a recorder that takes the place of message boxes. scratch_dir must exist before
 * the file helpers run and makes itself on first use. The box recorder works through one global
 * hook and a global answer, so record_boxes and stop_recording_boxes must come in pairs.
 */
#include "test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <tvxp/msgbox.h>
#include <tvxp/window.h>

namespace tvx_test {
namespace {

// The answer every recorded box returns, set by record_boxes.
int g_answer = 0;

// Installed as the layer's message box hook: it records the box and answers without showing
// anything.
int recorder(const char* text, const char* caption, unsigned style) {
  boxes().push_back({text, caption, style});
  return g_answer;
}

}  // namespace

bool have_display() {
  const char* name = std::getenv("DISPLAY");
  // An unset or empty DISPLAY fails at once; otherwise a positive screen width from the layer
  // shows that a connection was made.
  if (!name || !*name) return false;
  return tvxp::get_system_metrics(tvxp::SM_CXSCREEN) > 0;
}

namespace {
std::string g_scratch;
// The process id that made g_scratch; remove_scratch compares against it.
pid_t g_scratch_owner = 0;

// Only the process that made the directory removes it: a forked child (a
// death test) that exits must not take its parent's files away.
void remove_scratch() {
  // A forked child inherits the atexit registration and g_scratch, so the pid check is what stops
  // it.
  if (getpid() == g_scratch_owner && !g_scratch.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
  }
}
}  // namespace

// Made on the first call and cached; later calls return the same path.
const std::string& scratch_dir() {
  if (g_scratch.empty()) {
    char name[] = "/tmp/tvx_tests.XXXXXX";
    const char* made = mkdtemp(name);
    EXPECT_NE(made, nullptr) << "no scratch directory";
    // If mkdtemp fails the failure is recorded and /tmp is used instead, with no cleanup
    // registered, so /tmp itself is never removed.
    g_scratch = made ? made : "/tmp";
    if (made) {
      g_scratch_owner = getpid();
      std::atexit(remove_scratch);
    }
  }
  return g_scratch;
}

std::string scratch_subdir(const std::string& name) {
  const std::string path = scratch_dir() + "/" + name;
  std::error_code ignored;
  // Errors are ignored here and caught by the check below, which also accepts a directory that
  // already existed.
  std::filesystem::create_directories(path, ignored);
  EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
  return path;
}

std::string write_fixture(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = scratch_dir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr) << path;
  if (f) {
    // An empty vector leaves an empty file, skipping fwrite.
    if (!bytes.empty()) {
      EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
  }
  return path;
}

// Each run of letters and digits starts with a capital and anything else is dropped: "a move's x"
// gives "AMoveSX". Digits clear the capital flag, so "run of 1 x" gives "RunOf1X".
std::string case_name(const std::string& words) {
  std::string out;
  bool upper = true;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

std::string make_fifo(const std::string& name) {
  const std::string path = scratch_dir() + "/" + name;
  // An old FIFO of the same name is removed first, otherwise mkfifo would fail with the file
  // already there.
  unlink(path.c_str());
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
  return path;
}

bool returns_without_a_writer(const std::string& fifo, double seconds, const std::function<void()>& body) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false, stepped_in = false;
  // The watchdog sleeps on the condition variable until `body` ends or `seconds` pass; only on
  // timeout does it start opening the FIFO.
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(m);
    // The predicate catches a notify that came before the wait and ignores spurious wakeups.
    if (cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; })) return;
    stepped_in = true;
    // Opening for writing succeeds only while a reader has it open.
    while (!done) {
      // The lock is dropped while opening and sleeping so the calling thread can set `done` and
      // end the loop.
      lock.unlock();
      // Non-blocking, so the open fails at once rather than hanging while no reader is there; it
      // is retried every 10 ms until `body` returns.
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      lock.lock();
    }
  });
  // Runs on the calling thread; the watchdog is joined only after it returns, however long that
  // takes.
  body();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  return !stepped_in;
}

// A function-local static, so it is built before the first box is recorded.
std::vector<BoxRecord>& boxes() {
  static std::vector<BoxRecord> list;
  return list;
}

void record_boxes(int answer) {
  g_answer = answer;
  boxes().clear();
  // The answer and the cleared list are set before the hook goes in, so the first box recorded
  // already sees them.
  tvxp::message_box_hook = recorder;
}

void stop_recording_boxes() { tvxp::message_box_hook = nullptr; }

}  // namespace tvx_test
