// A build over an old program ends whole or not at all: whichever read or
// write fails, whichever signal ends it, the old program stays byte for
// byte and no other file is left beside it.
#include <gtest/gtest.h>

#include <csignal>

#include "support/file_faults.h"
#include "support/process.h"
#include "support/temp_tree.h"

namespace {

const std::string Virdmake = VIRD_BIN_DIR "/virdmake";
const std::string Document = "A small document\r\nof three lines,\r\nthe last without an end";
const std::set<std::string> Folder{"doc.exe", "doc.txt", "old.txt"};

class BuildFaults : public ::testing::Test {
 protected:
  TempTree tree;
  std::string old;  // the program the build replaces
  const std::vector<std::string> build{Virdmake, "doc.txt", "/OVERWRITE"};

  void SetUp() override {
    if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed";
    tree.AddFile("old.txt", "the old document\r\n");
    ASSERT_EQ(RunCaptured({Virdmake, "old.txt", "doc.exe"}).exitCode, 0);
    old = tree.ReadHost("doc.exe");
    tree.AddFile("doc.txt", Document);
  }

  void ExpectOldProgramOnly() {
    EXPECT_EQ(FilesIn(tree.Path()), Folder);
    EXPECT_TRUE(tree.ReadHost("doc.exe") == old) << "the old program is changed";
  }

  // Fails call n of `syscall` for every n of a clean run; each run builds a
  // good program or fails in one line and keeps the old. The runs that
  // failed.
  int Sweep(const std::string& syscall, const std::string& error) {
    const std::vector<FileCall> calls = TraceCalls(build, syscall);
    tree.AddFile("doc.exe", old);
    int failed = 0;
    for (size_t n = 1; n <= calls.size(); ++n) {
      const std::string& path = calls[n - 1].path;
      // Without its command line the builder asks for a file: no build at all.
      if (path == "/proc/self/cmdline") continue;
      SCOPED_TRACE(syscall + " " + std::to_string(n) + " on " + path);
      std::string errors;
      ProcessResult r = RunWithFailingCall(build, syscall, int(n), error, &errors);
      if (r.exitCode == 0) {
        EXPECT_EQ(FilesIn(tree.Path()), Folder);
        EXPECT_EQ(RunCaptured({tree.Path() + "/doc.exe"}).output, Document);
        tree.AddFile("doc.exe", old);
        continue;
      }
      ++failed;
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(Lines(errors), 1u) << errors;
      ExpectOldProgramOnly();
    }
    return failed;
  }
};

}  // namespace

// Some 30 reads and 10 writes, where the host copies the carried viewer and
// the document, and where it cannot and they go by reads and writes.
TEST_F(BuildFaults, EveryFailingReadKeepsTheOldProgramOrBuildsAGoodOne) {
  EXPECT_GT(Sweep("read", "EIO"), 0);
  RefusedCall byReadsAndWrites("copy_file_range");
  EXPECT_GT(Sweep("read", "EIO"), 0);
}

TEST_F(BuildFaults, EveryFailingWriteKeepsTheOldProgramOrBuildsAGoodOne) {
  EXPECT_GT(Sweep("write", "ENOSPC"), 0);
  RefusedCall byReadsAndWrites("copy_file_range");
  EXPECT_GT(Sweep("write", "ENOSPC"), 0);
}

TEST_F(BuildFaults, TheOldProgramStaysWhenTheNewOneCannotTakeItsPlace) {
  struct Case {
    std::string syscall, holding, error, report;
  } cases[] = {
      {"openat", ".doc.exe.", "ENOSPC", "VIRDMAKE: cannot create doc.exe: disk full\n"},
      {"fchmod", "fchmod(", "EPERM", "VIRDMAKE: cannot create doc.exe: permission denied\n"},
      {"fsync", "fsync(", "EIO", "VIRDMAKE: cannot finish doc.exe: device not ready\n"},
      {"rename", ".doc.exe.", "EACCES", "VIRDMAKE: cannot finish doc.exe: permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.syscall);
    int call = FirstCallHolding(build, c.syscall, c.holding);
    ASSERT_GT(call, 0);
    tree.AddFile("doc.exe", old);
    std::string errors;
    EXPECT_EQ(RunWithFailingCall(build, c.syscall, call, c.error, &errors).exitCode, 1);
    EXPECT_EQ(errors, c.report);
    ExpectOldProgramOnly();
  }
}

TEST_F(BuildFaults, ASignalMidwayTakesTheNewProgramAlong) {
  RefusedCall byReadsAndWrites("copy_file_range");  // the carried viewer in more than one write
  int call = CallNumber(TraceCalls(build, "write"), ".doc.exe.", 1, 2);
  ASSERT_GT(call, 0);
  for (const auto& [name, number] : {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}}) {
    SCOPED_TRACE(name);
    struct sigaction inherited {};
    sigaction(number, nullptr, &inherited);
    if (inherited.sa_handler == SIG_IGN) continue;  // ignored from the start, as under nohup
    tree.AddFile("doc.exe", old);
    EXPECT_EQ(RunWithSignalAtCall(build, "write", call, name).exitCode, 128 + number);
    ExpectOldProgramOnly();
  }
}
