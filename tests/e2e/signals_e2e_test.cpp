// Signals from outside and writes that cannot go on, met by a built
// document as a real process: in tmux, and as a pager in a pipe.
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

class SignalsE2E : public ::testing::Test {
 protected:
  void Build(int lines) {
    tree.AddFile("doc.txt", Numbered(lines));
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  }
  std::string File(const std::string& name) const { return tree.ReadHost(name); }
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] {
      auto rows = Rows(tmux.Capture());
      return !rows.empty() && rows.back().find(text) != std::string::npos;
    });
  }
  // A shell in tmux, in the document's folder, without core files.
  void Shell() {
    tmux.Start("sh");
    Type("cd " + tree.Path() + " && ulimit -c 0");
  }
  void Type(const std::string& line) const { tmux.Keys(ShellQuote(line) + " Enter"); }
  TempTree tree;
  Tmux tmux;
};

// The pager's run with its reader gone after one line: how it ended and
// what it said on standard error.
struct PagerEnd {
  int status = -1;
  std::string errors;
};

PagerEnd PageIntoAReaderThatLeaves(const std::string& program, bool ignoreSigpipe) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);  // kept across exec
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  char line[16];
  if (read(out[0], line, sizeof line) <= 0) return {};
  close(out[0]);
  PagerEnd end;
  pollfd p{err[0], POLLIN, 0};
  char buf[256];
  for (ssize_t n; poll(&p, 1, 30000) > 0 && (n = read(err[0], buf, sizeof buf)) > 0;) end.errors.append(buf, size_t(n));
  close(err[0]);
  WaitFor([&] { return waitpid(pid, &end.status, WNOHANG) != 0; });
  kill(pid, SIGKILL);  // a pager still running has failed; it must not outlive the test
  return end;
}

}  // namespace

TEST_F(SignalsE2E, EverySignalThatEndsTheViewerGivesTheTerminalBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Build(50);
  Shell();
  const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,    SIGXCPU,
                         SIGXFSZ, SIGTRAP, SIGSYS,  SIGIO,   SIGPWR,    SIGSTKFLT, SIGRTMIN + 1};
  for (int sig : signals) {
    for (const char* name : {"pid", "status", "after"}) unlink((tree.Path() + "/" + name).c_str());
    Type("stty -g > before; printf '\\033[H\\033[2J'; sh -c 'echo $$ > pid; exec ./doc.exe'; echo $? > status; "
         "stty -g > after");
    // The pid comes after the screen was cleared, so the status row is the new viewer's.
    ASSERT_TRUE(WaitFor([&] { return !File("pid").empty(); })) << tmux.Capture();
    ASSERT_TRUE(StatusShows("Line     1:")) << tmux.Capture();
    ASSERT_EQ(kill(std::stoi(File("pid")), sig), 0);
    ASSERT_TRUE(WaitFor([&] { return !File("after").empty(); })) << strsignal(sig);
    EXPECT_EQ(File("after"), File("before")) << strsignal(sig);
    EXPECT_EQ(File("status"), std::to_string(128 + sig) + "\n") << strsignal(sig);
  }
}

TEST_F(SignalsE2E, ACopyBeyondTheFileSizeLimitSaysSoAndTheViewerGoesOn) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Build(3000);
  Shell();
  Type("ulimit -f 10; ./doc.exe; echo $? > status");
  ASSERT_TRUE(StatusShows("Line     1:")) << tmux.Capture();
  tmux.Keys("M-d f c o p y . t x t Enter");
  ASSERT_TRUE(StatusShows("(disk full)")) << tmux.Capture();
  EXPECT_TRUE(StatusShows("Cannot write to"));
  ASSERT_TRUE(StatusShows("Line     1:")) << tmux.Capture();  // the message has had its time
  tmux.Keys("Down");
  EXPECT_TRUE(StatusShows("Line     2:")) << tmux.Capture();
  tmux.Keys("Escape");
  EXPECT_TRUE(WaitFor([&] { return File("status") == "0\n"; })) << File("status");
}

// As cat: a reader that goes away ends the pager by SIGPIPE without a word;
// one that was started ignoring SIGPIPE says it could not write, exit 1.
TEST_F(SignalsE2E, APagerWhoseReaderGoesEndsAsCatDoes) {
  Build(200000);
  PagerEnd quiet = PageIntoAReaderThatLeaves(tree.Path() + "/doc.exe", false);
  EXPECT_TRUE(WIFSIGNALED(quiet.status) && WTERMSIG(quiet.status) == SIGPIPE) << quiet.status;
  EXPECT_EQ(quiet.errors, "");
  PagerEnd told = PageIntoAReaderThatLeaves(tree.Path() + "/doc.exe", true);
  EXPECT_TRUE(WIFEXITED(told.status) && WEXITSTATUS(told.status) == 1) << told.status;
  EXPECT_EQ(told.errors, "DOC: cannot write to standard output: device not ready\n");
}
