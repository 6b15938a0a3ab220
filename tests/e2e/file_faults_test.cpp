// Read and write errors met by the shipped programs as processes: each is
// reported in one line and never taken for the end of a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "support/file_faults.h"
#include "support/foreign_targets.h"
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

// Copies go by reads and writes here, where the builder itself tells a
// failed read from a failed write.
TEST_F(FileFaults, TheBuilderStopsOnAFileErrorAndKeepsWhatWasThere) {
  const std::vector<std::string> build{Virdmake, "doc.txt", "/OVERWRITE"};
  ASSERT_EQ(RunCaptured(build).exitCode, 0);
  const std::string old = tree.ReadHost("doc.exe");
  RefusedCall byReadsAndWrites("copy_file_range");
  struct Case {
    const char* name;
    std::string syscall, file;
    int opening, nth;
    std::string error, report;
  } cases[] = {
      // The last read of a copy is the one that meets the end of the file.
      // The builder's first opening of itself only checks that the viewer
      // is there; the second copies it.
      {"copying the carried viewer", "read", "virdmake", 2, -2, "EIO", "VIRDMAKE: cannot read "},
      {"the end of the carried viewer", "read", "virdmake", 2, -1, "EIO", "VIRDMAKE: cannot read "},
      {"patching a marker", "read", "doc.exe", 1, 1, "EIO", "VIRDMAKE: cannot patch doc.exe: device not ready\n"},
      // The document is opened once and read once, indexed as it is copied.
      {"indexing the document", "read", "doc.txt", 1, 1, "EIO", "VIRDMAKE: cannot read doc.txt: device not ready\n"},
      {"the end of the document", "read", "doc.txt", 1, -1, "EIO", "VIRDMAKE: cannot read doc.txt: device not ready\n"},
      {"writing the carried viewer", "write", "doc.exe", 1, 1, "ENOSPC", "VIRDMAKE: cannot write doc.exe: disk full\n"},
      {"writing the document", "write", "doc.exe", 1, -1, "ENOSPC", "VIRDMAKE: cannot write doc.exe: disk full\n"},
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

// Where the host copies (an installed viewer starts on a page boundary, as
// its copy in the output does), a refusal at any of its calls goes on by
// reads and writes from where it stopped; a full disk met halfway is still
// reported.
TEST_F(FileFaults, AHostCopyRefusedGoesOnByReadsAndWrites) {
  const std::vector<const Target*> foreign = ForeignTargets();
  if (foreign.empty()) GTEST_SKIP() << "this build made no viewer for another target";
  const std::vector<std::string> build{Virdmake, "doc.txt", "/OVERWRITE", "--target", foreign[0]->name};
  const std::vector<std::string> extract{Virdmake, "--extract", Path("doc.exe"), "-"};
  const std::vector<FileCall> copies = TraceCalls(build, "copy_file_range");
  ASSERT_GE(copies.size(), 2u) << "the viewer, then its end";
  for (size_t n = 1; n <= copies.size(); ++n) {
    for (const char* error : {"EIO", "EXDEV", "ENOSPC"}) {
      SCOPED_TRACE(std::string(error) + " at call " + std::to_string(n));
      std::filesystem::remove(Path("doc.exe"));
      EXPECT_EQ(RunWithFailingCall(build, "copy_file_range", int(n), error, nullptr).exitCode, 0);
      EXPECT_EQ(RunCaptured({Virdmake, "--verify", Path("doc.exe")}).exitCode, 0);
      EXPECT_EQ(RunCaptured(extract).output, document);
    }
  }
  std::filesystem::remove(Path("doc.exe"));
  std::string errors;
  {
    FileSizeLimit full(200000);  // less than the viewer
    EXPECT_EQ(RunCaptured(build, "", &errors).exitCode, 1);
  }
  EXPECT_EQ(errors, "VIRDMAKE: cannot write doc.exe: disk full\n");
  EXPECT_EQ(FilesIn(tree.Path()), std::set<std::string>{"doc.txt"});
}

TEST_F(FileFaults, ThePagerRuleReportsReadAndWriteErrors) {
  ASSERT_EQ(RunCaptured({Virdmake, "doc.txt"}).exitCode, 0);
  const std::vector<std::string> view{Path("doc.exe")};
  // Into a pipe the host splices the text; where it refuses, reads and
  // writes go on from there.
  for (const char* error : {"EINVAL", "EIO"}) {
    ProcessResult spliced = RunWithFailingCall(view, "splice", 1, error, nullptr);
    EXPECT_EQ(spliced.exitCode, 0) << error;
    EXPECT_TRUE(spliced.output == document) << error << ": " << spliced.output.size() << " bytes";
  }
  RefusedCall byReadsAndWrites("splice");
  ProcessResult clean;
  std::vector<FileCall> calls = TraceCalls(view, "read", &clean);
  ASSERT_EQ(clean.output, document);
  int call = CallNumber(calls, "doc.exe", -1, -1);  // the copy's piece: it reads the document's length, no more
  std::string errors;
  ProcessResult r = RunWithFailingCall(view, "read", call, "EIO", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "DOC: cannot read its program file: device not ready\n");
  EXPECT_LT(r.output.size(), document.size());

  r = RunCaptured({"/bin/sh", "-c", Path("doc.exe") + " > /dev/full"}, "", &errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "DOC: cannot write to standard output: disk full\n");
}
