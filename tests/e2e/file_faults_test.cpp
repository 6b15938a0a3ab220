// Read and write errors met by the shipped programs as processes: each is
// reported in one line and never taken for the end of a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "support/file_faults.h"
#include "support/temp_tree.h"

namespace {

const std::string Virdmake = VIRD_BIN_DIR "/virdmake";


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

TEST_F(FileFaults, TheBuilderStopsOnAFileErrorAndKeepsWhatWasThere) {
  const std::vector<std::string> build{Virdmake, "doc.txt", "/OVERWRITE"};
  ASSERT_EQ(RunCaptured(build).exitCode, 0);
  const std::string old = tree.ReadHost("doc.exe");
  struct Case {
    const char* name;
    std::string syscall, file;
    int opening, nth;
    std::string error, report;
  } cases[] = {
      {"copying the carried viewer", "read", "virdmake", 1, 40, "EIO", "VIRDMAKE: cannot read "},
      {"patching a marker", "read", "doc.exe", 1, 1, "EIO", "VIRDMAKE: cannot patch DOC.EXE: device not ready\n"},
      {"indexing the document", "read", "doc.txt", 1, 3, "EIO", "VIRDMAKE: cannot read DOC.TXT: device not ready\n"},
      {"copying the document", "read", "doc.txt", 2, 5, "EIO", "VIRDMAKE: cannot read DOC.TXT: device not ready\n"},
      {"writing the carried viewer", "write", "doc.exe", 1, 3, "ENOSPC", "VIRDMAKE: cannot write DOC.EXE: disk full\n"},
      {"writing the document", "write", "doc.exe", 1, -1, "ENOSPC", "VIRDMAKE: cannot write DOC.EXE: disk full\n"},
  };
  for (bool before : {true, false}) {
    auto placeOld = [&] {
      if (before) tree.AddFile("doc.exe", old);
      else std::filesystem::remove(Path("doc.exe"));
    };
    placeOld();
    const std::vector<FileCall> reads = TraceCalls(build, "read"), writes = TraceCalls(build, "write");
    const std::set<std::string> left = before ? std::set<std::string>{"doc.exe", "doc.txt"} : std::set<std::string>{"doc.txt"};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (before ? " over an old program" : ""));
      placeOld();
      int call = CallNumber(c.syscall == "read" ? reads : writes, c.file, c.opening, c.nth);
      ASSERT_GT(call, 0);
      std::string errors;
      ProcessResult r = RunWithFailingCall(build, c.syscall, call, c.error, &errors);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.output.find("Done."), std::string::npos) << r.output;
      EXPECT_EQ(Lines(errors), 1u) << errors;
      EXPECT_EQ(errors.rfind(c.report, 0), 0u) << errors;
      EXPECT_EQ(FilesIn(tree.Path()), left);
      if (before) {
        EXPECT_TRUE(tree.ReadHost("doc.exe") == old);
      }
    }
  }
}

TEST_F(FileFaults, ThePagerRuleReportsReadAndWriteErrors) {
  ASSERT_EQ(RunCaptured({Virdmake, "doc.txt"}).exitCode, 0);
  const std::vector<std::string> view{Path("doc.exe")};
  ProcessResult clean;
  std::vector<FileCall> calls = TraceCalls(view, "read", &clean);
  ASSERT_EQ(clean.output, document);
  int call = CallNumber(calls, "doc.exe", -1, -1) - 2;  // inside the copy
  std::string errors;
  ProcessResult r = RunWithFailingCall(view, "read", call, "EIO", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "DOC: cannot read its program file: device not ready\n");
  EXPECT_LT(r.output.size(), document.size());

  r = RunCaptured({"/bin/sh", "-c", Path("doc.exe") + " > /dev/full"}, "", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "DOC: cannot write to standard output: disk full\n");
}
