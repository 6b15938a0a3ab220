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
size_t FindInLines(const char* text, size_t size, char eol, const SearchPatterns& patterns, bool fold, bool last) {
  if (patterns.pc == patterns.utf8) return FindForm(text, size, eol, patterns.pc, FormLines::Any, fold, last);
  if (SkipAscii(text, 0, size) == size) {
    bool ascii = SkipAscii(patterns.pc.data(), 0, patterns.pc.size()) == patterns.pc.size();
    return ascii ? FindForm(text, size, eol, patterns.pc, FormLines::Pc, fold, last) : None;
  }
  size_t utf8 = FindForm(text, size, eol, patterns.utf8, FormLines::Utf8, fold, last);
  size_t pc = FindForm(text, size, eol, patterns.pc, FormLines::Pc, fold, last);
  return utf8 == None || pc == None || !last ? std::min(utf8, pc) : std::max(utf8, pc);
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
