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
// Of a pattern's piece, the characters the next piece goes on from: a
// match that crosses the seam is found whole unless it is longer.
constexpr size_t PatternReach = 1024;

// The characters hits are looked for in: those taken from the walk
// already, then the walk's.
struct HitChars {
  LineWalk& walk;
  const std::vector<ShownChar>& taken;
  size_t next = 0;
};

// Which hit is the current one, and where hits show.
struct HitMarks {
  const LineOnRows& rows;
  bool firstIsCurrent;
  int64_t currentColumn;  // 0: known by being the first
};

bool FillRun(HitChars& from, FoldedRun& run, bool fold) {
  for (ShownChar c; run.chars.size() < RunChars;) {
    if (from.next < from.taken.size()) c = from.taken[from.next++];
    else if (!NextShown(from.walk, c)) return false;
    run.starts.push_back(run.text.size());
    run.text.append(c.bytes, c.size);
    if (fold) (from.walk.traits.utf8 ? UpperCaseUtf8 : UpperCaseBytes)(run.text.data() + run.starts.back(), c.size);
    run.chars.push_back(c);
  }
  return true;
}

// Drops all but the run's last count characters; gives the bytes dropped.
size_t KeepTail(FoldedRun& run, size_t count) {
  size_t drop = run.chars.size() - std::min(count, run.chars.size());
  size_t bytes = drop < run.starts.size() ? run.starts[drop] : run.text.size();
  run.text.erase(0, bytes);
  run.chars.erase(run.chars.begin(), run.chars.begin() + std::ptrdiff_t(drop));
  run.starts.erase(run.starts.begin(), run.starts.begin() + std::ptrdiff_t(drop));
  for (size_t& start : run.starts) start -= bytes;
  return bytes;
}

// A wrapped line's columns fall on several rows, each cut to the page.
void FillColumns(const LineOnRows& rows, int64_t first, int64_t last, uint8_t attr) {
  for (size_t k = 0; k < rows.starts.size(); ++k) {
    const int64_t start = rows.starts[k];
    const int64_t end = k + 1 < rows.starts.size() ? rows.starts[k + 1] : rows.end;
    const int64_t from = std::max(first, start) - start + 1;
    const int64_t to = std::min({last + 1, end, start + PageColumns()}) - start;
    if (from <= to) FillAttr(rows.first + int(k), int(from), rows.first + int(k), int(to), attr, 0, true);
  }
}

// A hit's columns on the rows. The current hit sets FoundColumn and shows
// only when it starts where the rows do or right of it.
void DrawHit(const FoldedRun& run, size_t at, size_t length, HitMarks& marks) {
  size_t first = size_t(std::lower_bound(run.starts.begin(), run.starts.end(), at) - run.starts.begin());
  if (first == run.starts.size()) return;
  const int64_t firstColumn = run.chars[first].column;
  const bool current = marks.firstIsCurrent || firstColumn == marks.currentColumn;
  marks.firstIsCurrent = false;
  if (current) State.FoundColumn = int(std::min<int64_t>(firstColumn, INT32_MAX));
  if (current && firstColumn < marks.rows.starts.front()) return;
  int64_t lastColumn = firstColumn;
  for (size_t k = first; k < run.starts.size() && run.starts[k] < at + std::max<size_t>(length, 1); ++k) {
    lastColumn = std::max(lastColumn, run.chars[k].column + run.chars[k].width - 1);
  }
  FillColumns(marks.rows, firstColumn, lastColumn, current ? State.FindAttr : State.MatchAttr);
}

// Every occurrence of the text in the run.
void DrawTextHits(const FoldedRun& run, const std::string& text, HitMarks& marks) {
  for (size_t at = run.text.find(text); at != None; at = run.text.find(text, at + text.size())) {
    DrawHit(run, at, text.size(), marks);
  }
}

