// Read and write errors met by the shipped programs as processes: each is
// reported in one line and never taken for the end of a file.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/process.h"
#include "support/read_faults.h"
#include "support/temp_tree.h"

namespace {

const std::string Virdmake = VIRD_BIN_DIR "/virdmake";

size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

class FileFaults : public ::testing::Test {
 protected:
  TempTree tree;
  std::string document;
  void SetUp() override {
    if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed";
    for (int i = 1; i <= 3000; ++i) document += "Line " + std::to_string(i) + " of a document in many pieces\r\n";
    tree.AddFile("doc.txt", document);
  }
  std::string Path(const std::string& name) const { return tree.Path() + "/" + name; }
};

}  // namespace

TEST_F(FileFaults, TheBuilderStopsOnAReadErrorAndLeavesNoOutput) {
  const std::vector<std::string> build{Virdmake, "doc.txt", "/OVERWRITE"};
  ProcessResult clean;
  std::vector<ReadCall> calls = TraceReads(build, &clean);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  struct Case {
    const char* name;
    std::string file;
    int opening, nth;
    std::string report;
  } cases[] = {
      {"copying the carried viewer", "virdmake", 1, 40, "VIRDMAKE: cannot read "},
      {"patching a marker", "doc.exe", 1, 1, "VIRDMAKE: cannot patch DOC.EXE: device not ready\n"},
      {"indexing the document", "doc.txt", 1, 3, "VIRDMAKE: cannot read DOC.TXT: device not ready\n"},
      {"copying the document", "doc.txt", 2, 5, "VIRDMAKE: cannot read DOC.TXT: device not ready\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int call = ReadCallNumber(calls, c.file, c.opening, c.nth);
    ASSERT_GT(call, 0);
    std::string errors;
    ProcessResult r = RunWithFailingRead(build, call, &errors);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output.find("Done."), std::string::npos) << r.output;
    EXPECT_EQ(Lines(errors), 1u) << errors;
    EXPECT_EQ(errors.rfind(c.report, 0), 0u) << errors;
    EXPECT_NE(errors.find(": device not ready\n"), std::string::npos) << errors;
    EXPECT_FALSE(tree.HostExists("doc.exe"));
  }
}

TEST_F(FileFaults, ThePagerRuleReportsReadAndWriteErrors) {
  ASSERT_EQ(RunCaptured({Virdmake, "doc.txt"}).exitCode, 0);
  const std::vector<std::string> view{Path("doc.exe")};
  ProcessResult clean;
  std::vector<ReadCall> calls = TraceReads(view, &clean);
  ASSERT_EQ(clean.output, document);
  int call = ReadCallNumber(calls, "doc.exe", -1, calls.back().nth - 2);  // inside the copy
  std::string errors;
  ProcessResult r = RunWithFailingRead(view, call, &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "DOC: cannot read its program file: device not ready\n");
  EXPECT_LT(r.output.size(), document.size());

  r = RunCaptured({"/bin/sh", "-c", Path("doc.exe") + " > /dev/full"}, "", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "DOC: cannot write to standard output: disk full\n");
}
