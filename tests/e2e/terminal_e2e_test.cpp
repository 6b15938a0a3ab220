// The terminal backend in a real terminal: tmux runs the demo program,
// send-keys types, capture-pane reads the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <unistd.h>

#include "platform/cp437.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

class TerminalE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;
  std::string log = tree.Path() + "/keys.log";
  std::string after = tree.Path() + "/after.txt";

  std::string child = tree.Path() + "/child.txt";

  std::string Demo() const { return std::string(SCREEN_DEMO) + " " + log + " " + child; }
  bool Shows(const std::string& text) const { return tmux.Shows(text); }

  // The demo, then a report of the terminal state it left behind.
  void StartDemo() {
    tmux.Start(Demo() + "; stty -a > " + after + "; sleep 30");
    ASSERT_TRUE(WaitFor([&] { return Shows("All 256 glyphs"); }));
  }
  static void ExpectCooked(const std::string& file) {
    ASSERT_TRUE(WaitFor([&] { return ReadFile(file).find("speed") != std::string::npos; }));
    std::string stty = ReadFile(file);
    EXPECT_TRUE(std::regex_search(stty, std::regex("(^|\\s)echo(\\s|$)"))) << stty;
    EXPECT_TRUE(std::regex_search(stty, std::regex("(^|\\s)icanon(\\s|$)"))) << stty;
  }
  void ExpectTerminalGivenBack() {
    ExpectCooked(after);
    EXPECT_EQ(tmux.Display("#{cursor_flag} #{mouse_any_flag} #{mouse_button_flag} "
                           "#{mouse_sgr_flag} #{wrap_flag} #{alternate_on}"),
              "1 0 0 0 1 0\n");
  }
};

}  // namespace

TEST_F(TerminalE2E, ShowsEveryGlyphInItsColour) {
  StartDemo();
  auto rows = Rows(tmux.Capture());
  ASSERT_GE(rows.size(), 17u);
  for (int line = 0; line < 16; ++line) {
    std::string want;
    for (int i = 0; i < 16; ++i) want += Cp437Utf8(uint8_t(line * 16 + i)) + (i < 15 ? "  " : "");
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(rows[size_t(1 + line)], want) << "glyph row " << line;
  }
  EXPECT_NE(rows[1].find("☺"), std::string::npos);
  EXPECT_NE(rows[2].find("←"), std::string::npos);
  EXPECT_NE(rows[8].find("⌂"), std::string::npos);
  EXPECT_NE(rows[13].find("─"), std::string::npos);
  std::string coloured = tmux.Capture(true);
  EXPECT_TRUE(std::regex_search(coloured, std::regex("\x1b\\[[0-9;]*44m +bg"))) << coloured;
  EXPECT_TRUE(std::regex_search(coloured, std::regex("\x1b\\[[0-9;]*5[;m][^b]*blink"))) << coloured;
  EXPECT_NE(coloured.find("\x1b[93m>"), std::string::npos) << coloured;
}

TEST_F(TerminalE2E, KeysArriveAsTheirBiosPairs) {
  StartDemo();
  struct Case {
    const char* key;
    int ch, scan;
  } cases[] = {
      {"F1", 0, 59},       {"F3", 0, 61},        {"F9", 0, 67},     {"M-F1", 0, 104},
      {"M-m", 0, 50},      {"M-e", 0, 18},       {"PPage", 0, 73},  {"NPage", 0, 81},
      {"Home", 0, 71},     {"End", 0, 79},       {"Up", 0, 72},     {"Down", 0, 80},
      {"Left", 0, 75},     {"Right", 0, 77},     {"C-Left", 0, 115}, {"C-Right", 0, 116},
      {"C-PPage", 0, 132}, {"C-NPage", 0, 118},  {"BTab", 0, 15},   {"IC", 0, 82},
      {"DC", 0, 83},       {"a", 'a', 30},       {"C-c", 3, 46},    {"Enter", 13, 28},
      {"BSpace", 8, 14},   {"Escape", 27, 1},
  };
  std::string expected = ReadFile(log);
  for (const auto& c : cases) {
    tmux.Run(std::string("send-keys -t 0 ") + c.key);
    expected += "KEY " + std::to_string(c.ch) + " " + std::to_string(c.scan) + "\n";
    ASSERT_TRUE(WaitFor([&] { return Lines(ReadFile(log)) >= Lines(expected); })) << c.key;
  }
  EXPECT_EQ(ReadFile(log), expected);
  ExpectTerminalGivenBack();
}

TEST_F(TerminalE2E, SigtermGivesTheTerminalBack) {
  StartDemo();
  tmux.Run("send-keys -t 0 F1");
  ASSERT_TRUE(WaitFor([&] { return Lines(ReadFile(log)) >= 2; }));
  int pid = std::stoi(ReadFile(log).substr(4));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ExpectTerminalGivenBack();
}

TEST_F(TerminalE2E, ChildProgramGetsANormalTerminalAndTheScreenComesBack) {
  StartDemo();
  tmux.Run("send-keys -t 0 M-j");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(log).find("CHILD 0") != std::string::npos; }));
  ExpectCooked(child);
  ASSERT_TRUE(WaitFor([&] { return Shows("All 256 glyphs"); }));
  tmux.Run("send-keys -t 0 F3");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(log).find("KEY 0 61") != std::string::npos; }));
  tmux.Run("send-keys -t 0 Escape");
  ExpectTerminalGivenBack();
}

TEST_F(TerminalE2E, CtrlZSuspendsAndResumeRepaints) {
  tmux.Start("sh");
  tmux.Run("send-keys -t 0 " + ShellQuote(Demo()) + " Enter");
  ASSERT_TRUE(WaitFor([&] { return Shows("All 256 glyphs"); }));
  tmux.Run("send-keys -t 0 C-z");
  ASSERT_TRUE(WaitFor([&] { return Shows("Stopped"); })) << tmux.Capture();
  tmux.Run("send-keys -t 0 'stty -a > " + after + "; clear' Enter");
  ExpectCooked(after);
  tmux.Run("send-keys -t 0 fg Enter");
  ASSERT_TRUE(WaitFor([&] { return Shows("All 256 glyphs"); })) << tmux.Capture();
  tmux.Run("send-keys -t 0 F9");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(log).find("KEY 0 67") != std::string::npos; }));
  tmux.Run("send-keys -t 0 Escape");
}

TEST_F(TerminalE2E, ResizeRepaintsWithTheStatusLineOnTheLastRow) {
  StartDemo();
  tmux.Run("resize-window -t 0 -y 20");
  tmux.Run("send-keys -t 0 F1");  // the next frame notices the new size
  ASSERT_TRUE(WaitFor([&] {
    auto rows = Rows(tmux.Capture());
    return rows.size() == 20 && rows[19].find("Keys go to the log") != std::string::npos;
  })) << tmux.Capture();
}
