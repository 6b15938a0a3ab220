// A built document whose file was cut, lengthened or altered is told in
// one line, with exit code 1, before anything is shown or written: in a
// real terminal and by the pager rule.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/damaged_document.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// A long name, so a message that cut it would show.
const std::string Name = "an-interrupted-download-of-the-numbers.exe";

class DamagedDocumentsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.AddFile("numbers.txt", NumberedLines());
    auto built = RunCaptured({VIRD_BIN_DIR "/virdmake", "numbers.txt", "/DATE=NONE"});
    ASSERT_EQ(built.exitCode, 0) << built.output;
    whole = tree.ReadHost("numbers.exe");
  }
  // The damaged program in the tree; the line it must say.
  std::string Damage(const DocumentDamage& c) {
    tree.AddFile(Name, c.bytes);
    chmod(Program().c_str(), 0755);
    return DamageLine(Name, c);
  }
  std::string Program() const { return tree.Path() + "/" + Name; }
  std::string File(const std::string& name) const { return ReadFile(tree.Path() + "/" + name); }

  TempTree tree;
  std::string whole;
};

}  // namespace

TEST_F(DamagedDocumentsE2E, ThePagerRuleWritesNothing) {
  for (const auto& c : DamagesOf(whole)) {
    SCOPED_TRACE(c.what);
    const std::string line = Damage(c);
    std::string errors;
    ProcessResult r = RunCaptured({Program()}, "", &errors);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(errors, line + "\n");
  }
}

TEST_F(DamagedDocumentsE2E, ATerminalShowsTheLineAndIsLeftAlone) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const auto& c : DamagesOf(whole)) {
    SCOPED_TRACE(c.what);
    const std::string line = Damage(c);
    for (const char* name : {"before", "status", "after"}) unlink((tree.Path() + "/" + name).c_str());
    Tmux tmux;
    tmux.Start("cd " + ShellQuote(tree.Path()) + " && stty -g > before; ./" + Name +
                   "; echo $? > status; stty -g > after; sleep 60",
               25, 200);
    ASSERT_TRUE(WaitFor([&] { return !File("after").empty(); })) << tmux.Capture();
    EXPECT_EQ(File("status"), "1\n");
    EXPECT_EQ(File("after"), File("before"));
    std::vector<std::string> shown;
    for (const auto& row : Rows(tmux.Capture())) {
      if (!row.empty()) shown.push_back(row);
    }
    EXPECT_EQ(shown, std::vector<std::string>{line}) << "one line, the screen otherwise untouched";
    EXPECT_EQ(tmux.Display("#{cursor_flag} #{mouse_any_flag} #{mouse_button_flag} #{alternate_on}"), "1 0 0 0\n");
  }
}
