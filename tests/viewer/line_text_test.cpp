#include <gtest/gtest.h>

#include "line_source.h"
#include "line_text.h"
#include "viewer_state.h"

namespace {

// A line walked from memory as the page walks it: every character in turn.
struct Walked {
  bool utf8 = false;
  std::string shown;
  int64_t width = 0;
};

Walked Walk(const std::string& raw, int64_t fromColumn = 1) {
  LineSource source;
  LineFromMemory(source, raw.data(), int64_t(raw.size()));
  Walked out;
  LineTraits traits = TraitsOf(source);
  out.utf8 = traits.utf8;
  LineWalk walk;
  StartWalk(walk, source, traits);
  for (ShownChar c;;) {
    SkipPlain(walk, fromColumn, int64_t(raw.size()));
    if (!NextShown(walk, c)) break;
    if (c.column >= fromColumn) out.shown.append(c.bytes, c.size);
    else if (c.column + c.width > fromColumn) out.shown.append(size_t(c.column + c.width - fromColumn), ' ');
  }
  out.width = LineWidth(source, traits);
  EXPECT_EQ(out.width, walk.column - 1) << "measured as walked";
  return out;
}

int64_t ColumnOf(const std::string& raw, int64_t offset) {
  LineSource source;
  LineFromMemory(source, raw.data(), int64_t(raw.size()));
  return ColumnOfOffset(source, TraitsOf(source), offset);
}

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
    Walked walked = Walk(c.raw);
    EXPECT_EQ(walked.utf8, c.utf8) << c.name;
    EXPECT_EQ(walked.shown, c.shown) << c.name;
    EXPECT_EQ(walked.width, c.width) << c.name;
  }
  Settings.Cp437 = true;
  Walked bytes = Walk("café");
  Settings.Cp437 = false;
  EXPECT_FALSE(bytes.utf8);
  EXPECT_EQ(bytes.width, 5);
}

// Overstrikes apply in a line with a tab; stops count the backspaces.
TEST(LineText, TabsAndOverstrikes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\tb", "a       b"},       {"\t", "        "},         {"12345678\tx", "12345678        x"},
      {"x\b_\t", "x     "},        {"ab\bc\t", "ac    "},      {" \b_\t", "_     "},
      {"\b\bz\t", "\bz     "},     {"a\b\bz\t", "\bz    "},    {"", ""},
      {"ab\bc", "ab\bc"},          {"\tab\b\b\bc", "       c"},
  };
  for (const auto& c : cases) EXPECT_EQ(Walk(c.in).shown, c.out) << c.in;
}

TEST(LineText, OffsetsMapToColumns) {
  // 'a', a wide character, a letter with a combining mark, a tab, 'z'.
  const std::string raw = "a文e\u0301\tz";
  struct Offset {
    int64_t offset, column;
  } offsets[] = {{0, 1}, {1, 2}, {3, 2}, {4, 4}, {5, 4}, {7, 5}, {8, 9}, {9, 10}, {99, 10}};
  for (const auto& o : offsets) EXPECT_EQ(ColumnOf(raw, o.offset), o.column) << o.offset;
  // Backspaces removed by an overstrike give the column of what follows.
  EXPECT_EQ(ColumnOf("x\b_\tz", 1), 2);
}

TEST(LineText, ALeftColumnInsideAWideCharacterShowsABlank) {
  const std::pair<int, std::string> cases[] = {
      {1, "a文e\u0301z"}, {2, "文e\u0301z"}, {3, " e\u0301z"}, {4, "e\u0301z"}, {5, "z"}, {6, ""}};
  for (const auto& [left, shown] : cases) EXPECT_EQ(Walk("a文e\u0301z", left).shown, shown) << left;
}

// A line is walked the same whatever its length: a long plain run is passed
// over in bulk up to the column asked for, and a backspace far along a
// tabbed line still strikes the character before it.
TEST(LineText, LongLinesWalkLikeShortOnes) {
  const std::string run(100000, 'x');
  struct Case {
    const char* name;
    std::string raw;
    int64_t from;
    std::string shown;
    int64_t width;
  } cases[] = {
      {"far column", run + "END", 99999, "xxEND", 100003},
      {"wide text far along", std::string(70000, 'a') + "文字", 70001, "文字", 70004},
      {"struck far along", "\t" + run + "y\bz", 100008, "xz", 100009},
      {"underline far along", "\t" + run + "y\b_", 100008, "xy", 100009},
  };
  for (const auto& c : cases) {
    Walked walked = Walk(c.raw, c.from);
    EXPECT_EQ(walked.shown, c.shown) << c.name;
    EXPECT_EQ(walked.width, c.width) << c.name;
  }
}

// The walk to a column far along a line looks for the stop as it goes, and
// ends at the look that says stop.
TEST(LineText, AWalkAlongALongLineStopsWhenAsked) {
  static int looks;
  const std::string raw = std::string(3 * StopLookBytes, 'x') + "\t\x82";
  LineSource source;
  LineFromMemory(source, raw.data(), int64_t(raw.size()));
  const LineTraits traits = TraitsOf(source);
  const int64_t end = int64_t(raw.size());
  SearchStop never{[] {
    ++looks;
    return false;
  }};
  looks = 0;
  ColumnSpan span = ColumnsOfOffsets(source, traits, end - 1, end, &never);
  EXPECT_EQ(span.from, int64_t(3 * StopLookBytes) + 9);
  EXPECT_EQ(span.to, span.from + 1);
  EXPECT_GE(looks, 2) << "looks on the way";
  SearchStop second{[] { return ++looks == 2; }};
  looks = 0;
  ColumnsOfOffsets(source, traits, end - 1, end, &second);
  EXPECT_TRUE(second.stopped);
  EXPECT_EQ(looks, 2);
}
