#include <algorithm>

#include "ShowPage.h"
#include "commands.h"
#include "file_io.h"
#include "found_text.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "search.h"
#include "string_ops.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

// 120 numbered lines with search targets at known places.
std::string Fixture() {
  std::string doc;
  for (int i = 1; i <= 120; ++i) {
    std::string line = "line " + std::to_string(i);
    if (i == 6) line += " the aBc here";
    if (i == 7) line += " abc and abc twice";
    if (i == 9) line += " ABC upper";
    if (i == 20) line += " caf\x82 and \x90t\x82";  // café and Été in code page 437
    if (i == 30) line += " a, b c";
    if (i == 40) line = std::string(74, '.') + "tenletters";
    if (i == 100) line += " only QQQ here";
    doc += line + "\r\n";
  }
  return doc;
}

std::string Repeat(const std::string& attr, int n) {
  std::string out;
  while (n-- > 0) out += attr;
  return out;
}

struct Outcome {
  int top, found, column, left;
};

class SearchTest : public ViewerTest {
 protected:
  void SetUp() override { Open(Fixture()); }
  Outcome Now() const { return {State.TopLine, State.FoundLine, State.FoundColumn, State.LeftColumn}; }
  void Search(char key, const std::string& typed) {
    ScriptTyping(typed + "\r");
    NewSearch(key == '/');
  }
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.top == b.top && a.found == b.found && a.column == b.column && a.left == b.left;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{top " << o.top << ", line " << o.found << ", col " << o.column << ", left " << o.left << "}";
}

}  // namespace

TEST_F(SearchTest, NewSearchesFoldCaseUnlessTypedWithSlash) {
  struct Case {
    char key;
    std::string typed;
    Outcome expected;
    std::string stored;
  } cases[] = {
      {'\\', "abc", {3, 6, 12, 1}, "ABC"},
      {'/', "abc", {4, 7, 8, 1}, "abc"},
      {'f', "été", {17, 20, 18, 1}, "ÉTÉ"},  // matched in the line's code page 437 bytes
      {'/', "été", {1, 1, 0, 1}, "été"},
      {'F', "a, b c", {27, 30, 9, 1}, "A, B C"},
      {'\\', "qqq", {97, 100, 15, 1}, "QQQ"},
      {'\\', "tenletters", {37, 40, 75, 5}, "TENLETTERS"},
      {'\\', "line 2", {1, 2, 1, 1}, "LINE 2"},
  };
  for (const auto& c : cases) {
    State.TopLine = 1;
    State.LeftColumn = 20;
    State.FoundLine = 50;
    State.FoundColumn = 0;
    Search(c.key, c.typed);
    Outcome got = Now();
    if (c.expected.column == 0) {
      EXPECT_EQ(got.found, 1) << c.typed;  // a failed new search starts over
      const std::string message = "String \"" + c.stored + "\" not found";
      EXPECT_EQ(Row(25).substr(0, message.size()), message);
    } else {
      EXPECT_EQ(got, c.expected) << c.typed;
    }
    EXPECT_EQ(State.SearchText, c.stored);
  }
}

TEST_F(SearchTest, AgainForwardAndBackward) {
  Search('\\', "abc");
  EXPECT_EQ(State.FoundLine, 6);
  SearchAgainForward();
  EXPECT_EQ(State.FoundLine, 7);  // two hits on line 7: the next F3 skips the second
  SearchAgainForward();
  EXPECT_EQ(State.FoundLine, 9);
  int beeps = BeepCount();
  Outcome before = Now();
  SearchAgainForward();  // no more below
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Now(), before);
  SearchAgainBackward();
  EXPECT_EQ(State.FoundLine, 7);
  SearchAgainBackward();
  EXPECT_EQ(State.FoundLine, 6);
  beeps = BeepCount();
  SearchAgainBackward();
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(State.FoundLine, 6);
}

TEST_F(SearchTest, AgainBeforeAnySearchOnlyBeeps) {
  int beeps = BeepCount();
  SearchAgainForward();
  SearchAgainBackward();
  EXPECT_EQ(BeepCount(), beeps + 2);
  EXPECT_EQ(Row(2), "");
  Search('\\', "line 1");
  EXPECT_EQ(State.FoundLine, 1);
  SearchAgainBackward();  // nothing lies before line 1
  EXPECT_EQ(Row(25).substr(0, 25), "String \"LINE 1\" not found");
  EXPECT_EQ(CellChar(25, 80), 17);  // the backward mark
}

