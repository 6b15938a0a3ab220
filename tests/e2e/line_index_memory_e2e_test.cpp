// The viewer's line index grows with the lines it finds: a document whose
// indexed lines are all empty and whose last line is huge opens in a small
// address space, by the pager rule and in a terminal.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "program_layout.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

constexpr int IndexedLines = 16000;
constexpr size_t Blocks = 16 + 4 * (IndexedLines + 1);  // header, length, index
// The last line, a hole in the file: little disk, but a guess of a line a
// byte from the indexed part would ask for four bytes of each.
constexpr off_t HugeLine = off_t(256) << 20;

std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
  return s;
}

// Ample for the viewer, a quarter of what that guess asks.
std::string WithinLimit(const std::string& command) {
#ifdef __SANITIZE_ADDRESS__
  // A sanitized program maps terabytes of shadow memory: its allocator holds the limit.
  return "ASAN_OPTIONS=$ASAN_OPTIONS:max_allocation_size_mb=512 " + command;
#else
  return "ulimit -v 524288; " + command;
#endif
}

class LineIndexMemoryE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text = std::string(IndexedLines, '\n') + "end";
    tree.AddFile("lines.txt", text);
    auto built = RunCaptured({VIRD_BIN_DIR "/virdmake", "lines.txt", "/DATE=NONE"});
    ASSERT_EQ(built.exitCode, 0) << built.output;
    // Without its integrity record, the text may run on.
    std::string program = tree.ReadHost("lines.exe");
    program.resize(program.size() - IntegrityRecordSize);
    const size_t header = program.size() - text.size() - Blocks;
    program.replace(header + 12, 4, Le32(int32_t(off_t(text.size()) + HugeLine)));
    tree.AddFile("huge.exe", program);
    const std::string path = tree.Path() + "/huge.exe";
    ASSERT_EQ(truncate(path.c_str(), off_t(program.size()) + HugeLine), 0);
    chmod(path.c_str(), 0755);
  }
  std::string InTree(const std::string& command) const { return "cd " + ShellQuote(tree.Path()) + " && " + command; }
  std::string File(const std::string& name) const { return ReadFile(tree.Path() + "/" + name); }

  TempTree tree;
};

}  // namespace

TEST_F(LineIndexMemoryE2E, ThePagerRuleCopiesIt) {
  std::string errors;
  ProcessResult r = RunCaptured({"/bin/sh", "-c", InTree(WithinLimit("./huge.exe > /dev/null"))}, "", &errors);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(errors, "");
}

TEST_F(LineIndexMemoryE2E, ATerminalFindsItsLastLine) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux tmux;
  tmux.Start(InTree(WithinLimit("./huge.exe") + "; echo $? > status; sleep 60"));
  auto counted = [&] {
    auto rows = Rows(tmux.Capture());
    return !rows.empty() && rows.back().find("Line     1:16001") != std::string::npos;
  };
  ASSERT_TRUE(WaitFor([&] { return counted() || !File("status").empty(); })) << tmux.Capture();
  ASSERT_TRUE(counted()) << tmux.Capture();
  tmux.Keys("Escape");
  EXPECT_TRUE(WaitFor([&] { return File("status") == "0\n"; })) << File("status");
}
