// Built documents read in a real terminal: tmux runs the program, keys go
// in with send-keys, the screen comes back with capture-pane.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sys/stat.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class ViewerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;
  std::string after = tree.Path() + "/after.txt";

  void Build(const std::string& content) {
    tree.AddFile("doc.txt", content);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=Guide"}).exitCode, 0);
  }
  // Runs the document, then records its exit status and the terminal modes.
  void View(int rows = 25, const std::string& options = "") {
    std::remove(after.c_str());  // a run before this one left its own
    tmux.Start(tree.Path() + "/doc.exe " + options + "; echo \"status $?\" > " + after + "; stty -a >> " + after +
                   "; sleep 60",
               rows);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
  }
  std::string Status() const {
    auto rows = Rows(tmux.Capture());
    return rows.empty() ? "" : rows.back();
  }
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] { return Status().find(text) != std::string::npos; });
  }
};

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "Line " + std::to_string(i) + "|" + std::string(size_t(i % 7) * 15, '-') + "\r\n";
  }
  return text;
}

}  // namespace

TEST_F(ViewerE2E, OpensFullScreenAndMovesWithTheKeys) {
  Build(Lines(200));
  View();
  // The status row comes last in a first frame: once whole, all is there.
  const std::string status = "==Guide" + std::string(35, ' ') + " 10% Line     1:  200 Col    1:  99===";
  EXPECT_EQ(tmux.AwaitRow(24, status), status);
  auto rows = Rows(tmux.Capture());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("== [F1=Help] [Esc]", 0), 0u) << rows[0];
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(rows[size_t(r)].rfind("Line " + std::to_string(r) + "|", 0), 0u);
  // The page hides the cursor; a prompt shows it where the typing goes.
  auto cursorShown = [&] { return tmux.Display("#{cursor_flag}") == "1\n"; };
  EXPECT_FALSE(cursorShown());
  tmux.Keys("g");
  EXPECT_TRUE(WaitFor([&] { return tmux.Shows("Goto which line?") && cursorShown(); })) << tmux.Capture();
  tmux.Keys("Escape");
  EXPECT_TRUE(WaitFor([&] { return !tmux.Shows("Goto which line?") && !cursorShown(); })) << tmux.Capture();

  struct Step {
    std::string keys, status, topRow;
  } steps[] = {
      {"NPage", "Line    21:", "Line 21|"},   {"End", "Line   180:", "Line 180|"},
      {"Home", "Line     1:", "Line 1|"},    {"Down", "Line     2:", "Line 2|"},
      {"Right", "Col    2:", "ine 2|"},      {"Tab", "Col   10:", ""},
      {"g 5 0 Enter", "Line    50:", ""},  {"C-Left", "Col    1:", "Line 50|"},
  };
  for (const auto& step : steps) {
    tmux.Keys(step.keys);
    EXPECT_TRUE(StatusShows(step.status)) << step.keys << ": " << Status();
    if (!step.topRow.empty()) {
      EXPECT_TRUE(WaitFor([&] { return Rows(tmux.Capture())[1].rfind(step.topRow, 0) == 0; }))
          << step.keys << ": " << Rows(tmux.Capture())[1];
    }
  }
  tmux.Keys("M-r");
  EXPECT_TRUE(WaitFor([&] { return Rows(tmux.Capture())[0].rfind("╤╤╤╤╪╤╤╤1.0", 0) == 0; })) << tmux.Capture();
  tmux.Keys("M-r");
  EXPECT_TRUE(WaitFor([&] { return tmux.Shows("[F1=Help]"); }));

  tmux.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(after).find("speed") != std::string::npos; }));
  std::string state = ReadFile(after);
  EXPECT_EQ(state.rfind("status 0\n", 0), 0u) << state;
  EXPECT_TRUE(std::regex_search(state, std::regex("(^|\\s)echo(\\s|$)"))) << state;
  rows = Rows(tmux.Capture());
  EXPECT_EQ(rows[1].rfind("Line 50|", 0), 0u) << "the last page stays";
  EXPECT_EQ(tmux.Display("#{cursor_flag} #{mouse_any_flag} #{cursor_y}"), "1 0 24\n");  // below the last page
}

TEST_F(ViewerE2E, ControlBytesInTheDocumentNeverReachTheTerminal) {
  Build("Bell\a and clear\x1b[2J title\x1b]2;HACKED\a csi\x9b" "5m end\r\nsecond\r\n");
  View();
  std::string before = tmux.Display("#{pane_title}");
  auto rows = Rows(tmux.Capture());
  EXPECT_EQ(rows[1], "Bell• and clear←[2J title←]2;HACKED• csi¢5m end");
  EXPECT_EQ(rows[2], "second");
  EXPECT_EQ(tmux.Display("#{pane_title}"), before);
  EXPECT_EQ(before.find("HACKED"), std::string::npos);
  tmux.Keys("Escape");
}

TEST_F(ViewerE2E, AShortTerminalKeepsTheStatusLineOnItsLastRow) {
  Build(Lines(100));
  View(24);
  // The status row may come before the frame is all drawn.
  EXPECT_TRUE(WaitFor([&] {
    auto rows = Rows(tmux.Capture());
    return rows.size() == 24 && rows[23].rfind("==Guide", 0) == 0 && rows[22].rfind("Line 22|", 0) == 0;
  })) << tmux.Capture();
  tmux.Keys("Escape");
}