bool PastRows(const FoldedRun& run, HitChars& from, const HitMarks& marks) {
  return (run.chars.empty() ? from.walk.column : run.chars.front().column) >= marks.rows.end;
}

void HighlightText(HitChars& from, const std::string& pattern, HitMarks& marks) {
  FoldedRun run;
  for (bool more = true; more;) {
    more = FillRun(from, run, !State.ExactCase);
    DrawTextHits(run, pattern, marks);
    KeepTail(run, pattern.size() - 1);
    if (PastRows(run, from, marks)) return;
  }
}

// Draws the matches that start from byte `resume` on and before `seam`;
// gives where the next would be looked for.
size_t DrawMatches(const FoldedRun& run, size_t resume, size_t seam, LinePiece piece, HitMarks& marks, bool utf8) {
  PatternMatch m;
  while (resume < seam && resume <= run.text.size() &&
         MatchInLine(run.text.data(), run.text.size(), utf8, resume, piece, m) && m.at < seam) {
    DrawHit(run, m.at, m.length, marks);
    resume = m.at + std::max<size_t>(m.length, 1);
  }
  return resume;
}

// Matched a piece at a time: in each, the matches that start before its
// last PatternReach characters (all of them in the line's last piece); the
// next piece goes on from there.
void HighlightPattern(HitChars& from, HitMarks& marks, LinePiece piece) {
  FoldedRun run;
  for (size_t resume = 0;;) {
    const bool more = FillRun(from, run, false);
    piece.atEnd = !more;
    const size_t seam = more ? run.starts[run.chars.size() - PatternReach] : run.text.size() + 1;
    resume = DrawMatches(run, resume, seam, piece, marks, from.walk.traits.utf8);
    if (!more) return;
    resume = std::max(resume, seam) - KeepTail(run, PatternReach);
    piece.atStart = false;
    if (PastRows(run, from, marks)) return;
  }
}

void Highlight(HitChars& from, HitMarks& marks, bool lineStart) {
  if (State.PatternSearch) return HighlightPattern(from, marks, LinePiece{lineStart, true});
  SearchPatterns patterns = PatternsOf(State.SearchText, State.ExactCase);
  const std::string& pattern = from.walk.traits.utf8 ? patterns.utf8 : patterns.pc;
  if (!pattern.empty()) HighlightText(from, pattern, marks);
}

}  // namespace

int64_t HitReach() {
  if (State.PatternSearch) return int64_t(PatternReach);
  SearchPatterns patterns = PatternsOf(State.SearchText, State.ExactCase);
  return int64_t(std::max(patterns.utf8.size(), patterns.pc.size()));
}

// Hits are looked for in the text as shown (tabs expanded, overstrikes
// resolved), as the page shows it; past the page's right edge nothing of
// them could be seen. Off the found line, a hit can only show if it starts
// within reach of the left column.
void HighlightHits(LineSource& line, const LineTraits& traits, int row, bool foundLine) {
  if (foundLine) State.FoundColumn = 0;
  if (State.SearchText.empty()) return;
  LineWalk walk;
  StartWalk(walk, line, traits);
  const int64_t start = walk.at;
  if (!foundLine) SkipPlain(walk, State.LeftColumn - HitReach(), line.length);
  const LineOnRows rows{row, {State.LeftColumn}, int64_t(State.LeftColumn) + PageColumns()};
  HitMarks marks{rows, foundLine, 0};
  const std::vector<ShownChar> none;
  HitChars from{walk, none};
  Highlight(from, marks, walk.at == start);
}

void HighlightRows(LineWalk& walk, const std::vector<ShownChar>& taken, bool lineStart, const LineOnRows& rows,
                   bool foundLine) {
  if (State.SearchText.empty()) return;
  HitMarks marks{rows, foundLine && lineStart && State.FoundColumn == 0, foundLine ? State.FoundColumn : 0};
  HitChars from{walk, taken};
  Highlight(from, marks, lineStart);
}
