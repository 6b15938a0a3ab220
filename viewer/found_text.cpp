#include "found_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "line_text.h"
#include "pair_scan.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "screen.h"
#include "string_ops.h"
#include "viewer_state.h"

namespace {

constexpr size_t None = std::string::npos;

// The first byte beyond ASCII from `at` on (size: none), eight at a time.
size_t SkipAscii(const char* text, size_t at, size_t size) {
  constexpr uint64_t HighBits = 0x8080808080808080ull;
  for (uint64_t word; at + 8 <= size; at += 8) {
    std::memcpy(&word, text + at, 8);
    if (word & HighBits) break;
  }
  while (at < size && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

// Text beyond ASCII, looked for line after line: UTF-8 repeats its lead
// bytes so often that skipping by the text's length beats finding its first
// byte.
struct Finder {
  size_t size;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> search;
};

Finder FinderOf(const std::string& pattern) { return {pattern.size(), {pattern.begin(), pattern.end()}}; }

// The first hit, or the last; npos for none or an empty text.
size_t FindWith(const Finder& finder, std::string_view text, bool last) {
  size_t found = None;
  for (auto from = text.begin(); finder.size > 0;) {
    auto hit = finder.search(from, text.end()).first;
    if (hit == text.end()) break;
    found = size_t(hit - text.begin());
    if (!last) break;
    from = hit + 1;
  }
  return found;
}

// ShownAsUtf8 for a line within a piece, without copying it: the search
// asks this of every line beyond ASCII.
bool Decoded(const char* line, size_t size) {
  if (Settings.Cp437) return false;
  auto bytes = reinterpret_cast<const unsigned char*>(line);
  bool beyondAscii = false;
  for (size_t at = SkipAscii(line, 0, size); at < size;) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    beyondAscii = true;
    size_t length = Utf8SequenceLength(bytes + at, size - at);
    if (length == 0) return false;
    at += length;
  }
  return beyondAscii;
}

// The code page 437 byte a typed character is searched as; -1 for none. A
// folded text holds capitals, and where the set lacks one (À, Ÿ) the small
// letter stands in, so the byte the user could have typed still matches.
int PcCode(char32_t c, bool exactCase) {
  if (c < 0x80) return int(c);
  int code = Cp437FromUnicode(c);
  return code >= 0 || exactCase ? code : Cp437FromUnicode(LowerLetter(c));
}

bool IsAscii(const std::string& text) { return SkipAscii(text.data(), 0, text.size()) == text.size(); }

// The line of text that holds offset at.
std::string_view LineAround(const char* text, size_t size, char eol, size_t at) {
  const std::string_view all(text, size);
  size_t start = eol && at > 0 ? all.rfind(eol, at - 1) : None;
  start = start == None ? 0 : start + 1;
  size_t end = eol ? std::min(all.find(eol, at), size) : size;
  return all.substr(start, end - start);
}

// An ASCII text looked for in the bytes as they are, by the bytes that fold
// to each of its own. The one fold that makes ASCII of other bytes is code
// page 850's ÿ, ª, º (98h, A6h, A7h) to Y, A, O, in lines shown byte by byte,
// so a hit through one of those needs a look at its line's kind.
struct AsciiFinder {
  std::vector<std::array<bool, 256>> folds;  // for each byte of the text
  PairScan scan;
};

AsciiFinder AsciiFinderOf(const std::string& pattern, bool fold) {
  AsciiFinder finder;
  uint8_t members[2][3];
  int counts[2] = {0, 0};
  for (size_t k = 0; k < pattern.size(); ++k) {
    auto& set = finder.folds.emplace_back();
    for (int b = 0; b < 256; ++b) {
      set[size_t(b)] = (fold ? UpperChar(static_cast<unsigned char>(b)) : b) == static_cast<unsigned char>(pattern[k]);
      if (set[size_t(b)] && k < 2 && counts[k] < 3) members[k][counts[k]++] = uint8_t(b);
    }
  }
  finder.scan = PairScanOf(members[0], counts[0], members[1], counts[1]);
  return finder;
}

bool AsciiHitAt(const AsciiFinder& finder, const char* text, size_t size, char eol, size_t at) {
  bool beyondAscii = false;
  for (size_t k = 0; k < finder.folds.size(); ++k) {
    auto byte = static_cast<unsigned char>(text[at + k]);
    if (!finder.folds[k][byte]) return false;
    beyondAscii = beyondAscii || byte >= 0x80;
  }
  if (!beyondAscii) return true;
  std::string_view line = LineAround(text, size, eol, at);
  return !Decoded(line.data(), line.size());
}

size_t FindAscii(const char* text, size_t size, char eol, const std::string& pattern, bool fold, bool last) {
  if (pattern.empty() || pattern.size() > size) return None;
  const AsciiFinder finder = AsciiFinderOf(pattern, fold);
  const size_t limit = size - pattern.size() + 1;
  size_t found = None;
  for (size_t at = NextPlace(finder.scan, text, 0, limit, size); at != None;
       at = NextPlace(finder.scan, text, at + 1, limit, size)) {
    if (!AsciiHitAt(finder, text, size, eol, at)) continue;
    found = at;
    if (!last) break;
  }
  return found;
}

// Text beyond ASCII: each line folded by its own rule, a copy at a time,
// and searched for its own form.
size_t FindLineByLine(const char* text, size_t size, char eol, const SearchPatterns& patterns, bool fold,
                      bool last) {
  const Finder utf8Finder = FinderOf(patterns.utf8), pcFinder = FinderOf(patterns.pc);
  std::string folded;
  size_t found = None;
  for (size_t start = 0; start < size;) {
    const void* end = eol ? std::memchr(text + start, eol, size - start) : nullptr;
    size_t length = end ? size_t(static_cast<const char*>(end) - (text + start)) : size - start;
    const char* line = text + start;
    bool utf8 = Decoded(line, length);
    if (fold) {
      folded.assign(line, length);
      (utf8 ? UpperCaseUtf8 : UpperCaseBytes)(folded.data(), length);
      line = folded.data();
    }
    size_t hit = FindWith(utf8 ? utf8Finder : pcFinder, {line, length}, last);
    if (hit != None) {
      found = start + hit;
      if (!last) return found;
    }
    start += length + 1;
  }
  return found;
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

// Text typed in ASCII is the same in both encodings, and a run of ASCII
// holds lines of one kind, where only an ASCII form can match: both are
// looked for in the whole run at once.
size_t FindInLines(const char* text, size_t size, char eol, const SearchPatterns& patterns, bool fold, bool last) {
  if (patterns.pc == patterns.utf8) return FindAscii(text, size, eol, patterns.pc, fold, last);
  if (SkipAscii(text, 0, size) == size) {
    return IsAscii(patterns.pc) ? FindAscii(text, size, eol, patterns.pc, fold, last) : None;
  }
  return FindLineByLine(text, size, eol, patterns, fold, last);
}

HitColumns ColumnsOfHit(const std::string& line, size_t at, const SearchPatterns& patterns) {
  LineLayout layout = LayOutLine(line);
  size_t length = (layout.utf8 ? patterns.utf8 : patterns.pc).size();
  return {ColumnOfOffset(layout, at), ColumnOfOffset(layout, at + length) - 1};
}

// The hit is looked for in the text as shown (tabs expanded, overstrikes
// resolved), as the page shows it.
void HighlightFound(const std::string& line, int row) {
  LineLayout layout = LayOutLine(line);
  SearchPatterns patterns = PatternsOf(State.SearchText, State.ExactCase);
  const std::string& pattern = layout.utf8 ? patterns.utf8 : patterns.pc;
  std::string shown;
  std::vector<size_t> starts;  // where each shown character starts in it
  for (const ShownChar& c : layout.chars) {
    starts.push_back(shown.size());
    shown += c.text;
  }
  if (!State.ExactCase) (layout.utf8 ? UpperCaseUtf8 : UpperCaseBytes)(shown.data(), shown.size());
  size_t at = pattern.empty() ? None : shown.find(pattern);
  size_t first = size_t(std::lower_bound(starts.begin(), starts.end(), at) - starts.begin());
  State.FoundColumn = at == None || first == starts.size() ? 0 : layout.chars[first].column;
  if (State.FoundColumn == 0 || State.FoundColumn < State.LeftColumn) return;
  int lastColumn = State.FoundColumn;
  for (size_t k = first; k < starts.size() && starts[k] < at + pattern.size(); ++k) {
    lastColumn = std::max(lastColumn, layout.chars[k].column + layout.chars[k].width - 1);
  }
  int from = State.FoundColumn - State.LeftColumn + 1, to = std::min(lastColumn - State.LeftColumn + 1, 80);
  FillAttr(row, from, row, to, State.FindAttr, 0, true);
}
