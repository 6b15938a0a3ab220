#include <cstdio>
#include <string>
#include <vector>

#include "KeyLoop.h"
#include "ShowPage.h"
#include "commands.h"
#include "document_line.h"
#include "pattern.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "screen_rows.h"
#include "search.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

constexpr int Width = 40;

// Row r of the long test line: its number, then dots to the width.
std::string Chunk(int r) {
  std::string text = "row-" + std::to_string(r);
  return text + std::string(size_t(Width) - text.size(), '.');
}

std::string LongLine(int rows) {
  std::string line;
  for (int r = 0; r < rows; ++r) line += Chunk(r);
  return line;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

// The rows of a line walked from its start, and the column each begins at.
struct WalkedRow {
  std::string text;
  int64_t column;
};

std::vector<WalkedRow> WalkRows(int n) {
  DocumentLine line;
  OpenDocumentLine(line, n, nullptr);
  RowCursor c;
  SeekRow(line, c, 0);
  std::vector<WalkedRow> rows;
  while (HasRow(c)) {
    WalkedRow row{"", RowColumn(c)};
    TakeRow(c, &row.text);
    rows.push_back(row);
  }
  return rows;
}

class WrapTest : public ViewerTest {
 protected:
  void OpenWrapped(const std::string& content, LineWrap wrap = LineWrap::Width) {
    Open(content);
    ResizeTerminal(25, Width);
    State.Wrap = wrap;
  }
  // From a page drawn at `from`.
  void Press(int code, RowPlace from) {
    State.TopLine = from.line;
    State.TopRow = from.row;
    ShowPage(from.line);
    DispatchCommand(code);
  }
};

}  // namespace

TEST_F(WrapTest, LinesBreakAtTheWidthOrAtBlanks) {
  const LineWrap W = LineWrap::Width, B = LineWrap::Words;
  struct Case {
    std::string line;
    LineWrap wrap;
    std::vector<std::string> rows;
  } cases[] = {
      {std::string(95, 'a'), W, {std::string(40, 'a'), std::string(40, 'a'), std::string(15, 'a')}},
      // Tabs keep the stops of the whole line.
      {"ab\t" + std::string(36, 'c') + "\tz", W, {"ab      " + std::string(32, 'c'), "cccc    z"}},
      {std::string(39, 'x') + "漢字", W, {std::string(39, 'x'), "漢字"}},
      {std::string(39, 'x') + "e\xCC\x81z", W, {std::string(39, 'x') + "e\xCC\x81", "z"}},
      {"alpha beta gamma delta epsilon zeta omega", W, {"alpha beta gamma delta epsilon zeta omeg", "a"}},
      {"alpha beta gamma delta epsilon zeta omega", B, {"alpha beta gamma delta epsilon zeta", "omega"}},
      {std::string(50, 'w') + " end", B, {std::string(40, 'w'), std::string(10, 'w') + " end"}},
      {std::string(38, 'b') + "     c", B, {std::string(38, 'b'), "c"}},
      {std::string(38, 'b') + "     c", W, {std::string(38, 'b'), "   c"}},
      {std::string(37, 'b') + " \xCC\x81" + "cdef", B, {std::string(37, 'b') + " \xCC\x81", "cdef"}},
      {"", W, {""}},
  };
  std::string doc;
  for (const auto& c : cases) doc += c.line + "\r\n";
  OpenWrapped(doc);
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    State.Wrap = c.wrap;
    State.TopRow = 0;
    ShowPage(n);
    for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(Row(int(r) + 2), c.rows[r]) << "line " << n << " row " << r;
    EXPECT_EQ(LineRows(n), int64_t(c.rows.size())) << "line " << n;
  }
}

// A long line's rows come out the same whichever row is reached first and
// from wherever: the rows kept along the way hold the walk as it was. The
// line with overstrikes keeps few, so their spacing grows as it is walked.
TEST_F(WrapTest, AnyRowOfALongLineIsTheRowAWalkFromItsStartGives) {
  const std::string lines[] = {
      Repeat("word 漢字\tx ", 5000),
      Repeat("a\bab\tc_\bd ", 8000),
  };
  OpenWrapped(lines[0] + "\n" + lines[1] + "\n");
  for (LineWrap wrap : {LineWrap::Width, LineWrap::Words}) {
    for (int n : {1, 2}) {
      State.Wrap = wrap;
      std::vector<WalkedRow> rows = WalkRows(n);
      ASSERT_GT(rows.size(), 2000u);
      const int64_t count = int64_t(rows.size());
      EXPECT_EQ(LineRows(n), count);
      DocumentLine line;
      OpenDocumentLine(line, n, nullptr);
      for (int64_t k = 0; k < 200; ++k) {
        int64_t r = count - 1 - (k * 7919) % count;
        RowCursor c;
        SeekRow(line, c, r);
        std::string text;
        ASSERT_EQ(RowColumn(c), rows[size_t(r)].column) << "line " << n << " row " << r;
        TakeRow(c, &text);
        EXPECT_EQ(text, rows[size_t(r)].text) << "line " << n << " row " << r;
        EXPECT_EQ(RowOfColumn(n, rows[size_t(r)].column), r);
      }
    }
  }
}