TEST_F(SearchTest, AnEmptyAnswerChangesNothing) {
  Search('\\', "abc");
  Outcome before = Now();
  Search('\\', "");
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(State.SearchText, "ABC");
}

TEST_F(SearchTest, EscStopsALongSearchWithABeep) {
  Open(std::string(200000, 'x') + "\r\nneedle\r\n");
  ScriptKey(KeyPairOf(KeyEsc));
  int beeps = BeepCount();
  State.SearchText = "NEEDLE";
  FindText("NEEDLE", 1);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(State.FoundLine, 1);
  EXPECT_EQ(Row(2), "");  // no message
  FindText("NEEDLE", 1);
  EXPECT_EQ(State.FoundLine, 2);
}

// Esc comes at a chosen look at the keyboard. The line is read a piece at a
// time with a look before each; a search that looked only there would
// reach the text at the line's end before the Esc came.
TEST_F(SearchTest, EscStopsTheSearchWithinOneLongLine) {
  const std::string line = Repeat("가", 4 * StreamPieceSize / 3) + "needle";
  Open(line + "\r\nend\r\n");
  const int64_t reading = int64_t(State.TextLength / StreamPieceSize) + 1;
  State.SearchText = "NEEDLE";
  const int64_t before = PollCount();
  FindText("NEEDLE", 1);
  ASSERT_TRUE(State.SearchHit) << "found when no Esc comes";
  const int64_t looks = PollCount() - before;
  // The first look past the reading is within the line's search, the last
  // one within the walk to the hit's column.
  for (int64_t look : {reading + 1, looks}) {
    SCOPED_TRACE(look);
    State.SearchHit = false;
    State.TopLine = State.FoundLine = State.LeftColumn = 1;
    ScriptKey(KeyPairOf(KeyEsc));
    HoldInputForPolls(int(look));
    const int64_t start = PollCount();
    const int beeps = BeepCount();
    FindText("NEEDLE", 1);
    EXPECT_EQ(PollCount() - start, look) << "stopped at the look that met Esc";
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_FALSE(State.SearchHit);
    EXPECT_EQ(State.LeftColumn, 1) << "the page stays";
  }
}

// A document too short for a line holds nothing to search, and nothing
// lies after the last hit's line either.
TEST_F(ViewerTest, ADocumentWithoutLinesFindsNothing) {
  struct Step {
    const char* name;
    void (*run)();
    std::string row;  // on the status row; "": the bell alone
  } steps[] = {
      {"F3 before any search", SearchAgainForward, ""},
      {"F9 before any search", SearchAgainBackward, ""},
      {"a new search", [] {
         ScriptTyping("a\r");
         NewSearch(false);
       }, "String \"A\" not found"},
      {"F3", SearchAgainForward, "String \"A\" not found"},
      {"F9", SearchAgainBackward, "String \"A\" not found"},
  };
  for (const char* content : {"", "a", "ab"}) {
    SCOPED_TRACE(std::string("document \"") + content + "\"");
    Open(content);
    ASSERT_EQ(State.LineCt, 0);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      ShowPage(1);
      const int beeps = BeepCount();
      step.run();
      EXPECT_EQ(BeepCount(), beeps + 1);
      EXPECT_EQ(step.row.empty() ? Row(2) : Row(25).substr(0, step.row.size()), step.row);
      EXPECT_EQ(State.FoundLine, 1);
    }
  }
}

namespace {

// Lines of up to a thousand bytes, n bytes in all.
std::string Filler(size_t n) {
  std::string text;
  while (text.size() + 1002 <= n) text += std::string(1000, 'w') + "\r\n";
  if (n - text.size() >= 2) text += std::string(n - text.size() - 2, 'w') + "\r\n";
  if (text.size() < n) text.insert(0, "w");
  return text;
}

}  // namespace

