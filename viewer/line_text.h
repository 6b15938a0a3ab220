// A document line as the page shows it, walked character by character from
// a LineSource. A line of well-formed UTF-8 that holds a character beyond
// ASCII is shown decoded and laid out in screen columns (a wide character
// takes two, a combining mark none); any other line, and every line under
// /CP437, byte by byte in the PC character set. Both kinds expand tabs to
// 8-column stops and, in a line with a tab, apply backspace overstrikes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "line_source.h"
#include "search_stop.h"

// One character of the shown line, or one blank of an expanded tab.
struct ShownChar {
  char bytes[4] = {};  // as the line holds them (UTF-8 or code page 437)
  uint8_t size = 0;
  int64_t rawAt = 0;   // where it came from in the line
  int64_t column = 0;  // first screen column (from 1); a mark: its base's
  int width = 0;       // columns taken: 0 for a combining mark
};

struct LineWalk {
  LineSource* source = nullptr;
  LineTraits traits;
  int64_t at = 0;              // the next raw byte to decode
  int64_t tabColumn = 1;       // columns decoded so far, for the tab stops
  int blanksLeft = 0;          // of the tab being expanded
  int64_t tabAt = 0;
  bool peeked = false;         // one decoded character looked at ahead
  ShownChar ahead;
  bool started = false;        // a leading backspace was looked for
  bool stopped = false;        // a backspace with nothing before it ends the overstrikes
  bool ended = false;          // nothing left to decode
  // Characters a later backspace may still strike: a ring, oldest first.
  std::vector<ShownChar> held;
  size_t heldFirst = 0, heldCount = 0;
  int64_t released = 0;        // characters that left `held`
  int64_t column = 1, base = 1;
};

void StartWalk(LineWalk& walk, LineSource& source, const LineTraits& traits);
// The next shown character with its column; false at the line's end.
bool NextShown(LineWalk& walk, ShownChar& c);
// Passes over plain characters (one byte, one column each) while the next
// one would start left of `column` and before raw offset `offset`; what is
// left on the way is taken by NextShown.
void SkipPlain(LineWalk& walk, int64_t column, int64_t offset);
// The columns the whole line fills.
int64_t LineWidth(LineSource& source, const LineTraits& traits);
// The screen column of a raw offset (offsets past the end: width + 1);
// bytes an overstrike removed give the column of what follows them.
int64_t ColumnOfOffset(LineSource& source, const LineTraits& traits, int64_t offset);
// The columns of two raw offsets (from <= to) in one walk, which looks for
// the stop now and then on a long line; when stopped they mean nothing.
struct ColumnSpan {
  int64_t from = 0, to = 0;
};
ColumnSpan ColumnsOfOffsets(LineSource& source, const LineTraits& traits, int64_t from, int64_t to,
                            SearchStop* stop = nullptr);
