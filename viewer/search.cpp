#include "search.h"

#include <algorithm>

#include "commands.h"
#include "file_io.h"
#include "found_text.h"
#include "keyboard_mouse.h"
#include "line_index.h"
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
std::string ReadText(int64_t from, int64_t size) {
  std::string text(size_t(size), '\0');
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, State.TextBase + from - 1, text.data(), int32_t(size), got)) {
    EndOnReadError(error);
  }
  text.resize(size_t(got));
  return text;
}

// The hit's position in a piece's part from `from` on, `size` bytes long.
int64_t HitIn(std::string& piece, int64_t from, int64_t size, const SearchPatterns& patterns, bool last) {
  size_t hit = FindInLines(piece.data() + from, size_t(size), LineEndChar(), patterns, !State.ExactCase, last);
  return hit == std::string::npos ? -1 : from + int64_t(hit);
}

// Bytes that an occurrence cut at a piece's edge may reach into the next.
int64_t Overlap(const SearchPatterns& patterns) {
  return int64_t(std::max(patterns.utf8.size(), patterns.pc.size())) - 1;
}

// The hit's position, or 0. Pieces are cut at line ends so no line is
// split; a piece with no line end in it (a line longer than a piece) is
// searched whole and the next one overlaps it by the text's length less
// one, so an occurrence across the cut is still seen and the search moves on.
int64_t SearchForward(const SearchPatterns& patterns, int64_t start) {
  const char eol = LineEndChar();
  // Past the lines found so far the document's bytes hold more.
  int64_t last = State.TextLength;
  if (AllLinesFound()) last = std::min(LineEnd(State.LineCt) + State.EolLength - 1, last);
  int64_t remaining = last - start + 1;
  const int64_t overlap = Overlap(patterns);
  while (remaining > 0) {
    if (Abandoned()) return -1;
    int64_t size = std::min<int64_t>(remaining, PieceSize);
    std::string piece = ReadText(start, size);
    if (int64_t(piece.size()) < size) remaining = size = int64_t(piece.size());
    int64_t keep = size, advance = size;
    if (size < remaining) {
      size_t cut = eol ? piece.rfind(eol) : std::string::npos;
      keep = cut == std::string::npos ? size : int64_t(cut);
      advance = cut == std::string::npos ? size - overlap : keep + 1;
    }
    if (int64_t hit = HitIn(piece, 0, keep, patterns, false); hit >= 0) return start + hit;
    if (advance <= 0) return 0;
    start += advance;
    remaining -= advance;
  }
  return 0;
}

int64_t SearchBackward(const SearchPatterns& patterns, int64_t end) {
  const char eol = LineEndChar();
  const int64_t overlap = Overlap(patterns);
  while (end >= 1) {
    if (Abandoned()) return -1;
    int64_t size = std::min<int64_t>(end, PieceSize), first = end - size + 1;
    std::string piece = ReadText(first, size);
    int64_t drop = 0, nextEnd = 0;
    if (first > 1) {
      size_t cut = eol ? piece.find(eol) : std::string::npos;
      drop = cut == std::string::npos ? 0 : int64_t(cut) + 1;
      nextEnd = cut == std::string::npos ? first + overlap - 1 : first + int64_t(cut) - 1;
    }
    int64_t hit = HitIn(piece, drop, int64_t(piece.size()) - drop, patterns, true);
    if (hit >= 0) return first + hit;
    if (nextEnd >= end) return 0;
    end = nextEnd;
  }
  return 0;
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
void PlaceHit(int64_t hit, const SearchPatterns& patterns) {
  int64_t start = LineEnd(State.FoundLine - 1) + State.EolLength;
  int64_t length = std::min<int64_t>(LineEnd(State.FoundLine) - start, MaxLineRead);
  HitColumns columns = ColumnsOfHit(ReadText(start, length), size_t(hit - start), patterns);
  State.FoundColumn = columns.first;
  State.LeftColumn = std::max(1, columns.last - PageColumns() + 1);
}

void ShowDirection(bool forward) {
  PutText(std::string(1, char(forward ? ForwardMark : BackwardMark)), State.PageStep + 5, PageColumns(),
          uint8_t(State.StatAttr + 128), 0, true);
}

}  // namespace

void FindText(const std::string& text, int64_t start) {
  if (text.empty()) {
    ConsoleBeep();
    return;
  }
  bool forward = start >= 0;
  ShowDirection(forward);
  SearchPatterns patterns = PatternsOf(text, State.ExactCase);
  int64_t hit = forward ? SearchForward(patterns, start) : SearchBackward(patterns, -start);
  if (hit < 0) {
    ConsoleBeep();  // abandoned with Esc
    return;
  }
  if (hit == 0) {
    NotFound(text);
    return;
  }
  State.FoundLine = LineOfPosition(hit);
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

void SearchAgainForward() { FindText(State.SearchText, LineEnd(State.FoundLine)); }

void SearchAgainBackward() {
  if (State.FoundLine > 1) {
    FindText(State.SearchText, -LineEnd(State.FoundLine - 1));
  } else if (State.SearchText.empty()) {
    ConsoleBeep();
  } else {
    ShowDirection(false);
    NotFound(State.SearchText);
  }
}