// Wherever a piece's edge falls, each text is found once either way; a line
// longer than a piece is held whole, so it matches by its own kind however
// far into it the bytes that decide that lie.
TEST_F(SearchTest, PieceEdgesHideNothing) {
  constexpr size_t P = StreamPieceSize;
  const std::string longer(P + 100, 'a');
  struct Case {
    const char* name;
    size_t before;     // bytes of other lines before the line
    std::string line;  // then "last\r\n"
    std::string typed;
    int column;  // 0: not found; -1: found, past the columns a hit is placed in
  } cases[] = {
      {"across the edge", P - 3, "needle", "needle", 1},
      {"up to the edge", P - 6, "needle", "needle", 1},
      {"from the edge", P, "needle", "needle", 1},
      {"across the second edge", 2 * P - 2, "a needle", "needle", 3},
      {"UTF-8 across the edge", P - 2, "Z\xc3\xbcrich", "zürich", 1},
      {"code page 437 across the edge", P - 3, "caf\x82", "café", 1},
      {"within a line of two pieces", 10, std::string(P - 3, 'x') + "needle" + std::string(P, 'x'), "needle", -1},
      {"UTF-8 line, decided past its first piece", 10, longer + "Z\xc3\xbcrich", "zürich", -1},
      {"code page 437 line, decided past its first piece", 10, longer + "\x98" "es \x82", "yes", -1},
      {"UTF-8 line: its O with a stroke folds to no Y", 10, longer + "\xc3\x98" "es", "yes", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string filler = Filler(c.before);
    Open(filler + c.line + "\r\nlast\r\n");
    const int line = int(std::count(filler.begin(), filler.end(), '\n')) + 1;
    const std::string stored = UpperCaseText(c.typed);
    for (bool forward : {true, false}) {
      SCOPED_TRACE(forward ? "forward" : "backward");
      State.ExactCase = false;
      State.SearchText = stored;
      State.FoundLine = forward ? 1 : State.LineCt;
      State.FoundColumn = 0;
      FindText(stored, forward ? 1 : -State.TextLength);
      if (c.column == 0) {
        const std::string message = "String \"" + stored + "\" not found";
        EXPECT_EQ(Row(25).substr(0, message.size()), message);
        continue;
      }
      EXPECT_EQ(State.FoundLine, line);
      if (c.column > 0) {
        EXPECT_EQ(State.FoundColumn, c.column);
      }
    }
  }
  Open(std::string(14000, 'y') + "zz");  // no line end at all
  State.FoundLine = 1;
  FindText("YZZ", 1);
  EXPECT_EQ(State.FoundColumn, 14000);
}

TEST_F(SearchTest, TheHitIsDrawnInTheFindColours) {
  Search('\\', "qqq");
  ShowPage(State.TopLine);
  EXPECT_EQ(Attrs(5).substr(2 * 13, 10), "0F3E3E3E0F");
}

// The hit lands within what the terminal shows: three lines below the top
// where the page has room for them, its end at the last column seen.
TEST_F(SearchTest, AHitIsPlacedWithinTheRowsAndColumnsSeen) {
  struct Case {
    int rows, columns;
    Outcome expected;
  } cases[] = {
      {25, 80, {37, 40, 75, 5}},  {20, 60, {37, 40, 75, 25}}, {24, 70, {37, 40, 75, 15}},
      {4, 80, {39, 40, 75, 5}},   {3, 40, {40, 40, 75, 45}},
  };
  for (const auto& c : cases) {
    ResizeTerminal(c.rows, c.columns);
    Search('\\', "tenletters");
    EXPECT_EQ(Now(), c.expected) << c.columns << "x" << c.rows;
    EXPECT_EQ(CellChar(25, c.columns), 16) << "the search mark on the last column seen";
  }
}

// One table for the rules a line is matched by: UTF-8 lines fold Latin,
// Greek and Cyrillic letters by their UTF-8 pairs, lines in the PC set by the
// code page 850 pairs, each searched for the typed text in its own encoding.
TEST(FoundText, EachLineMatchesInItsOwnEncoding) {
  const size_t none = std::string::npos;
  struct Case {
    std::string lines, typed;
    bool exact;
    size_t hit;
  } cases[] = {
      {"in Zürich", "zürich", false, 3},
      {"in Zürich", "zürich", true, none},
      {"in Zürich", "Zürich", true, 3},
      {"nach Москва", "москва", false, 5},
      {"η σοφια", "ΣΟΦΙΑ", false, 3},  // σ, not the final ς, pairs with Σ
      {"Ünïcode Ÿes", "ÿES", false, 10},
      {"Tokyo 東京", "東京", false, 6},
      {"ä", "å", false, none},               // the code page 850 fold would make ä (C3 A4) into å (C3 A5)
      {"\xff \x98" "es", "ÿes", false, 2},  // code page 437: ÿ (98h) folds to Y, as it always did
      {"caf\x82", "CAFÉ", false, 0},
      {"caf\x82", "CAFÉ", true, none},
      {"\x8Epfel", "äpfel", false, 0},
      {"?? and ??", "東京", false, none},      // a character code page 437 lacks finds no byte
      {"caf\x82\r\nZ\xc3\xbcrich\r\n", "ZÜRICH", false, 6},  // a PC line, then a UTF-8 one
      {"Z\xc3\xbcrich\r\ncaf\x82 Z\x81rich\r\n", "zürich", false, 0},
      {"x\r\ncaf\x82 Z\x81rich\r\n", "zürich", false, 8},
      {"Z\xc3\xbcrich \x82\r\n", "zürich", false, none},  // not UTF-8 as a whole: a PC line
      {"при пример", "ПРИМЕР", false, 7},  // р (D1 80) folds to Р (D0 A0): its lead changes
      {"x\r\ncaf\xc3\xa9\r\n", "caf\x82", true, 3},  // typed in PC bytes, kept in case
      {"caf\x82\r\ncaf\xc3\xa9\r\n", "café", true, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.lines;
    std::string stored = c.exact ? c.typed : UpperCaseText(c.typed);
    EXPECT_EQ(FindInLines(text.data(), text.size(), '\r', PatternsOf(stored, c.exact), !c.exact, false), c.hit)
        << c.lines << " / " << c.typed;
  }
}

// Eight bytes are upper-cased at a time where they allow it: every byte in
// every place of a word folds as UpperChar would fold it alone.
TEST(FoundText, WordAtATimeFoldingAgreesWithTheTable) {
  for (int shift = 0; shift < 8; ++shift) {
    std::string bytes;
    for (int c = 0; c < 256 + shift; ++c) bytes += char((c * 37 + shift) & 0xFF);
    std::string folded = bytes, ascii = bytes;
    UpperCaseBytes(folded.data(), folded.size());
    UpperCaseAscii(ascii.data(), ascii.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      auto c = static_cast<unsigned char>(bytes[i]);
      ASSERT_EQ(static_cast<unsigned char>(folded[i]), UpperChar(c)) << i;
      ASSERT_EQ(static_cast<unsigned char>(ascii[i]), c < 0x80 ? UpperChar(c) : c) << i;
    }
  }
}

TEST(FoundText, BackwardTakesTheLastHitAndUpperCasingKeepsTheLength) {
  std::string text = "Zürich\r\nzÜRICH and ZüRich\r\n";
  EXPECT_EQ(FindInLines(text.data(), text.size(), '\r', PatternsOf("ZÜRICH", false), true, true), 21u);
  std::string utf8 = "zürich straße σοφια москва ÿ ǆ 東京";
  UpperCaseUtf8(utf8.data(), utf8.size());
  EXPECT_EQ(utf8, "ZÜRICH STRAßE ΣΟΦΙΑ МОСКВА Ÿ ǆ 東京");
  EXPECT_EQ(UpperCaseText("zürich"), "ZÜRICH");
  EXPECT_EQ(UpperCaseText("caf\x82"), "CAF\x90");
}

TEST_F(ViewerTest, ForcedByteViewMatchesCodePage437Bytes) {
  Open("Z\xc3\xbcrich\r\n", {"/DATE=NONE"}, 25, true, "/-I /CP437");
  std::string text = "Z\xc3\xbcrich";
  EXPECT_EQ(FindInLines(text.data(), text.size(), '\r', PatternsOf("ZÜRICH", false), true, false), std::string::npos);
  EXPECT_EQ(FindInLines(text.data(), text.size(), '\r', PatternsOf("Z├╝", true), false, false), 0u)
      << "what the page shows there matches";
}

// The hit is drawn over the cells it takes: after a tab, a wide character
// covers two.
TEST_F(SearchTest, TheHitCoversItsCellsInAUtf8Line) {
  const std::string line = "\tZ\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac x";
  Open(line + "\r\n");
  struct Case {
    std::string typed;
    int column, cells;
  } cases[] = {{"zürich", 9, 6}, {"東京", 16, 4}, {"h 東", 14, 4}};
  for (const auto& c : cases) {
    Search('f', c.typed);
    EXPECT_EQ(State.FoundColumn, c.column) << c.typed << ": placed by the search";
    State.FoundLine = 0;  // the page drawn plain, then the hit over it
    ShowPage(1);
    LineSource source;
    LineFromMemory(source, line.data(), int64_t(line.size()));
    HighlightHits(source, TraitsOf(source), 2, true);
    EXPECT_EQ(State.FoundColumn, c.column) << c.typed;
    EXPECT_EQ(Attrs(2).substr(size_t(2 * (c.column - 2)), size_t(2 * (c.cells + 2))),
              "0F" + Repeat("3E", c.cells) + "0F")
        << c.typed;
  }
}
