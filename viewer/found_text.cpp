#include "found_text.h"

#include <algorithm>
#include <vector>

#include "form_finder.h"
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

HitColumns ColumnsOfHit(LineSource& line, const LineTraits& traits, int64_t at, const SearchPatterns& patterns,
                        SearchStop* stop) {
  int64_t length = int64_t((traits.utf8 ? patterns.utf8 : patterns.pc).size());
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

void DrawHit(const FoldedRun& run, size_t at, size_t length, int row) {
  size_t first = size_t(std::lower_bound(run.starts.begin(), run.starts.end(), at) - run.starts.begin());
  if (first == run.starts.size()) return;
  State.FoundColumn = int(std::min<int64_t>(run.chars[first].column, INT32_MAX));
  if (State.FoundColumn < State.LeftColumn) return;
  int64_t lastColumn = State.FoundColumn;
  for (size_t k = first; k < run.starts.size() && run.starts[k] < at + length; ++k) {
    lastColumn = std::max(lastColumn, run.chars[k].column + run.chars[k].width - 1);
  }
  int from = State.FoundColumn - State.LeftColumn + 1;
  int to = int(std::min<int64_t>(lastColumn - State.LeftColumn + 1, PageColumns()));
  FillAttr(row, from, row, to, State.FindAttr, 0, true);
}

}  // namespace

// The hit is looked for in the text as shown (tabs expanded, overstrikes
// resolved), as the page shows it; past the page's right edge nothing of
// it could be seen.
void HighlightFound(LineSource& line, const LineTraits& traits, int row) {
  SearchPatterns patterns = PatternsOf(State.SearchText, State.ExactCase);
  const std::string& pattern = traits.utf8 ? patterns.utf8 : patterns.pc;
  State.FoundColumn = 0;
  if (pattern.empty()) return;
  const int64_t rightEdge = int64_t(State.LeftColumn) + PageColumns();
  LineWalk walk;
  StartWalk(walk, line, traits);
  FoldedRun run;
  for (bool more = true; more;) {
    more = FillRun(walk, run, !State.ExactCase);
    if (size_t at = run.text.find(pattern); at != None) {
      DrawHit(run, at, pattern.size(), row);
      return;
    }
    KeepTail(run, pattern.size() - 1);
    if ((run.chars.empty() ? walk.column : run.chars.front().column) >= rightEdge) return;
  }
}
