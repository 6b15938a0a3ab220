#include "found_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "line_text.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "screen.h"
#include "string_ops.h"
#include "viewer_state.h"

namespace {

constexpr size_t None = std::string::npos;

bool Ascii(const char* text, size_t size) {
  unsigned char any = 0;
  for (size_t i = 0; i < size; ++i) any |= static_cast<unsigned char>(text[i]);
  return any < 0x80;
}

// The code page 437 byte a typed character is searched as; -1 for none. A
// folded text holds capitals, and where the set lacks one (À, Ÿ) the small
// letter stands in, so the byte the user could have typed still matches.
int PcCode(char32_t c, bool exactCase) {
  if (c < 0x80) return int(c);
  int code = Cp437FromUnicode(c);
  return code >= 0 || exactCase ? code : Cp437FromUnicode(LowerLetter(c));
}

size_t Find(std::string_view text, const std::string& pattern, bool last) {
  if (pattern.empty()) return None;
  return last ? text.rfind(pattern) : text.find(pattern);
}

bool Decoded(const char* line, size_t size) {
  static std::string copy;  // reused: the search calls this for every line beyond ASCII
  return !Ascii(line, size) && ShownAsUtf8(copy.assign(line, size));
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

// A pure-ASCII run is one kind of line throughout and needs no look at its
// lines. Otherwise each line is folded by its own rule; when the text is the
// same in both encodings (ASCII typed) one scan of the whole run follows,
// else each line is searched for its own form.
size_t FindInLines(char* text, size_t size, char eol, const SearchPatterns& patterns, bool fold, bool last) {
  const std::string_view all(text, size);
  if (Ascii(text, size)) {
    if (fold) UpperCaseBytes(text, size);
    return Find(all, patterns.pc, last);
  }
  const bool samePattern = patterns.pc == patterns.utf8;
  if (samePattern && !fold) return Find(all, patterns.pc, last);
  size_t found = None;
  for (size_t start = 0; start < size;) {
    const void* end = eol ? std::memchr(text + start, eol, size - start) : nullptr;
    size_t length = end ? size_t(static_cast<const char*>(end) - (text + start)) : size - start;
    char* line = text + start;
    bool utf8 = Decoded(line, length);
    if (fold) (utf8 ? UpperCaseUtf8 : UpperCaseBytes)(line, length);
    size_t hit = samePattern ? None : Find({line, length}, utf8 ? patterns.utf8 : patterns.pc, last);
    if (hit != None) {
      found = start + hit;
      if (!last) return found;
    }
    start += length + 1;
  }
  return samePattern ? Find(all, patterns.pc, last) : found;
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
  size_t at = Find(shown, pattern, false);
  size_t first = size_t(std::lower_bound(starts.begin(), starts.end(), at) - starts.begin());
  State.FoundColumn = at == None || first == starts.size() ? 0 : layout.chars[first].column;
  if (State.FoundColumn == 0 || State.FoundColumn < State.LeftColumn) return;
  std::string hit;
  for (size_t k = first; k < starts.size() && starts[k] < at + pattern.size(); ++k) hit += layout.chars[k].text;
  int col = State.FoundColumn - State.LeftColumn + 1;
  if (layout.utf8) PutUtf8(hit, row, col, State.FindAttr);
  else PutText(hit.substr(0, size_t(81 - col)), row, col, State.FindAttr, 0, true);
}