TEST_F(WrapTest, MovementKeysGoByScreenRows) {
  // A line, one of 100 rows, then 30 lines: 32 lines in all.
  OpenWrapped("top\r\n" + LongLine(100) + "\r\n" + NumberedLines(30));
  struct Case {
    RowPlace from;
    int code;
    RowPlace to;
    std::string shown;  // the top row
  } cases[] = {
      {{1, 0}, KeyDown, {2, 0}, Chunk(0)},
      {{2, 0}, KeyDown, {2, 1}, Chunk(1)},
      {{2, 5}, KeyUp, {2, 4}, Chunk(4)},
      {{2, 0}, KeyUp, {1, 0}, "top"},
      {{3, 0}, KeyUp, {2, 99}, Chunk(99)},
      {{1, 0}, KeyUp, {1, 0}, "top"},
      {{32, 0}, KeyDown, {32, 0}, "Line 30"},  // the last row stays
      {{2, 10}, KeyPgDn, {2, 30}, Chunk(30)},
      {{2, 90}, KeyPgDn, {13, 0}, "Line 11"},
      {{20, 0}, KeyPgDn, {20, 0}, "Line 18"},  // fewer rows than a step below
      {{2, 50}, KeyPgUp, {2, 30}, Chunk(30)},
      {{2, 10}, KeyPgUp, {1, 0}, "top"},
      {{12, 0}, KeyPgUp, {2, 89}, Chunk(89)},
      {{2, 50}, KeyHome, {1, 0}, "top"},
      {{2, 50}, KeyEnd, {10, 0}, "Line 8"},
      {{2, 50}, KeyRight, {2, 50}, Chunk(50)},
      {{2, 50}, KeyCtrlRight, {2, 50}, Chunk(50)},
      {{2, 50}, KeyTab, {2, 50}, Chunk(50)},
  };
  for (const auto& c : cases) {
    Press(c.code, c.from);
    EXPECT_EQ(State.TopLine, c.to.line) << c.code << " from " << c.from.line << ":" << c.from.row;
    EXPECT_EQ(State.TopRow, c.to.row) << c.code << " from " << c.from.line << ":" << c.from.row;
    EXPECT_EQ(State.LeftColumn, 1);
    EXPECT_EQ(Row(2), c.shown) << c.code << " from " << c.from.line << ":" << c.from.row;
  }
}

TEST_F(WrapTest, EndShowsTheLastRowAtTheBottomAndUpGoesBackRowByRow) {
  OpenWrapped("first\r\n" + LongLine(3000) + "\r\n");
  DispatchCommand(KeyEnd);
  EXPECT_EQ(State.TopLine, 2);
  EXPECT_EQ(State.TopRow, 3000 - 23);
  EXPECT_EQ(Row(24), Chunk(2999));
  EXPECT_NE(Row(25).find("Line     2"), std::string::npos) << Row(25);
  for (int up = 1; up <= 3; ++up) {
    DispatchCommand(KeyUp);
    EXPECT_EQ(Row(2), Chunk(3000 - 23 - up));
    EXPECT_EQ(Row(24), Chunk(2999 - up));
  }
  DispatchCommand(KeyPgUp);
  EXPECT_EQ(Row(2), Chunk(3000 - 23 - 3 - 20));
}

TEST_F(WrapTest, ASearchHitShowsOnItsRowHighlighted) {
  std::string line = std::string(1000, '-') + "needle" + std::string(100, '-') + "pin" + std::string(40, '-');
  OpenWrapped("one\r\ntwo\r\nthree\r\n" + line + "\r\n");
  struct Case {
    std::string text;
    int top;
    int64_t topRow;
    int row, column;  // where the hit shows
  } cases[] = {
      {"needle", 4, 25 - 3, 5, 1},  // column 1001: the 26th row's first
      {"pin", 4, 27 - 3, 5, 27},    // column 1107
      {"two", 1, 0, 3, 1},          // fewer rows above it
  };
  for (const auto& c : cases) {
    ScriptTyping(c.text + "\r");
    NewSearch(true);
    ShowPage(State.TopLine);
    EXPECT_EQ(State.TopLine, c.top) << c.text;
    EXPECT_EQ(State.TopRow, c.topRow) << c.text;
    EXPECT_EQ(State.LeftColumn, 1) << c.text;
    EXPECT_EQ(Row(c.row).substr(size_t(c.column - 1), c.text.size()), c.text) << c.text;
    EXPECT_EQ(Attrs(c.row).substr(size_t(c.column - 1) * 2, c.text.size() * 2), Repeat("3E", int(c.text.size())))
        << c.text << " " << Attrs(c.row);
  }
}