// The whole 50-row window at the start; Alt-E gives the 80 x 25 page, then
// the classic 50-row page.
TEST_F(ViewerE2E, ATallTerminalGetsFiftyRowsWithAltE) {
  Build(Lines(100));
  View(50);
  ASSERT_TRUE(WaitFor([&] { return Rows(tmux.Capture())[49].rfind("==Guide", 0) == 0; })) << tmux.Capture();
  EXPECT_EQ(Rows(tmux.Capture())[48].rfind("Line 48|", 0), 0u);
  tmux.Keys("M-e");
  EXPECT_TRUE(WaitFor([&] { return Rows(tmux.Capture())[24].rfind("==Guide", 0) == 0; })) << tmux.Capture();
  tmux.Keys("M-e");
  ASSERT_TRUE(WaitFor([&] { return Rows(tmux.Capture())[49].rfind("==Guide", 0) == 0; })) << tmux.Capture();
  EXPECT_EQ(Rows(tmux.Capture())[48].rfind("Line 48|", 0), 0u);
  tmux.Keys("Escape");
}

TEST_F(ViewerE2E, MouseReportingIsOnOnlyWhileTheMouseIsUsed) {
  Build(Lines(10));
  const std::string flags = "#{mouse_button_flag}#{mouse_sgr_flag}";
  struct Case {
    std::string options, bar, reporting;
  } cases[] = {{"", "== [F1=Help]", "11\n"}, {"/-MOUSE", "== Press F1 for Help", "00\n"}};
  for (const auto& c : cases) {
    View(25, c.options);
    EXPECT_TRUE(tmux.Shows(c.bar)) << c.options;
    EXPECT_EQ(tmux.Display(flags), c.reporting) << c.options;
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return ReadFile(after).find("status 0") != std::string::npos; }));
    EXPECT_EQ(tmux.Display(flags), "00\n") << "off again at exit";
  }
}

// A logo written on Linux ends its lines with a lone LF: each still starts
// a row of the logo screen.
TEST_F(ViewerE2E, ALogoWithLinuxLineEndsShowsARowPerLine) {
  tree.AddFile("doc.txt", "text\n");
  tree.AddFile("logo.txt", "Line one\nLine two\n");
  ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/LOGO=logo.txt"}).exitCode, 0);
  tmux.Start(tree.Path() + "/doc.exe /-I; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Press a key to continue"); })) << tmux.Capture();
  auto rows = Rows(tmux.Capture());
  EXPECT_EQ(rows[0], "Line one");
  EXPECT_EQ(rows[1], "Line two");
  tmux.Keys("Escape");
}

// The options are read before the document's fault is told, so their help
// answers even when the document is missing or damaged; the fault then ends
// the program with one line of its own, before the screen is used. The bare
// viewer on a terminal says what it is and how to make a document or show a
// file; with standard input from a pipe it shows that.
TEST_F(ViewerE2E, OptionsComeBeforeTheDocument) {
  Build(Lines(10));
  std::string whole = tree.ReadHost("doc.exe");
  tree.AddFile("cut.exe", whole.substr(0, whole.size() - 300));
  chmod((tree.Path() + "/cut.exe").c_str(), 0755);
  const std::string bare = VIRD_BIN_DIR "/vird", cut = tree.Path() + "/cut.exe";
  const std::string bareSays =
      "VIRD: the VIRD viewer, with no document in it; make one with: virdmake FILE; show a file with: vird FILE, "
      "or: COMMAND | vird";
  // What a damaged document says is checked in full with the damage.
  const std::string cutSays = "cut\\.exe: this document is damaged: its file ends inside its text, [0-9,]+ of [0-9,]+ bytes present";
  struct Case {
    std::string program, option;
    int code;
    std::string output, errors;  // errors: a pattern
  } cases[] = {
      {bare, "/?", 255, "VIRD from the VIRD team.  Command syntax:", ""},
      {cut, "/?", 255, "DOC from the VIRD team.  Command syntax:", ""},
      {cut, "/0", 255, "", "Unexpected parameter \"/0\"\n[\\s\\S]*"},
      {bare, "/25", 0, "", ""},  // standard input is no terminal: its text, here none
      {cut, "/25", 1, "", cutSays + "\n"},
  };
  for (const auto& c : cases) {
    std::string errors;
    ProcessResult r = RunCaptured({c.program, c.option}, "", &errors);
    EXPECT_EQ(r.exitCode, c.code) << c.program << " " << c.option;
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')), c.output) << c.program << " " << c.option;
    EXPECT_TRUE(std::regex_match(errors, std::regex(c.errors))) << c.program << " " << c.option << ": " << errors;
  }

  tmux.Start(bare + "; echo \"status $?\" > " + after + "; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(after).find("status") != std::string::npos; })) << tmux.Capture();
  EXPECT_EQ(ReadFile(after), "status 1\n");
  auto rows = Rows(tmux.Capture());
  EXPECT_EQ(rows[0] + rows[1], bareSays) << tmux.Capture();
}
