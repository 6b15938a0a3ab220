// Documents that can be read only once: standard input ("-"), a pipe by
// the name /dev/stdin, a named pipe, a process substitution. Each builds
// whole with every line counted, however slow its writer; one too large is
// refused while it is read, and nothing of it is kept.
#include <gtest/gtest.h>

#include <ctime>
#include <future>

#include "support/file_faults.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

const std::string Virdmake = VIRD_BIN_DIR "/virdmake";

struct Built {
  ProcessResult run;
  std::string errors;
};

class PipedDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pieces of the builder's reads and of the pipe's buffer end mid-line.
    for (int i = 1; i <= 60000; ++i) document += "Line " + std::to_string(i) + " of a document sent through a pipe\n";
    tree.AddFile("doc.txt", document);
    tree.AddDirectory("tmp");
  }
  // A bash command line in the tree, $V the builder, the scratch files in tmp/.
  Built InBash(const std::string& script) const {
    Built b;
    b.run = RunCaptured({"/bin/bash", "-c", "V=" + Virdmake + " TMPDIR=" + tree.Path() + "/tmp; export TMPDIR; " + script},
                        "", &b.errors);
    return b;
  }
  // What a built program writes into a pipe: its document.
  std::string Shown(const std::string& program) const { return RunCaptured({tree.Path() + "/" + program}).output; }
  TempTree tree;
  std::string document;
};

struct Route {
  const char* what;
  const char* script;
  const char* program;
};

const Route Routes[] = {
    {"standard input", "cat doc.txt | $V - stdin.exe", "stdin.exe"},
    {"/dev/stdin", "cat doc.txt | $V /dev/stdin devstdin.exe", "devstdin.exe"},
    {"named pipe", "mkfifo fifo && { timeout 60 sh -c 'cat doc.txt > fifo' & } && $V fifo named.exe", "named.exe"},
    {"process substitution", "$V <(cat doc.txt) substituted.exe", "substituted.exe"},
    // Writers that keep the builder waiting longer than a pipe nobody
    // writes to is given.
    {"standard input that pauses", "{ head -c 100000 doc.txt; sleep 4; tail -c +100001 doc.txt; } | $V - pausing.exe",
     "pausing.exe"},
    {"process substitution slow to start", "$V <(sleep 4; cat doc.txt) late.exe", "late.exe"},
};

std::string TodaysDate() {
  std::time_t now = std::time(nullptr);
  char date[16];
  std::strftime(date, sizeof date, "%m/%d/%y", std::localtime(&now));
  return date;
}

}  // namespace

TEST_F(PipedDocuments, EveryRouteBuildsTheWholeDocument) {
  std::vector<std::future<Built>> builds;
  for (const auto& route : Routes) builds.push_back(std::async(std::launch::async, [&] { return InBash(route.script); }));
  std::set<std::string> files{"doc.txt", "fifo", "tmp"};
  for (size_t i = 0; i < builds.size(); ++i) {
    const Route& route = Routes[i];
    SCOPED_TRACE(route.what);
    Built b = builds[i].get();
    EXPECT_EQ(b.run.exitCode, 0) << b.run.output << b.errors;
    EXPECT_EQ(b.errors, "");
    EXPECT_NE(b.run.output.find("Number of lines in text file:  60000 \n"), std::string::npos) << b.run.output;
    EXPECT_TRUE(Shown(route.program) == document) << "the document differs";
    files.insert(route.program);
  }
  EXPECT_EQ(FilesIn(tree.Path()), files);
  EXPECT_EQ(FilesIn(tree.Path() + "/tmp"), std::set<std::string>{});
}

