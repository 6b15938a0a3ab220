// A pattern search: an extended regular expression, matched a line at a
// time. Lines shown decoded are matched as UTF-8, lines shown byte by byte
// as the code page 437 characters their bytes show.
#pragma once

#include <cstddef>
#include <string>

#include "found_text.h"
#include "search_stop.h"

struct PatternMatch {
  size_t at = 0, length = 0;  // bytes of the line
};

// Compiles the pattern that searches and the page's highlights use from now
// on. When the text is no pattern it gives false and a one-line message
// that points at the fault, and the pattern in use stays.
bool UsePattern(const std::string& pattern, bool exactCase, std::string& message);

// Where the bytes given lie in their line: ^ cannot match at the start of
// a piece that starts past the line's, nor $ at the end of one that stops
// short of the line's end.
struct LinePiece {
  bool atStart = true, atEnd = true;
};

// The first match in a line or a piece of it, starting at byte `from` or later.
bool MatchInLine(const char* line, size_t size, bool decoded, size_t from, LinePiece piece, PatternMatch& match);

// The offset of the first match (of the last matching line's first match
// when last is set) in text, which holds whole lines cut at eol ('\0': one
// line); npos for none, or when the search was stopped. length gets the
// match's bytes.
size_t FindPatternInLines(const char* text, size_t size, char eol, bool last, SearchStop* stop, size_t& length);
