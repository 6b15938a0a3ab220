// UTF-8 documents and PC-character-set documents built and read in a real
// terminal: each line in its own encoding, columns counted in screen cells,
// bytes written out unchanged.
#include <gtest/gtest.h>

#include <regex>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// Characters of one to four UTF-8 bytes, with a combining accent after the last e, so a row
// matches only when every cell sits where the terminal puts it.
const std::string Mixed = "ASCII café ΑΒΓ ЖЗИ ┌──┐ “quoted” 文字 😀 e\u0301!";
// Four wide characters of two cells each fill cells 1–8; the space is cell 9, and "end" starts at
// cell 10.
const std::string Wide = "文字文字 end";
// One x and 99 é: 199 bytes but 100 cells, so a reported length of 100 shows the length is counted
// in cells.
const std::string Long = "x" + [] {
  std::string s;
  for (int i = 0; i < 99; ++i) s += "é";
  return s;
}();
const std::string Document = Mixed + "\r\n" + Wide + "\r\n" + Long + "\r\n";

class Utf8E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;

  // EXPECT rather than ASSERT lets this return the maker's report, which the tests search, even
  // when the exit code is wrong.
  std::string Build(const std::string& content, const std::vector<std::string>& extra = {}) {
    tree.AddFile("doc.txt", content);
    std::vector<std::string> args{VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/OVERWRITE"};
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessResult built = RunCaptured(args);
    EXPECT_EQ(built.exitCode, 0) << built.output;
    return built.output;
  }
  void View(const std::string& options = "") {
    // The trailing sleep keeps the pane open after the viewer quits, so its screen can still be
    // captured.
    tmux.Start(tree.Path() + "/doc.exe /-I " + options + "; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
  }
  std::vector<std::string> Screen() const { return Rows(tmux.Capture()); }
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] {
      auto rows = Screen();
      return !rows.empty() && rows.back().find(text) != std::string::npos;
    });
  }
};

}  // namespace

TEST_F(Utf8E2E, EveryCharacterInItsColumnAndColumnsCountCells) {
  std::string report = Build(Document);
  // Spaces, then 100, then whitespace pins the whole number, so 199 or 1000 would fail to match.
  EXPECT_TRUE(std::regex_search(report, std::regex("Maximum line length: +100\\s"))) << report;
  View();
  EXPECT_EQ(tmux.AwaitRow(1, Mixed), Mixed);
  EXPECT_EQ(tmux.AwaitRow(2, Wide), Wide);
  // An 80-column row holds the x and 79 é: 80 cells taken from 1 + 2 × 79 = 159 bytes.
  EXPECT_EQ(tmux.AwaitRow(3, Long.substr(0, 1 + 2 * 79)), Long.substr(0, 1 + 2 * 79));
  EXPECT_TRUE(StatusShows("Col    1: 100===")) << tmux.Capture();
  // One column right: the wide character cut at the left shows a blank.
  tmux.Keys("Right");
  ASSERT_TRUE(StatusShows("Col    2: 100===")) << tmux.Capture();
  // substr(1) drops the one-byte, one-cell A.
  EXPECT_EQ(tmux.AwaitRow(1, Mixed.substr(1)), Mixed.substr(1));
  EXPECT_EQ(tmux.AwaitRow(2, " 字文字 end"), " 字文字 end");
  // With the x gone, 160 bytes are the 80 é that fill the row.
  EXPECT_EQ(tmux.AwaitRow(3, Long.substr(1, 2 * 80)), Long.substr(1, 2 * 80));
  tmux.Keys("Tab");
  ASSERT_TRUE(StatusShows("Col   10: 100===")) << tmux.Capture();
  // At column 10 the wide characters and the space have scrolled off, so the row begins at "end".
  EXPECT_EQ(tmux.AwaitRow(2, "end"), "end");
  tmux.Keys("C-Right");
  ASSERT_TRUE(StatusShows("Col   21: 100===")) << tmux.Capture();
  tmux.Keys("Escape");
}

