#include "private_server.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tvx_test {

bool start_private_server(PrivateServer* server, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // NOTE: Xvfb resets itself when its last client disconnects and closes
  // every connection made while it does, so a test that connects just then
  // fails for nothing: -noreset keeps it as it is. -displayfd makes it take
  // a free display itself and write the number once it takes connections,
  // where probing /tmp/.X11-unix for a free one races with other servers.
  std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> c_argv;
  for (std::string& a : argv) c_argv.push_back(a.data());
  c_argv.push_back(nullptr);
  server->pid = fork();
  if (server->pid == 0) {
    setpgid(0, 0);
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execvp("Xvfb", c_argv.data());
    _exit(127);
  }
  // Its own process group, as the tests' other children have, so that
  // stopping the group stops it.
  if (server->pid > 0) setpgid(server->pid, server->pid);
  close(fds[1]);
  std::string number;
  char ch;
  while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  close(fds[0]);
  if (number.empty()) {
    stop_private_server(server, SIGKILL);
    return false;
  }
  server->display = ":" + number;
  return true;
}

void stop_private_server(PrivateServer* server, int signal) {
  if (server->pid <= 0) return;
  kill(server->pid, signal);
  waitpid(server->pid, nullptr, 0);
  server->pid = -1;
}

}  // namespace tvx_test
