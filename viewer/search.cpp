#include "search.h"

#include <algorithm>
#include <cstring>

#include "commands.h"
#include "document_line.h"
#include "file_io.h"
#include "found_text.h"
#include "held_text.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "pager_input.h"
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

char LineEndChar() { return State.EolFirst.empty() ? '\0' : State.EolFirst[0]; }

// Esc abandons the search; other keys are dropped.
bool EscPressed() {
  int ch = 0, scan = 0;
  for (CheckKey(ch, scan); ch != 0 || scan != 0; CheckKey(ch, scan)) {
    if (ch == KeyEsc) return true;
  }
  return false;
}

// The document's bytes from position from on, into `to`; fewer at its end.
int32_t ReadInto(char* to, int64_t from, int32_t size) {
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, State.TextBase + from - 1, to, size, got)) {
    EndOnReadError(error);
  }
  return got;
}

// The position of the hit in `size` held bytes from offset `from` on, 0
// for none, -1 when abandoned.
int64_t HitIn(const HeldText& held, size_t from, size_t size, const SearchPatterns& patterns, bool last,
              SearchStop& stop) {
  size_t hit = FindInLines(HeldBytes(held) + from, size, LineEndChar(), patterns, !State.ExactCase, last, &stop);
  if (stop.stopped) return -1;
  return hit == std::string::npos ? 0 : held.first + int64_t(from + hit);
}

// Bytes that an occurrence cut at a piece's edge may reach into the next.
size_t Overlap(const SearchPatterns& patterns) { return std::max(patterns.utf8.size(), patterns.pc.size()) - 1; }

// A line is held until it is whole, so that it matches by its own kind; one
// longer than this is searched in parts that overlap by the text's length
// less one, so an occurrence across a cut is still seen.
constexpr size_t LongestHeldLine = size_t(64) << 20;

// The last position a forward search may read, once the byte at `next` is
// there: past the lines found so far the document's bytes hold more, and a
// pager's input may bring more yet. -1 when Esc abandoned the wait.
int64_t ForwardEnd(int64_t next) {
  if (!AwaitText(next)) return -1;
  int64_t end = State.TextLength;
  if (AllLinesFound()) end = std::min(LineEnd(State.LineCt) + State.EolLength - 1, end);
  return end;
}

// The hit's position, 0 for none, -1 when abandoned. Each piece is read
// once: its whole lines are searched and the start of the line it cuts is
// held for the next.
int64_t SearchForward(const SearchPatterns& patterns, int64_t start, SearchStop& stop) {
  const char eol = LineEndChar();
  HeldText held;
  held.first = start;
  // Input that ends with part of a line held takes one more turn, reading
  // nothing, to search it.
  int64_t end = ForwardEnd(start);
  for (int64_t next = start; next <= end || (next == end + 1 && HeldSize(held) > 0); end = ForwardEnd(next)) {
    if (LookForStop(&stop)) return -1;
    int32_t want = int32_t(std::min<int64_t>(end - next + 1, StreamPieceSize));
    char* piece = RoomAfter(held, size_t(want));
    int32_t got = ReadInto(piece, next, want);
    KeepFirst(held, HeldSize(held) - size_t(want - got));
    next += got;
    bool last = got < want || (next > end && !TextArriving());
    const void* cut = last || !eol ? nullptr : memrchr(piece, eol, size_t(got));
    if (!last && !cut && HeldSize(held) < LongestHeldLine) continue;
    size_t keep = cut ? size_t(static_cast<const char*>(cut) - HeldBytes(held)) : HeldSize(held);
    if (int64_t hit = HitIn(held, 0, keep, patterns, false, stop); hit != 0) return hit;
    if (last) break;
    KeepLast(held, cut ? HeldSize(held) - keep - 1 : std::min(Overlap(patterns), keep));
  }
  return end < 0 ? -1 : 0;
}

int64_t SearchBackward(const SearchPatterns& patterns, int64_t end, SearchStop& stop) {
  const char eol = LineEndChar();
  HeldText held;
  held.first = end + 1;
  while (held.first > 1) {
    if (LookForStop(&stop)) return -1;
    int32_t want = int32_t(std::min<int64_t>(held.first - 1, StreamPieceSize));
    char* piece = RoomBefore(held, size_t(want));
    int32_t got = ReadInto(piece, held.first, want);
    std::memset(piece + got, ' ', size_t(want - got));  // only a document cut short by damage
    bool atStart = held.first == 1;
    const void* cut = atStart || !eol ? nullptr : std::memchr(piece, eol, size_t(want));
    if (!atStart && !cut && HeldSize(held) < LongestHeldLine) continue;
    size_t from = cut ? size_t(static_cast<const char*>(cut) - HeldBytes(held)) + 1 : 0;
    if (int64_t hit = HitIn(held, from, HeldSize(held) - from, patterns, true, stop); hit != 0) return hit;
    KeepFirst(held, cut ? from - 1 : std::min(Overlap(patterns), HeldSize(held)));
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
// the hit's last column is seen. Walking a long line to the hit may take a
// while, so Esc may still abandon the search there.
bool PlaceHit(int64_t hit, const SearchPatterns& patterns, SearchStop& stop) {
  const int found = LineOfPosition(hit);
  DocumentLine line;
  OpenDocumentLine(line, found, nullptr);
  int64_t at = hit - (LineEnd(found - 1) + State.EolLength);
  HitColumns columns = ColumnsOfHit(line.source, line.traits, at, patterns, &stop);
  if (stop.stopped) return false;
  State.FoundLine = found;
  State.SearchHit = true;
  State.TopLine = std::max(1, found - LinesAboveHit());
  State.FoundColumn = int(std::min<int64_t>(columns.first, INT32_MAX));
  State.LeftColumn = int(std::clamp<int64_t>(columns.last - PageColumns() + 1, 1, INT32_MAX));
  return true;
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
  SearchStop stop{EscPressed};
  int64_t hit = forward ? SearchForward(patterns, start, stop) : SearchBackward(patterns, -start, stop);
  if (hit == 0) {
    NotFound(text);
  } else if (hit < 0 || !PlaceHit(hit, patterns, stop)) {
    ConsoleBeep();  // abandoned with Esc
  }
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

// A document too short for a line has no hit line to go on from: the
// search starts past its end and finds nothing.
void SearchAgainForward() {
  FindText(State.SearchText, State.FoundLine <= State.LineCt ? LineEnd(State.FoundLine) : State.TextLength + 1);
}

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
