// A document line as the page shows it. A line of well-formed UTF-8 that
// holds a character beyond ASCII is shown decoded and laid out in screen
// columns (a wide character takes two, a combining mark none); any other
// line, and every line under /CP437, byte by byte in the PC character set.
// Both kinds expand tabs to 8-column stops and, in a line with a tab, apply
// backspace overstrikes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

bool ShownAsUtf8(const std::string& line);

// One character of the shown line, or one blank of an expanded tab.
struct ShownChar {
  std::string text;  // bytes as the line holds them (UTF-8 or code page 437)
  size_t rawAt;      // where it came from in the raw line
  int column;        // first screen column (1-based); a mark: its base's
  int width;         // columns taken: 0 for a combining mark
};

struct LineLayout {
  bool utf8 = false;
  std::vector<ShownChar> chars;
  std::vector<int> columnOf;  // per raw byte offset, and one past the end
  int width = 0;              // columns the line fills
};

LineLayout LayOutLine(const std::string& raw);
// The screen column of a raw byte offset (offsets past the end: width + 1).
// Bytes an overstrike removed give the column of what follows them.
int ColumnOfOffset(const LineLayout& layout, size_t offset);
// The raw byte offset of what covers a screen column: the start of a wide
// character for either of its columns; the raw size past the end.
size_t OffsetOfColumn(const LineLayout& layout, int column);
// The shown text from a left column on; a wide character cut by the left
// column shows as a blank.
std::string ShownFrom(const LineLayout& layout, int leftColumn);
// The whole shown text.
std::string ShownText(const LineLayout& layout);
