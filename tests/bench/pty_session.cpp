/*
 * Runs programs under forkpty and talks to them through the master descriptor. StartOnPty forks
 * and execs with the given window size, SendKeys writes input, and ReadBurst reads until the
 * output goes quiet. StopSession quits the program, escalates to signals, reaps the child and
 * closes the descriptor. It also resets pid, so a second call returns at once.
 */
#include "bench/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int QuietMs = 250;
constexpr auto LongestBurst = std::chrono::seconds(30);

bool Exited(pid_t pid, int waitMs) {
  for (auto end = Clock::now() + std::chrono::milliseconds(waitMs); Clock::now() < end;) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(20000);
  }
  return false;
}

}  // namespace

void UseBenchEnvironment() {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LESSHISTFILE", "-", 1);
  for (const char* name : {"LESS", "LESSOPEN", "LESSCLOSE", "COLORTERM", "NO_COLOR", "VIRD", "XK", "GREP_OPTIONS"}) {
    unsetenv(name);
  }
}

PtySession StartOnPty(const std::vector<std::string>& argv, int rows, int columns) {
  PtySession s;
  s.rows = rows;
  winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  s.pid = forkpty(&s.master, nullptr, nullptr, &ws);
  if (s.pid == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit keeps the child from running the parent's atexit handlers or flushing its copied stdio
    // buffers; 127 is the shell's code for a command not found.
    _exit(127);
  }
  return s;
}

bool SendKeys(const PtySession& s, const std::string& keys) {
  return write(s.master, keys.data(), keys.size()) == ssize_t(keys.size());
}

Burst ReadBurst(const PtySession& s, int firstMs, std::string* log) {
  // Overall deadline: the wait for the first byte plus at most 30 s of output, so a program that
  // never goes quiet cannot hold the reader forever.
  auto end = Clock::now() + std::chrono::milliseconds(firstMs) + LongestBurst;
  Burst burst;
  char buf[4096];
  pollfd p{s.master, POLLIN, 0};
  // Waits up to firstMs for the first byte, then 250 ms for each later read. A timeout or a poll
  // error ends the burst.
  while (Clock::now() < end && poll(&p, 1, burst.bytes ? QuietMs : firstMs) > 0) {
    ssize_t n = read(s.master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has gone
    burst.bytes += size_t(n);
    burst.last = Clock::now();
    if (log) log->append(buf, size_t(n));
  }
  return burst;
}

void StopSession(PtySession& s, const std::string& quitKey) {
  if (s.pid <= 0) return;
  SendKeys(s, quitKey);
  ReadBurst(s, 500);
  bool gone = false;
  // The program gets 2 s after the quit key, then 2 s after SIGTERM. SIGKILL is sent last, and the
  // blocking waitpid below reaps the child.
  for (int sig : {SIGTERM, SIGKILL}) {
    if ((gone = Exited(s.pid, 2000))) break;
    kill(s.pid, sig);
  }
  if (!gone) waitpid(s.pid, nullptr, 0);
  close(s.master);
  s.pid = -1;
}
