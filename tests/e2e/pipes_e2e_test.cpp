// Named pipes (mkfifo) whose other end never comes, where the programs
// expect a printer, a settings file or a document: each gives up within
// seconds instead of waiting for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// Seconds until `done` holds, or -1 after `limit` seconds.
template <typename Pred>
double SecondsUntil(Pred done, double limit = 30) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done()) return spent;
    if (spent > limit) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class PipesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string doc;
    for (int i = 1; i <= 100; ++i) doc += "Line " + std::to_string(i) + "\r\n";
    tree.AddFile("doc.txt", doc);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  }
  void Fifo(const std::string& name) const { ASSERT_EQ(mkfifo((tree.Path() + "/" + name).c_str(), 0600), 0); }
  // The document in tmux; its exit status goes to the file "status".
  void View(const std::string& environment = "") {
    tmux.Start("cd " + tree.Path() + " && " + environment + " ./doc.exe; echo $? > status; sleep 60");
  }
  std::string Status() const {
    auto rows = Rows(tmux.Capture());
    return rows.empty() ? "" : rows.back();
  }
  void EndsWithStatusZero() {
    tmux.Keys("Escape");
    EXPECT_TRUE(WaitFor([&] { return tree.ReadHost("status") == "0\n"; })) << tree.ReadHost("status");
  }
  TempTree tree;
  Tmux tmux;
};

}  // namespace

TEST_F(PipesE2E, APrinterPipeWithoutAReaderIsNotReadyAndTheViewerGoesOn) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Fifo("printer");
  View("VIRD_LPT1=printer");
  ASSERT_TRUE(WaitFor([&] { return Status().find("Line     1:") != std::string::npos; })) << tmux.Capture();
  tmux.Keys("M-p s");
  double seconds = SecondsUntil([&] { return Status().find("Cannot write to LPT1: (device not ready)") == 0; });
  EXPECT_GE(seconds, 0) << tmux.Capture();
  std::printf("message after %.1f s\n", seconds);
  ASSERT_TRUE(WaitFor([&] { return Status().find("Line     1:") != std::string::npos; })) << tmux.Capture();
  tmux.Keys("Down");
  EXPECT_TRUE(WaitFor([&] { return Status().find("Line     2:") != std::string::npos; })) << tmux.Capture();
  EndsWithStatusZero();
}

TEST_F(PipesE2E, ASettingsPipeWithoutAWriterDoesNotHoldTheViewer) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Fifo("VIRD.INI");
  View();
  double seconds = SecondsUntil([&] { return Status().find("Line     1:") != std::string::npos; });
  EXPECT_GE(seconds, 0) << tmux.Capture();
  std::printf("viewer up after %.1f s\n", seconds);
  EndsWithStatusZero();
}

// The builder reads its document by position, twice; a pipe with no writer
// is a document that is not ready, and the half-made output goes.
TEST_F(PipesE2E, ADocumentPipeWithoutAWriterEndsTheBuilderWithOneLine) {
  Fifo("fifo.txt");
  std::string errors;
  auto start = std::chrono::steady_clock::now();
  ProcessResult run = RunCaptured({"/usr/bin/timeout", "60", VIRD_BIN_DIR "/virdmake", "fifo.txt"}, "", &errors);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(errors, "VIRDMAKE: cannot read fifo.txt: device not ready\n");
  EXPECT_LT(seconds, 30);  // two waits of about 3 seconds, slower on a busy machine
  std::printf("builder ended after %.1f s\n", seconds);
  EXPECT_FALSE(tree.HostExists("fifo.exe"));
}
