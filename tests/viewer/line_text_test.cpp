#include <gtest/gtest.h>

#include "line_text.h"
#include "viewer_state.h"

namespace {

struct Layout {
  const char* name;
  std::string raw;
  bool utf8;
  std::string shown;
  int width;
};

}  // namespace

TEST(LineText, EachLineInItsOwnEncoding) {
  const Layout cases[] = {
      {"ASCII", "plain\ttext", false, "plain   text", 12},
      {"PC bytes", "caf\x82 \xDA\xC4\xBF", false, "caf\x82 \xDA\xC4\xBF", 8},
      {"cut sequence", "caf\xC3", false, "caf\xC3", 4},
      {"Latin-1 letters", "café", true, "café", 4},
      {"box drawing", "┌──┐", true, "┌──┐", 4},
      {"wide characters", "a文字b", true, "a文字b", 6},
      {"emoji", "😀!", true, "😀!", 3},
      {"combining mark", "e\u0301x", true, "e\u0301x", 2},
      {"tab stops in columns", "文\tz", true, "文      z", 9},
      {"C1 control as a stand-in", "a\u009b[2Jé", true, "a\u009b[2Jé", 6},
      {"overstrike of a letter", "é\b_\t.", true, "é     .", 7},
  };
  for (const auto& c : cases) {
    LineLayout layout = LayOutLine(c.raw);
    EXPECT_EQ(layout.utf8, c.utf8) << c.name;
    EXPECT_EQ(ShownText(layout), c.shown) << c.name;
    EXPECT_EQ(layout.width, c.width) << c.name;
  }
  Settings.Cp437 = true;
  LineLayout bytes = LayOutLine("café");
  Settings.Cp437 = false;
  EXPECT_FALSE(bytes.utf8);
  EXPECT_EQ(bytes.width, 5);
}

TEST(LineText, OffsetsAndColumnsMapBothWays) {
  // 'a', a wide character, a letter with a combining mark, a tab, 'z'.
  const std::string raw = "a文e\u0301\tz";
  LineLayout layout = LayOutLine(raw);
  struct Offset {
    size_t offset;
    int column;
  } offsets[] = {{0, 1}, {1, 2}, {3, 2}, {4, 4}, {5, 4}, {7, 5}, {8, 9}, {9, 10}, {99, 10}};
  for (const auto& o : offsets) EXPECT_EQ(ColumnOfOffset(layout, o.offset), o.column) << o.offset;
  struct Column {
    int column;
    size_t offset;
  } columns[] = {{1, 0}, {2, 1}, {3, 1}, {4, 4}, {5, 7}, {8, 7}, {9, 8}, {10, raw.size()}};
  for (const auto& c : columns) EXPECT_EQ(OffsetOfColumn(layout, c.column), c.offset) << c.column;
}

TEST(LineText, ALeftColumnInsideAWideCharacterShowsABlank) {
  LineLayout layout = LayOutLine("a文e\u0301z");
  const std::pair<int, std::string> cases[] = {
      {1, "a文e\u0301z"}, {2, "文e\u0301z"}, {3, " e\u0301z"}, {4, "e\u0301z"}, {5, "z"}, {6, ""}};
  for (const auto& [left, shown] : cases) EXPECT_EQ(ShownFrom(layout, left), shown) << left;
  // Backspaces removed by an overstrike give the column of what follows.
  LineLayout struck = LayOutLine("x\b_\tz");
  EXPECT_EQ(ColumnOfOffset(struck, 1), 2);
  EXPECT_EQ(ShownText(struck), "x     z");
}
