#include "search.h"

#include <algorithm>
#include <string_view>

#include "commands.h"
#include "file_io.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "program_layout.h"
#include "screen.h"
#include "startup.h"
#include "string_ops.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

constexpr uint8_t ForwardMark = 16, BackwardMark = 17;

// Document position of the first byte of line k's line end.
int32_t End(int k) { return State.LineEnd[size_t(k)] - State.TextBase; }

// Esc between pieces abandons the search; other keys are dropped.
bool Abandoned() {
  int ch = 0, scan = 0;
  for (CheckKey(ch, scan); ch != 0 || scan != 0; CheckKey(ch, scan)) {
    if (ch == KeyEsc) return true;
  }
  return false;
}

std::string ReadPiece(int32_t from, int32_t size) {
  std::string piece(size_t(size), '\0');
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, int64_t(State.TextBase) + from - 1, piece.data(), size, got)) {
    EndOnReadError(error);
  }
  piece.resize(size_t(got));
  if (!State.ExactCase) piece = UpperCase(std::move(piece));
  return piece;
}

char LineEndChar() { return State.EolFirst.empty() ? '\0' : State.EolFirst[0]; }

// The hit's position, or 0. Pieces are cut at line ends so no line is
// split; a piece with no line end in it (a line longer than a piece) is
// searched whole and the next one overlaps it by the text's length less
// one, so an occurrence across the cut is still seen and the search moves on.
int32_t SearchForward(const std::string& text, int32_t start) {
  const char eol = LineEndChar();
  int32_t remaining = std::min(End(State.LineCt) + State.EolLength - 1, State.TextLength) - start + 1;
  const int32_t overlap = int32_t(text.size()) - 1;
  while (remaining > 0) {
    if (Abandoned()) return -1;
    int32_t size = std::min(remaining, PieceSize);
    std::string piece = ReadPiece(start, size);
    if (int32_t(piece.size()) < size) remaining = size = int32_t(piece.size());
    int32_t keep = size, advance = size;
    if (size < remaining) {
      size_t cut = eol ? piece.rfind(eol) : std::string::npos;
      keep = cut == std::string::npos ? size : int32_t(cut);
      advance = cut == std::string::npos ? size - overlap : keep + 1;
    }
    size_t hit = std::string_view(piece).substr(0, size_t(keep)).find(text);
    if (hit != std::string_view::npos) return start + int32_t(hit);
    if (advance <= 0) return 0;
    start += advance;
    remaining -= advance;
  }
  return 0;
}

int32_t SearchBackward(const std::string& text, int32_t end) {
  const char eol = LineEndChar();
  const int32_t overlap = int32_t(text.size()) - 1;
  while (end >= 1) {
    if (Abandoned()) return -1;
    int32_t size = std::min(end, PieceSize), first = end - size + 1;
    std::string piece = ReadPiece(first, size);
    int32_t drop = 0, nextEnd = 0;
    if (first > 1) {
      size_t cut = eol ? piece.find(eol) : std::string::npos;
      drop = cut == std::string::npos ? 0 : int32_t(cut) + 1;
      nextEnd = cut == std::string::npos ? first + overlap - 1 : first + int32_t(cut) - 1;
    }
    size_t hit = std::string_view(piece).substr(size_t(drop)).rfind(text);
    if (hit != std::string_view::npos) return first + drop + int32_t(hit);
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

void NotFound(const std::string& text) {
  ConsoleBeep();
  SetRoleColors(StatRole);
  ConsoleLocate(2, 1);
  ClearToEndOfLine();
  ConsolePrint("String \"" + text + "\" not found");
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
  int32_t hit = forward ? SearchForward(text, start) : SearchBackward(text, -start);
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
  State.FoundColumn = hit - (End(State.FoundLine - 1) + State.EolLength) + 1;
  State.LeftColumn = std::max(1, int(text.size()) + State.FoundColumn - PageColumns());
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
  State.SearchText = exactCase ? answer : UpperCase(answer);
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
