#include "search.h"

#include <algorithm>

#include "commands.h"
#include "file_io.h"
#include "found_text.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "program_layout.h"
#include "screen.h"
#include "startup.h"
#include "string_ops.h"
#include "text_columns.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

constexpr uint8_t ForwardMark = 16, BackwardMark = 17;
constexpr int32_t MaxLineRead = 1 << 20;  // of a hit's line, to place it

// Document position of the first byte of line k's line end.
int32_t End(int k) { return State.LineEnd[size_t(k)] - State.TextBase; }

char LineEndChar() { return State.EolFirst.empty() ? '\0' : State.EolFirst[0]; }

// Esc between pieces abandons the search; other keys are dropped.
bool Abandoned() {
  int ch = 0, scan = 0;
  for (CheckKey(ch, scan); ch != 0 || scan != 0; CheckKey(ch, scan)) {
    if (ch == KeyEsc) return true;
  }
  return false;
}

// The document's bytes from position from on; fewer at its end.
std::string ReadText(int32_t from, int32_t size) {
  std::string text(size_t(size), '\0');
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, int64_t(State.TextBase) + from - 1, text.data(), size, got)) {
    EndOnReadError(error);
  }
  text.resize(size_t(got));
  return text;
}

// The hit's position in a piece's part from `from` on, `size` bytes long.
int32_t HitIn(std::string& piece, int32_t from, int32_t size, const SearchPatterns& patterns, bool last) {
  size_t hit = FindInLines(piece.data() + from, size_t(size), LineEndChar(), patterns, !State.ExactCase, last);
  return hit == std::string::npos ? -1 : from + int32_t(hit);
}

// Bytes that an occurrence cut at a piece's edge may reach into the next.
int32_t Overlap(const SearchPatterns& patterns) {
  return int32_t(std::max(patterns.utf8.size(), patterns.pc.size())) - 1;
}

// The hit's position, or 0. Pieces are cut at line ends so no line is
// split; a piece with no line end in it (a line longer than a piece) is
// searched whole and the next one overlaps it by the text's length less
// one, so an occurrence across the cut is still seen and the search moves on.
int32_t SearchForward(const SearchPatterns& patterns, int32_t start) {
  const char eol = LineEndChar();
  int32_t remaining = std::min(End(State.LineCt) + State.EolLength - 1, State.TextLength) - start + 1;
  const int32_t overlap = Overlap(patterns);
  while (remaining > 0) {
    if (Abandoned()) return -1;
    int32_t size = std::min(remaining, PieceSize);
    std::string piece = ReadText(start, size);
    if (int32_t(piece.size()) < size) remaining = size = int32_t(piece.size());
    int32_t keep = size, advance = size;
    if (size < remaining) {
      size_t cut = eol ? piece.rfind(eol) : std::string::npos;
      keep = cut == std::string::npos ? size : int32_t(cut);
      advance = cut == std::string::npos ? size - overlap : keep + 1;
    }
    if (int32_t hit = HitIn(piece, 0, keep, patterns, false); hit >= 0) return start + hit;
    if (advance <= 0) return 0;
    start += advance;
    remaining -= advance;
  }
  return 0;
}

int32_t SearchBackward(const SearchPatterns& patterns, int32_t end) {
  const char eol = LineEndChar();
  const int32_t overlap = Overlap(patterns);
  while (end >= 1) {
    if (Abandoned()) return -1;
    int32_t size = std::min(end, PieceSize), first = end - size + 1;
    std::string piece = ReadText(first, size);
    int32_t drop = 0, nextEnd = 0;
    if (first > 1) {
      size_t cut = eol ? piece.find(eol) : std::string::npos;
      drop = cut == std::string::npos ? 0 : int32_t(cut) + 1;
      nextEnd = cut == std::string::npos ? first + overlap - 1 : first + int32_t(cut) - 1;
    }
    int32_t hit = HitIn(piece, drop, int32_t(piece.size()) - drop, patterns, true);
    if (hit >= 0) return first + hit;
    if (nextEnd >= end) return 0;
    end = nextEnd;
  }
  return 0;
}

// The line whose text holds the position: the smallest k with End(k) >= hit.
int LineOf(int32_t hit, int low, int high) {
  while (low < high) {
    int mid = low + (high - low) / 2;
    if (End(mid) >= hit) high = mid;
    else low = mid + 1;
  }
  return low;
}

// UTF-8 text is drawn as its characters; PC text prints as before.
void NotFound(const std::string& text) {
  ConsoleBeep();
  SetRoleColors(StatRole);
  ConsoleLocate(2, 1);
  ClearToEndOfLine();
  ConsolePrint("String \"");
  ConsolePrintText(text);
  ConsolePrint("\" not found");
}

// Where the hit shows: the page's left column moves just far enough that
// the hit's last column is seen.
void PlaceHit(int32_t hit, const SearchPatterns& patterns) {
  int32_t start = End(State.FoundLine - 1) + State.EolLength;
  int32_t length = std::min(End(State.FoundLine) - start, MaxLineRead);
  HitColumns columns = ColumnsOfHit(ReadText(start, length), size_t(hit - start), patterns);
  State.FoundColumn = columns.first;
  State.LeftColumn = std::max(1, columns.last - PageColumns() + 1);
}

void ShowDirection(bool forward) {
  PutText(std::string(1, char(forward ? ForwardMark : BackwardMark)), State.PageStep + 5, PageColumns(),
          uint8_t(State.StatAttr + 128), 0, true);
}

}  // namespace

void FindText(const std::string& text, int32_t start) {
  if (text.empty()) {
    ConsoleBeep();
    return;
  }
  bool forward = start >= 0;
  ShowDirection(forward);
  SearchPatterns patterns = PatternsOf(text, State.ExactCase);
  int32_t hit = forward ? SearchForward(patterns, start) : SearchBackward(patterns, -start);
  if (hit < 0) {
    ConsoleBeep();  // abandoned with Esc
    return;
  }
  if (hit == 0) {
    NotFound(text);
    return;
  }
  State.FoundLine = forward ? LineOf(hit, std::max(1, State.FoundLine), State.LineCt)
                            : LineOf(hit, 1, std::max(1, State.FoundLine));
  State.SearchHit = true;
  State.TopLine = std::max(1, State.FoundLine - LinesAboveHit());
  PlaceHit(hit, patterns);
}

void NewSearch(bool exactCase) {
  SetRoleColors(StatRole);
  ConsoleLocate(2, 1);
  ClearToEndOfLine();
  ConsolePrint("Search for what character string? ");
  std::string answer = ConsoleInputLine();
  if (NoAnswer(answer)) return;
  State.FoundLine = 1;
  State.SearchHit = false;
  State.ExactCase = exactCase;
  State.SearchText = exactCase ? answer : UpperCaseText(answer);
  FindText(State.SearchText, 1);
}

void SearchAgainForward() { FindText(State.SearchText, End(State.FoundLine)); }

void SearchAgainBackward() {
  if (State.FoundLine > 1) {
    FindText(State.SearchText, -End(State.FoundLine - 1));
  } else if (State.SearchText.empty()) {
    ConsoleBeep();
  } else {
    ShowDirection(false);
    NotFound(State.SearchText);
  }
}
