// The ways out of a built document and the settings editor, met by a shell
// in tmux: the shell's prompt starts a row of its own below what stays on
// screen. And the shell of Alt-J, which EXIT leaves in any letter case.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

constexpr char Prompt[] = "READY>";  // PS1 without its trailing blank, as captured

std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + " of the document\r\n";
  return text;
}

class LeavingE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    tree.AddFile("doc.txt", Numbered(100));
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  }
  std::string File(const std::string& name) const { return tree.ReadHost(name); }
  TempTree tree;
};

void Type(const Tmux& tmux, const std::string& line) { tmux.Keys(ShellQuote(line) + " Enter"); }

std::vector<std::string> Screen(const Tmux& tmux) { return Rows(tmux.Capture()); }

bool ViewerShows(const Tmux& tmux) {
  return WaitFor([&] {
    auto rows = Screen(tmux);
    return rows.size() >= 24 && rows[0].rfind("== [F1=Help]", 0) == 0 && rows.back().rfind("==", 0) == 0 &&
           rows.back().find("Line     1:") != std::string::npos;
  });
}

// The row the cursor is on.
std::string CursorRow(const Tmux& tmux) {
  auto rows = Screen(tmux);
  size_t y = size_t(std::stoi(tmux.Display("#{cursor_y}")));
  return y < rows.size() ? rows[y] : "";
}

// The prompt starts the cursor's row, and the rows `kept` stand together
// above it, with at most `shellLines` of the shell's own between them.
void ExpectPromptBelow(const Tmux& tmux, const std::vector<std::string>& kept, int shellLines) {
  ASSERT_TRUE(WaitFor([&] { return CursorRow(tmux) == Prompt; })) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{cursor_x}"), "7\n");
  auto rows = Screen(tmux);
  auto cursor = rows.begin() + std::stoi(tmux.Display("#{cursor_y}"));
  auto block = std::search(rows.begin(), cursor, kept.begin(), kept.end());
  ASSERT_NE(block, cursor) << "the last page is gone:\n" << tmux.Capture();
  EXPECT_EQ(cursor - (block + std::ptrdiff_t(kept.size())), shellLines) << tmux.Capture();
}

}  // namespace

TEST_F(LeavingE2E, ThePromptStartsAnEmptyRowBelowTheLastPage) {
  struct Case {
    std::string shell, action;
    int rows;
    size_t keptFrom, keptTo;  // rows of the viewer's screen that stay
    int shellLines;           // the shell's job message between
  } cases[] = {
      // Esc clears the status line itself, so nothing needs to scroll.
      {"sh", "Escape", 25, 0, 23, 0},
      {"bash --norc", "Escape", 25, 0, 23, 0},
      {"sh", "Escape", 24, 0, 22, 0},  // the status line on the last row
      // The status line on the last row: the terminal scrolls once for the
      // empty row, and once more for the prompt after the job message.
      {"sh", "C-z", 25, 2, 24, 1},
      {"sh", "SIGTERM", 25, 2, 24, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shell + " " + c.action + " " + std::to_string(c.rows));
    Tmux tmux;
    tmux.Start("env PS1='READY> ' " + c.shell, c.rows);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows(Prompt); })) << tmux.Capture();
    Type(tmux, "cd " + tree.Path() + " && sh -c 'echo $$ > pid; exec ./doc.exe'");
    ASSERT_TRUE(ViewerShows(tmux)) << tmux.Capture();
    auto before = Screen(tmux);
    if (c.action == "SIGTERM") ASSERT_EQ(kill(std::stoi(File("pid")), SIGTERM), 0);
    else tmux.Keys(c.action);
    std::vector<std::string> kept(before.begin() + std::ptrdiff_t(c.keptFrom),
                                  before.begin() + std::ptrdiff_t(c.keptTo) + 1);
    ExpectPromptBelow(tmux, kept, c.shellLines);
    if (c.action == "C-z") {
      Type(tmux, "fg");
      EXPECT_TRUE(ViewerShows(tmux)) << "a resume repaints:\n" << tmux.Capture();
    }
  }
}

TEST_F(LeavingE2E, TheEditorsLastMessageStaysAboveThePrompt) {
  Tmux tmux;
  tmux.Start("env PS1='READY> ' sh");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows(Prompt); })) << tmux.Capture();
  Type(tmux, "cd " + tree.Path() + " && " VIRD_BIN_DIR "/virdinit /-I");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Quit routine"); })) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return CursorRow(tmux) == Prompt; })) << tmux.Capture();
  auto rows = Screen(tmux);
  size_t cursor = size_t(std::stoi(tmux.Display("#{cursor_y}")));
  ASSERT_EQ(cursor, 24u) << tmux.Capture();  // the message was on the last row
  EXPECT_EQ(rows[23].rfind("Changes abandonned", 0), 0u) << tmux.Capture();
}

// bash keeps the user's ~/.bashrc and sh the user's ENV file; what they set
// (here the prompt) shows that they ran. Nothing is left in TMPDIR.
TEST_F(LeavingE2E, TheDosShellLeavesOnExitInAnyLetterCase) {
  tree.AddFile("home/.bashrc", "PS1='BASHRC> '\n");
  tree.AddFile("shrc", "PS1='SHRC> '\n");
  tree.AddDirectory("tmp");
  struct Case {
    std::string environment, prompt;
  } cases[] = {
      {"SHELL=/bin/bash HOME=" + tree.Path() + "/home", "BASHRC>"},
      {"SHELL=/bin/sh ENV=" + tree.Path() + "/shrc", "SHRC>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    Tmux tmux;
    tmux.Start("cd " + tree.Path() + " && env -u COMSPEC TMPDIR=" + tree.Path() + "/tmp " + c.environment +
               " ./doc.exe; echo $? > status; sleep 60");
    ASSERT_TRUE(ViewerShows(tmux)) << tmux.Capture();
    for (const char* exit : {"EXIT", "Exit", "exit"}) {
      tmux.Keys("M-j");
      ASSERT_TRUE(WaitFor([&] { return CursorRow(tmux) == c.prompt; })) << tmux.Capture();
      Type(tmux, exit);
      ASSERT_TRUE(WaitFor([&] { return !tmux.Shows(c.prompt); })) << exit << " stayed:\n" << tmux.Capture();
      ASSERT_TRUE(ViewerShows(tmux)) << tmux.Capture();
    }
    tmux.Keys("Escape");
    EXPECT_TRUE(WaitFor([&] { return File("status") == "0\n"; })) << tmux.Capture();
    unlink((tree.Path() + "/status").c_str());
    DIR* tmp = opendir((tree.Path() + "/tmp").c_str());
    int entries = 0;
    while (readdir(tmp)) ++entries;
    closedir(tmp);
    EXPECT_EQ(entries, 2) << "only . and ..";
  }
}
