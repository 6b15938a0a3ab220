// The terminal backend in a real terminal: tmux runs the demo program and
// the shipped ones, send-keys types, capture-pane reads the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <unistd.h>

#include "platform/cp437.h"
#include "support/process.h"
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

  // The demo, then a report of the terminal state it left behind. Its
  // last row comes last in the first frame.
  void StartDemo() {
    tmux.Start(Demo() + "; stty -a > " + after + "; sleep 30");
    ASSERT_TRUE(WaitFor([&] { return Shows("Keys go to the log; Esc ends."); })) << tmux.Capture();
  }
  static void ExpectCooked(const std::string& file) {
    ASSERT_TRUE(WaitFor([&] { return ReadFile(file).find("speed") != std::string::npos; }));
    std::string stty = ReadFile(file);
    EXPECT_TRUE(std::regex_search(stty, std::regex("(^|\\s)echo(\\s|$)"))) << stty;
    EXPECT_TRUE(std::regex_search(stty, std::regex("(^|\\s)icanon(\\s|$)"))) << stty;
  }
  // A built document of numbered lines in the tree.
  void BuildDocument() {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "Line " + std::to_string(i) + "\r\n";
    tree.AddFile("doc.txt", text);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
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
  ASSERT_TRUE(WaitFor([&] { return !Shows("All 256 glyphs"); })) << tmux.Capture();
  tmux.Run("send-keys -t 0 fg Enter");
  ASSERT_TRUE(WaitFor([&] { return Shows("All 256 glyphs"); })) << tmux.Capture();
  tmux.Run("send-keys -t 0 F9");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(log).find("KEY 0 67") != std::string::npos; }));
  tmux.Run("send-keys -t 0 Escape");
}

TEST_F(TerminalE2E, ResizeRepaintsWithTheStatusLineOnTheLastRow) {
  StartDemo();
  tmux.Run("resize-window -t 0 -y 20");
  // The next frame notices the new size; tmux may tell the program of it a
  // little after the resize, so the key goes again until it shows.
  ASSERT_TRUE(WaitFor([&] {
    tmux.Run("send-keys -t 0 F1");
    auto rows = Rows(tmux.Capture());
    return rows.size() == 20 && rows[19].find("Keys go to the log") != std::string::npos;
  })) << tmux.Capture();
}

// xterm's SGR wheel reports: one notch is three lines in the viewer and
// three items in the settings editor's menus.
TEST_F(TerminalE2E, TheWheelScrollsTheViewerAndMovesTheMenus) {
  BuildDocument();
  const std::string down = "\x1b[<65;40;12M", up = "\x1b[<64;40;12M";
  tmux.Start("cd " + tree.Path() + " && ./doc.exe /-I; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return Shows("Line     1:"); })) << tmux.Capture();
  tmux.SendBytes(down);
  ASSERT_TRUE(WaitFor([&] { return Shows("Line     4:"); })) << tmux.Capture();
  EXPECT_EQ(tmux.AwaitRow(1, "Line 4"), "Line 4");
  tmux.SendBytes(down + down + up);
  EXPECT_TRUE(WaitFor([&] { return Shows("Line     7:"); })) << tmux.Capture();

  // Item 1 + 9 - 3: "String after full page" asks for its string.
  Tmux editor;
  editor.Start("cd " + tree.Path() + " && " VIRD_BIN_DIR "/virdinit /-I; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return editor.Shows("Quit routine"); })) << editor.Capture();
  editor.SendBytes(down + down + down + up);
  editor.Keys("Enter");
  EXPECT_TRUE(WaitFor([&] { return editor.Shows("Enter string after full print"); })) << editor.Capture();
}

// NO_COLOR starts both programs in monochrome (the viewer's bars black on
// grey, the editor's chosen item black, not red) unless a colour is asked.
// A blank shows only its background, so a foreground may change after it.
TEST_F(TerminalE2E, NoColorStartsMonochromeUnlessColourIsAsked) {
  BuildDocument();
  struct Case {
    std::string command, shown, background, text;
  } cases[] = {
      {"NO_COLOR=1 ./doc.exe /-I", "Line     1:", "47", "=="},
      {"NO_COLOR=1 ./doc.exe /-I /COLOR", "Line     1:", "44", "=="},
      {"NO_COLOR= ./doc.exe /-I", "Line     1:", "44", "=="},
      {"NO_COLOR=1 " VIRD_BIN_DIR "/virdinit /-I", "Quit routine", "40", " Subdir to save"},
      {"NO_COLOR=1 " VIRD_BIN_DIR "/virdinit /-I /COLOR", "Quit routine", "41", " Subdir to save"},
  };
  for (const auto& c : cases) {
    Tmux pane;
    pane.Start("cd " + tree.Path() + " && " + c.command + "; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return pane.Shows(c.shown); })) << c.command << "\n" << pane.Capture();
    std::string first(1, c.text[0]), rest = c.text.substr(1);
    std::regex coloured("\x1b\\[" + c.background + "m" + first + "(\x1b\\[[0-9;]*m)*" + rest);
    EXPECT_TRUE(WaitFor([&] { return std::regex_search(pane.Capture(true), coloured); }))
        << c.command << "\n" << pane.Capture(true);
  }
}

// TERM=dumb takes no escape sequence: the document is copied out as into a
// pipe, the settings editor says in one line that it cannot run, and the
// builder prints plain lines.
TEST(DumbTerminal, GetsPlainTextOnly) {
  TempTree tree;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\r\n";
  tree.AddFile("doc.txt", text);
  auto dumb = [](std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"/usr/bin/env", "TERM=dumb"});
    ProcessResult r = RunOnTerminal(argv);
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << argv[2] << ": " << r.output;
    std::erase(r.output, '\r');  // the terminal's own CR before each LF
    return r;
  };
  ProcessResult built = dumb({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_NE(built.output.find("Output file:          doc.exe"), std::string::npos) << built.output;
  ProcessResult viewed = dumb({tree.Path() + "/doc.exe"});
  EXPECT_EQ(viewed.exitCode, 0);
  std::erase(text, '\r');
  EXPECT_EQ(viewed.output, text);
  ProcessResult editor = dumb({VIRD_BIN_DIR "/virdinit", "/-I"});
  EXPECT_EQ(editor.exitCode, 1);
  EXPECT_EQ(editor.output, "VIRDINIT needs a full-screen terminal; TERM=dumb is not one.\n");
}
