#include "found_text.h"

#include <algorithm>
#include <vector>

#include "form_finder.h"
#include "pattern.h"
#include "line_text.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "screen.h"
#include "string_ops.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

constexpr size_t None = std::string::npos;

// The code page 437 byte a typed character is searched as; -1 for none. A
// folded text holds capitals, and where the set lacks one (À, Ÿ) the small
// letter stands in, so the byte the user could have typed still matches.
int PcCode(char32_t c, bool exactCase) {
  if (c < 0x80) return int(c);
  int code = Cp437FromUnicode(c);
  return code >= 0 || exactCase ? code : Cp437FromUnicode(LowerLetter(c));
}

}  // namespace

SearchPatterns PatternsOf(const std::string& searchText, bool exactCase) {
  if (!IsUtf8(searchText)) {
    std::string utf8;
    for (char c : searchText) utf8 += Cp437Utf8(static_cast<unsigned char>(c));
    return exactCase ? SearchPatterns{utf8, searchText} : SearchPatterns{UpperCaseText(utf8), UpperCase(searchText)};
  }
  SearchPatterns patterns{exactCase ? searchText : UpperCaseText(searchText), ""};
  char32_t c;
  for (size_t at = 0; NextUtf8(searchText, at, c);) {
    int code = PcCode(c, exactCase);
    if (code < 0) return {patterns.utf8, ""};
    patterns.pc += char(code);
  }
  if (!exactCase) patterns.pc = UpperCase(patterns.pc);
  return patterns;
}

// Text typed in ASCII is the same in both encodings; other text is looked
// for in each form, each in the lines of its kind. A run of ASCII holds
// lines shown byte by byte, where only an ASCII form can match.
size_t FindInLines(const char* text, size_t size, char eol, const SearchPatterns& patterns, bool fold, bool last,
                   SearchStop* stop) {
  if (patterns.pc == patterns.utf8) return FindForm(text, size, eol, patterns.pc, FormLines::Any, fold, last, stop);
  if (SkipAscii(text, 0, size) == size) {
    bool ascii = SkipAscii(patterns.pc.data(), 0, patterns.pc.size()) == patterns.pc.size();
    return ascii ? FindForm(text, size, eol, patterns.pc, FormLines::Pc, fold, last, stop) : None;
  }
  size_t utf8 = FindForm(text, size, eol, patterns.utf8, FormLines::Utf8, fold, last, stop);
  size_t pc = Stopped(stop) ? None : FindForm(text, size, eol, patterns.pc, FormLines::Pc, fold, last, stop);
  return utf8 == None || pc == None || !last ? std::min(utf8, pc) : std::max(utf8, pc);
}

size_t HitBytes(const SearchPatterns& patterns, const LineTraits& traits) {
  return (traits.utf8 ? patterns.utf8 : patterns.pc).size();
}

HitColumns ColumnsOfHit(LineSource& line, const LineTraits& traits, int64_t at, int64_t length, SearchStop* stop) {
  ColumnSpan span = ColumnsOfOffsets(line, traits, at, at + length, stop);
  return {span.from, span.to - 1};
}