// Standard input has no name of its own to give the program, nor a date.
TEST_F(PipedDocuments, StandardInputIsNamedAndDatedByTheBuild) {
  const std::string before = TodaysDate();
  Built b = InBash("printf 'one\\ntwo\\n' | LC_ALL=C $V - two.exe /DATE=FILE");
  const std::string after = TodaysDate();
  EXPECT_EQ(b.run.exitCode, 0) << b.run.output << b.errors;
  EXPECT_NE(b.run.output.find("Input file:           standard input\n"), std::string::npos) << b.run.output;
  EXPECT_NE(b.run.output.find("Processing standard input\n"), std::string::npos) << b.run.output;
  const std::string stamp = "date/time stamp of: ";
  size_t at = b.run.output.find(stamp);
  ASSERT_NE(at, std::string::npos) << b.run.output;
  std::string date = b.run.output.substr(at + stamp.size(), 8);
  EXPECT_TRUE(date == before || date == after) << b.run.output;
  EXPECT_EQ(Shown("two.exe"), "one\ntwo\n");

  for (const char* unnamed : {"", "tmp/", "."}) {
    SCOPED_TRACE(unnamed);
    Built refused = InBash(std::string("echo text | $V - ") + unnamed);
    EXPECT_EQ(refused.run.exitCode, 255);
    EXPECT_NE(refused.run.output.find("Standard input gives no name for the output file.  Name the output file too\n"),
              std::string::npos)
        << refused.run.output;
    EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"doc.txt", "tmp", "two.exe"}));
    EXPECT_EQ(FilesIn(tree.Path() + "/tmp"), std::set<std::string>{});
  }
}

// Fed through a pipe, the document shows its length only at its end: it is
// refused one piece past the limit, the old program stays and no scratch
// copy is left. A sparse file feeds it quickly and takes no disk.
TEST_F(PipedDocuments, OneTooLargeIsRefusedWhileReadAndNothingIsKept) {
  ASSERT_EQ(InBash("$V doc.txt big.exe").run.exitCode, 0);
  const std::string old = tree.ReadHost("big.exe");
  Built b = InBash("truncate -s 2147483646 huge && cat huge | $V - big.exe /OVERWRITE");
  EXPECT_EQ(b.run.exitCode, 1) << b.run.output;
  EXPECT_EQ(b.errors, "VIRDMAKE: standard input is too large: more than 2147483645 bytes, the most a document holds\n");
  EXPECT_TRUE(tree.ReadHost("big.exe") == old) << "the old program is changed";
  EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"big.exe", "doc.txt", "huge", "tmp"}));
  EXPECT_EQ(FilesIn(tree.Path() + "/tmp"), std::set<std::string>{});
}

// Ended by a signal while its writer still writes, the builder leaves no
// scratch copy and no program: the shell feeds it through a named pipe and
// waits until the scratch file is open before the signal.
TEST_F(PipedDocuments, ASignalWhileReadingLeavesNothing) {
  Built b = InBash(
      "mkfifo feed && { $V - cut.exe < feed > /dev/null & } && pid=$! && exec 3> feed && echo start >&3 && "
      "until ls -l /proc/$pid/fd | grep -q \"$TMPDIR/\"; do sleep 0.05; done && "
      "kill -TERM $pid; wait $pid; echo $?");
  EXPECT_EQ(b.run.output, "143\n") << b.errors;
  EXPECT_EQ(FilesIn(tree.Path()), (std::set<std::string>{"doc.txt", "feed", "tmp"}));
  EXPECT_EQ(FilesIn(tree.Path() + "/tmp"), std::set<std::string>{});
}

// The question is asked on the terminal while the document comes through
// standard input: the answer is a key, never the document's first byte.
TEST_F(PipedDocuments, TheOverwriteQuestionTakesItsAnswerFromTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tree.AddFile("doc.exe", "an old program");
  Tmux tmux;
  tmux.Start("cd " + tree.Path() + " && printf 'Quit is no answer\\n' | " + Virdmake +
             " - doc.exe; echo $? > status; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Overwrite or Quit (O,Q)?"); })) << tmux.Capture();
  tmux.Keys("o");
  ASSERT_TRUE(WaitFor([&] { return tree.ReadHost("status") == "0\n"; })) << tmux.Capture();
  EXPECT_EQ(Shown("doc.exe"), "Quit is no answer\n");
}
