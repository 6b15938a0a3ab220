#include "support/process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

std::string Drain(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) break;  // a hung child must not hang the test, a slow one may be busy
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EOF, or EIO once the terminal's last user left
    out.append(buf, size_t(n));
  }
  return out;
}

int Reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// XDG_STATE_HOME's value, "\n" when unset.
std::string StateHomeVariable() {
  const char* value = std::getenv("XDG_STATE_HOME");
  return value ? value : "\n";
}

// As the test process was started: a test that has set its own keeps it.
const std::string StartingStateHome = StateHomeVariable();
std::string PrivateStateHome;
pid_t PrivateStateOwner = 0;

// Not in a child of a death test, which shares it.
void RemovePrivateStateHome() {
  if (getpid() == PrivateStateOwner) std::filesystem::remove_all(PrivateStateHome);
}

}  // namespace

// Named, not made: only a program that keeps state makes it.
void UsePrivateStateHome() {
  if (StateHomeVariable() != StartingStateHome) return;
  if (PrivateStateHome.empty()) {
    PrivateStateOwner = getpid();
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    PrivateStateHome = (std::filesystem::temp_directory_path() /
                        ("vird-state-" + std::to_string(PrivateStateOwner) + "-" + std::to_string(now)))
                           .string();
    std::atexit(RemovePrivateStateHome);
  }
  setenv("XDG_STATE_HOME", PrivateStateHome.c_str(), 1);
}

ProcessResult RunCaptured(const std::vector<std::string>& argv, const std::string& input,
                          std::string* errorOutput) {
  UsePrivateStateHome();
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  // Small inputs fit the pipe, so they can be written before the child runs.
  int in[2];
  if (pipe(in) != 0) return {};
  if (write(in[1], input.data(), input.size()) != ssize_t(input.size())) return {};
  close(in[1]);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {in[0], out[0], out[1], err[0], err[1]}) close(fd);
    Exec(argv);
  }
  for (int fd : {in[0], out[1], err[1]}) close(fd);
  ProcessResult result;
  result.output = Drain(out[0]);
  std::string errors = Drain(err[0]);
  if (errorOutput) *errorOutput = errors;
  close(out[0]);
  close(err[0]);
  result.exitCode = Reap(pid);
  return result;
}

ProcessResult RunOnTerminal(const std::vector<std::string>& argv) {
  UsePrivateStateHome();
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return {};
  if (pid == 0) Exec(argv);
  ProcessResult result;
  result.output = Drain(master);
  close(master);
  result.exitCode = Reap(pid);
  return result;
}
