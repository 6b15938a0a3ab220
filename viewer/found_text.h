// What a search matches in a line and where the hit shows. A search is for
// one typed text, but each line matches it in its own encoding: a line
// shown decoded holds it as UTF-8, a line shown byte by byte as code page
// 437 bytes, and when the case is ignored each is folded by its own rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "line_source.h"
#include "line_text.h"
#include "search_stop.h"

struct SearchPatterns {
  std::string utf8;  // for lines shown decoded
  std::string pc;    // for lines shown byte by byte; empty: none can match
};

// The search text as stored (upper-cased by UpperCaseText unless the case
// is kept) as each kind of line holds it. Text that is not UTF-8 is taken to
// be in the PC character set already.
SearchPatterns PatternsOf(const std::string& searchText, bool exactCase);

// The offset of the first hit (the last one when last is set) in text,
// which holds whole lines cut at eol ('\0': one line), or npos; each line
// folded by its own rule when fold is set; npos too when it was stopped.
size_t FindInLines(const char* text, size_t size, char eol, const SearchPatterns& patterns, bool fold, bool last,
                   SearchStop* stop = nullptr);

// The screen columns of a hit at byte offset `at` of a document line:
// its first, and the last it covers.
struct HitColumns {
  int64_t first = 0, last = 0;
};
HitColumns ColumnsOfHit(LineSource& line, const LineTraits& traits, int64_t at, int64_t length, SearchStop* stop);
// The bytes a hit of the text takes in a line of its kind.
size_t HitBytes(const SearchPatterns& patterns, const LineTraits& traits);

// Draws the hits of the search on a document line's row: on the found line
// the first is the current hit, in the find colours, and sets FoundColumn
// (0: none, or none that could be seen); every other hit shows in the
// match colours.
void HighlightHits(LineSource& line, const LineTraits& traits, int row, bool foundLine);

// The screen rows a wrapped line shows on: row first + k from the line's
// column starts[k]; the last row ends before column `end`.
struct LineOnRows {
  int first = 0;
  std::vector<int64_t> starts;
  int64_t end = 0;
};

// The columns left of a row that a hit seen on it may start at: a walk for
// the row's hits begins that far back at least.
int64_t HitReach();

// The hits on a wrapped line's rows, walking on from `walk`, whose
// characters `taken` were taken from it already; lineStart when they are
// the line's first. Past the line's start the current hit is the one at
// FoundColumn.
void HighlightRows(LineWalk& walk, const std::vector<ShownChar>& taken, bool lineStart, const LineOnRows& rows,
                   bool foundLine);