TEST_F(Utf8E2E, Cp437ShowsTheBytesAndPcDocumentsLookAsBefore) {
  Build(Document);
  // Each byte shows as one PC glyph, so every two-byte UTF-8 character becomes two glyphs; rows[1]
  // is the document's first line, below the key bar.
  View("/CP437");
  EXPECT_TRUE(WaitFor([&] {
    auto rows = Screen();
    return rows.size() > 1 && rows[1].rfind("ASCII caf├⌐ ╬æ╬Æ╬ô", 0) == 0;
  })) << tmux.Capture();
  tmux.Keys("Escape");
  // Single high bytes that form no UTF-8 sequence; without /CP437 they still come out as the
  // expected PC glyphs.
  Build("caf\x82 na\x8Fve \xDA\xC4\xC4\xBF \xB0\xB1\xB2 \x9B\r\n\xC0\xC4\xC4\xD9\r\n");
  View();
  EXPECT_EQ(tmux.AwaitRow(1, "café naÅve ┌──┐ ░▒▓ ¢"), "café naÅve ┌──┐ ░▒▓ ¢");
  EXPECT_EQ(tmux.AwaitRow(2, "└──┘"), "└──┘");
  tmux.Keys("Escape");
}

TEST_F(Utf8E2E, CopyAndThePagerWriteTheDocumentsOwnBytes) {
  Build(Document);
  // Run with its output captured rather than on a terminal, the viewer writes the document out:
  // the CR LF ends and the UTF-8 bytes must match exactly.
  ProcessResult piped = RunCaptured({tree.Path() + "/doc.exe"});
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.output, Document);
  View();
  tmux.Keys("M-c f o u t . t x t Enter");
  EXPECT_TRUE(WaitFor([&] { return tree.ReadHost("out.txt") == Document; })) << tree.ReadHost("out.txt");
  tmux.Keys("Escape");
}

// Controls in a UTF-8 line, C0 as their PC glyphs and C1 as a stand-in, never
// reach the terminal as controls.
TEST_F(Utf8E2E, ControlsInAUtf8LineStayOnTheScreen) {
  Build("é \x1b[31mred\x07 \xC2\x9B" "2J \x1b]0;pwned\x07 end\r\n");
  View();
  // ESC shows as ←, BEL as •, and the two-byte C1 code as U+FFFD, while the text around them stays
  // as plain characters.
  EXPECT_EQ(tmux.AwaitRow(1, "é ←[31mred• \uFFFD2J ←]0;pwned• end"), "é ←[31mred• \uFFFD2J ←]0;pwned• end");
  std::string raw = tmux.Capture(true);
  EXPECT_EQ(raw.find("\xC2\x9B"), std::string::npos);
  // A title escape that reached the terminal would change the pane title.
  EXPECT_EQ(tmux.Display("#{pane_title}").find("pwned"), std::string::npos);
  tmux.Keys("Escape");
}

TEST_F(Utf8E2E, TitleAndLogoInUtf8) {
  tree.AddFile("logo.ans", "\x1b[33m┌─ Über café ─┐\r\n│ Ωα 文 │\r\n");
  std::string report = Build(Document, {"/TITLE=Über café", "/LOGO=logo.ans"});
  tmux.Start(tree.Path() + "/doc.exe /-I; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Press a key to continue"); })) << tmux.Capture();
  EXPECT_EQ(tmux.AwaitRow(0, "┌─ Über café ─┐"), "┌─ Über café ─┐");
  // The logo's wide character becomes ?, while Ω and α keep their places.
  EXPECT_EQ(tmux.AwaitRow(1, "│ Ωα ? │"), "│ Ωα ? │");
  tmux.Keys("Enter");
  // The title is padded in cells: Über café is 9 cells in 11 bytes, plus 31 spaces, making 40.
  const std::string status = "==Über café" + std::string(31, ' ') + "100% Line     1:    3 Col    1: 100===";
  EXPECT_EQ(tmux.AwaitRow(24, status), status);
  tmux.Keys("Escape");
}