namespace {

// The shown text a piece at a time, folded as the pattern is, with where
// each character starts in it.
struct FoldedRun {
  std::string text;
  std::vector<size_t> starts;
  std::vector<ShownChar> chars;
};

constexpr size_t RunChars = 4096;

bool FillRun(LineWalk& walk, FoldedRun& run, bool fold) {
  for (ShownChar c; run.chars.size() < RunChars;) {
    if (!NextShown(walk, c)) return false;
    run.starts.push_back(run.text.size());
    run.text.append(c.bytes, c.size);
    if (fold) (walk.traits.utf8 ? UpperCaseUtf8 : UpperCaseBytes)(run.text.data() + run.starts.back(), c.size);
    run.chars.push_back(c);
  }
  return true;
}

// Of a run searched in vain, the characters a hit across its end may start with.
void KeepTail(FoldedRun& run, size_t count) {
  size_t drop = run.chars.size() - std::min(count, run.chars.size());
  size_t bytes = drop < run.starts.size() ? run.starts[drop] : run.text.size();
  run.text.erase(0, bytes);
  run.chars.erase(run.chars.begin(), run.chars.begin() + std::ptrdiff_t(drop));
  run.starts.erase(run.starts.begin(), run.starts.begin() + std::ptrdiff_t(drop));
  for (size_t& start : run.starts) start -= bytes;
}

// A hit's columns on the row, cut to the columns shown. The current hit
// sets FoundColumn and shows only when it starts where the page does or
// right of it.
void DrawHit(const FoldedRun& run, size_t at, size_t length, int row, bool current) {
  size_t first = size_t(std::lower_bound(run.starts.begin(), run.starts.end(), at) - run.starts.begin());
  if (first == run.starts.size()) return;
  const int64_t firstColumn = run.chars[first].column;
  if (current) State.FoundColumn = int(std::min<int64_t>(firstColumn, INT32_MAX));
  if (current && firstColumn < State.LeftColumn) return;
  int64_t lastColumn = firstColumn;
  for (size_t k = first; k < run.starts.size() && run.starts[k] < at + std::max<size_t>(length, 1); ++k) {
    lastColumn = std::max(lastColumn, run.chars[k].column + run.chars[k].width - 1);
  }
  const int64_t from = std::max<int64_t>(firstColumn - State.LeftColumn + 1, 1);
  const int64_t to = std::min<int64_t>(lastColumn - State.LeftColumn + 1, PageColumns());
  if (from > to) return;
  FillAttr(row, int(from), row, int(to), current ? State.FindAttr : State.MatchAttr, 0, true);
}

// Every occurrence of the text in the run, the first on the found line
// the current hit.
void DrawTextHits(const FoldedRun& run, const std::string& text, int row, bool& current) {
  for (size_t at = run.text.find(text); at != None; at = run.text.find(text, at + text.size())) {
    DrawHit(run, at, text.size(), row, current);
    current = false;
  }
}

// The line's shown text as far as the page shows it, matched as a whole.
void HighlightPattern(LineWalk& walk, int row, bool current) {
  const int64_t rightEdge = int64_t(State.LeftColumn) + PageColumns();
  FoldedRun run;
  bool more = true;
  while (more && (run.chars.empty() || run.chars.back().column < rightEdge)) {
    more = FillRun(walk, run, false);
    if (run.chars.size() >= RunChars) break;
  }
  PatternMatch m;
  for (size_t from = 0; from <= run.text.size() &&
                        MatchInLine(run.text.data(), run.text.size(), walk.traits.utf8, from, more, m);) {
    DrawHit(run, m.at, m.length, row, current);
    current = false;
    from = m.at + std::max<size_t>(m.length, 1);
  }
}

}  // namespace

// Hits are looked for in the text as shown (tabs expanded, overstrikes
// resolved), as the page shows it; past the page's right edge nothing of
// them could be seen.
void HighlightHits(LineSource& line, const LineTraits& traits, int row, bool foundLine) {
  if (foundLine) State.FoundColumn = 0;
  if (State.SearchText.empty()) return;
  LineWalk walk;
  StartWalk(walk, line, traits);
  if (State.PatternSearch) return HighlightPattern(walk, row, foundLine);
  SearchPatterns patterns = PatternsOf(State.SearchText, State.ExactCase);
  const std::string& pattern = traits.utf8 ? patterns.utf8 : patterns.pc;
  if (pattern.empty()) return;
  const int64_t rightEdge = int64_t(State.LeftColumn) + PageColumns();
  FoldedRun run;
  bool current = foundLine;
  for (bool more = true; more;) {
    more = FillRun(walk, run, !State.ExactCase);
    DrawTextHits(run, pattern, row, current);
    KeepTail(run, pattern.size() - 1);
    if ((run.chars.empty() ? walk.column : run.chars.front().column) >= rightEdge) return;
  }
}