// Hits thousands of columns into a line show wherever the page stands, as
// the kind of hit they are: the line's first is the current one.
TEST_F(WrapTest, HitsFarIntoALongLineShowOnTheirRows) {
  std::string line = LongLine(200);
  line.replace(0, 6, "needle");
  line.replace(150 * Width, 6, "needle");  // column 6001
  OpenWrapped("top\r\n" + line + "\r\n");
  const int Text = State.TextAttr, Find = State.FindAttr, Match = State.MatchAttr;
  struct Case {
    LineWrap wrap;
    bool pattern;
    std::string search;
    int64_t topRow;
    int left, row, column, attr;  // the attribute the hit's first cell shows
  } cases[] = {
      {LineWrap::Width, false, "NEEDLE", 148, 1, 4, 1, Match},
      {LineWrap::Width, false, "NEEDLE", 0, 1, 2, 1, Find},
      {LineWrap::Width, true, "ne+dle", 148, 1, 4, 1, Match},
      {LineWrap::Words, true, "e+dle", 149, 1, 3, 2, Match},
      {LineWrap::Width, true, "^needle", 148, 1, 4, 1, Text},  // no line start there
      {LineWrap::Chopped, true, "ne+dle", 0, 5991, 2, 11, Match},
      {LineWrap::Chopped, false, "NEEDLE", 0, 5991, 2, 11, Match},
  };
  for (const auto& c : cases) {
    State.Wrap = c.wrap;
    State.PatternSearch = c.pattern;
    std::string message;
    if (c.pattern) {
      ASSERT_TRUE(UsePattern(c.search, true, message)) << message;
    }
    State.SearchText = c.search;
    State.FoundLine = 2;
    State.FoundColumn = 1;
    State.TopLine = 2;
    State.TopRow = c.topRow;
    State.LeftColumn = c.left;
    ShowPage(2);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", c.attr);
    EXPECT_EQ(Attrs(c.row).substr(size_t(c.column - 1) * 2, 2), hex) << c.search << " at row " << c.topRow;
  }
}

// A document of a few bytes and no line end holds no line to move through.
TEST_F(WrapTest, ADocumentWithoutLinesStaysPut) {
  for (const char* content : {"", "ab"}) {
    SCOPED_TRACE(std::string("document \"") + content + "\"");
    OpenWrapped(content);
    ASSERT_EQ(State.LineCt, 0);
    for (int key : {KeyDown, KeyPgDn, int('d'), KeyEnd, KeyUp, KeyPgUp, int('u'), KeyHome, KeyAltW, KeyAltW}) {
      DispatchCommand(key);
      EXPECT_EQ(State.TopLine, 1) << key;
      EXPECT_EQ(State.TopRow, 0) << key;
    }
  }
}

TEST_F(WrapTest, MarksTakeTheLinesOfTheTopAndBottomRows) {
  OpenWrapped("top\r\n" + LongLine(100) + "\r\n" + NumberedLines(30));
  struct Case {
    RowPlace top;
    int markTop, markBottom;
  } cases[] = {
      {{2, 10}, 2, 2},   // the long line fills the page
      {{2, 90}, 2, 15},  // its last ten rows, then thirteen lines
      {{1, 0}, 1, 2},
  };
  for (const auto& c : cases) {
    UnmarkAll();
    Press(KeyAltM, c.top);
    Press(KeyAltB, c.top);
    EXPECT_EQ(State.MarkTop, c.markTop) << c.top.line << ":" << c.top.row;
    EXPECT_EQ(State.MarkBottom, c.markBottom) << c.top.line << ":" << c.top.row;
  }
}

// Each change of the layout keeps the top row's text on top.
TEST_F(WrapTest, AltWGoesRoundChoppedWrappedAndWordsKeepingThePlace) {
  OpenWrapped("top\r\n" + LongLine(100) + "\r\n" + NumberedLines(30), LineWrap::Chopped);
  State.TopLine = 2;
  State.LeftColumn = 85;
  struct Step {
    LineWrap wrap;
    int64_t topRow;
    std::string row2, row3;
  } steps[] = {
      {LineWrap::Width, 2, Chunk(2), Chunk(3)},
      {LineWrap::Words, 2, Chunk(2), Chunk(3)},
      {LineWrap::Chopped, 0, Chunk(0), "Line 1"},
  };
  for (const auto& s : steps) {
    DispatchCommand(KeyAltW);
    EXPECT_EQ(State.Wrap, s.wrap);
    EXPECT_EQ(State.TopRow, s.topRow);
    EXPECT_EQ(State.LeftColumn, 1);
    EXPECT_EQ(Row(2), s.row2);
    EXPECT_EQ(Row(3), s.row3);
  }
}
