#include "search.h"

#include <algorithm>
#include <cstring>

#include "ShowPage.h"
#include "commands.h"
#include "document_line.h"
#include "file_io.h"
#include "found_text.h"
#include "held_text.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "pattern.h"
#include "pager_input.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "program_layout.h"
#include "prompt_history.h"
#include "screen.h"
#include "startup.h"
#include "string_ops.h"
#include "text_columns.h"
#include "viewer_state.h"
#include "visible_page.h"
#include "wrapped_page.h"

namespace {

constexpr uint8_t ForwardMark = 16, BackwardMark = 17;

size_t HitLength = 0;  // bytes of the last pattern match

char LineEndChar() { return State.EolFirst.empty() ? '\0' : State.EolFirst[0]; }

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
  const char* text = HeldBytes(held) + from;
  size_t hit = State.PatternSearch
                   ? FindPatternInLines(text, size, LineEndChar(), last, &stop, HitLength)
                   : FindInLines(text, size, LineEndChar(), patterns, !State.ExactCase, last, &stop);
  if (stop.stopped) return -1;
  return hit == std::string::npos ? 0 : held.first + int64_t(from + hit);
}

// Bytes that an occurrence cut at a piece's edge may reach into the next; a
// pattern's match in a line this long is looked for within such a stretch.
constexpr size_t PatternOverlap = 4096;
size_t Overlap(const SearchPatterns& patterns) {
  if (State.PatternSearch) return PatternOverlap;
  return std::max(patterns.utf8.size(), patterns.pc.size()) - 1;
}

// The text ends at a line end: nothing after it is a line of its own.
size_t WithoutEndingEol(const HeldText& held, size_t from, size_t size) {
  const size_t n = size_t(State.EolLength);
  const char* text = HeldBytes(held) + from;
  if (n && size >= n && std::memcmp(text + size - n, State.EOL.data(), n) == 0) return size - n;
  if (size >= 1 && text[size - 1] == LineEndChar()) return size - 1;
  return size;
}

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
    if (last) keep = WithoutEndingEol(held, 0, keep);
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
  bool first = true;  // the first lines seen end where the search starts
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
    size_t size = HeldSize(held) - from;
    if (first) size = WithoutEndingEol(held, from, size);
    first = false;
    if (int64_t hit = HitIn(held, from, size, patterns, true, stop); hit != 0) return hit;
    KeepFirst(held, cut ? from - 1 : std::min(Overlap(patterns), HeldSize(held)));
  }
  return 0;
}

// The report stays on the status row until the next key.
void NotFound(const std::string& text) {
  ConsoleBeep();
  State.StatusNotice = std::string(State.PatternSearch ? "Pattern" : "String") + " \"" + text + "\" not found";
  ShowStatus(State.TopLine);
}

// Where the hit shows: the page's left column moves just far enough that
// the hit's last column is seen. Walking a long line to the hit may take a
// while, so Esc may still abandon the search there.
bool PlaceHit(int64_t hit, const SearchPatterns& patterns, SearchStop& stop) {
  const int found = LineOfPosition(hit);
  DocumentLine line;
  OpenDocumentLine(line, found, nullptr);
  int64_t at = hit - (LineEnd(found - 1) + State.EolLength);
  int64_t length = State.PatternSearch ? int64_t(HitLength) : int64_t(HitBytes(patterns, line.traits));
  HitColumns columns = ColumnsOfHit(line.source, line.traits, at, length, &stop);
  if (stop.stopped) return false;
  State.FoundLine = found;
  State.SearchHit = true;
  State.TopLine = std::max(1, found - LinesAboveHit());
  State.FoundColumn = int(std::min<int64_t>(columns.first, INT32_MAX));
  State.LeftColumn = int(std::clamp<int64_t>(columns.last - PageColumns() + 1, 1, INT32_MAX));
  if (State.Wrap != LineWrap::Chopped) PlaceHitRow(found, columns.first);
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
  std::string unused;
  if (State.PatternSearch && !UsePattern(text, State.ExactCase, unused)) return ConsoleBeep();
  SearchStop stop{EscPressed};
  int64_t hit = forward ? SearchForward(patterns, start, stop) : SearchBackward(patterns, -start, stop);
  if (hit == 0) {
    NotFound(text);
  } else if (hit < 0 || !PlaceHit(hit, patterns, stop)) {
    ConsoleBeep();  // abandoned with Esc
  }
}

namespace {

std::string SearchLabel(bool backward) {
  return std::string(backward ? "Search back for what " : "Search for what ") +
         (State.PatternPrompt ? "pattern? " : "character string? ");
}

bool PromptBackward = false;

// Ctrl-R turns the prompt from text to pattern and back.
bool SearchPromptKey(int key, std::string& label) {
  if (key != KeyCtrlR) return false;
  State.PatternPrompt = !State.PatternPrompt;
  label = SearchLabel(PromptBackward);
  return true;
}

// The page's last line: a backward search looks at what is shown and above.
int64_t BackwardFromPage() {
  int last = int(std::min<int64_t>(int64_t(State.TopLine) + PageLines() - 1, State.LineCt));
  return last >= 1 ? -(LineEnd(last)) : 0;
}

}  // namespace

// A pattern that does not compile changes nothing but the status row.
void NewSearch(bool exactCase, bool backward) {
  SetRoleColors(StatRole);
  ConsoleLocate(2, 1);
  ClearToEndOfLine();
  PromptBackward = backward;
  LineInput input{SearchLabel(backward), &PromptHistory(PromptKind::Search), SearchPromptKey};
  std::string answer = ConsoleInputLine(input);
  if (NoAnswer(answer)) return;
  RememberAnswer(PromptKind::Search, answer);
  if (std::string message; State.PatternPrompt && !UsePattern(answer, exactCase, message)) {
    ConsoleBeep();
    State.StatusNotice = message;
    ShowStatus(State.TopLine);
    return;
  }
  State.FoundLine = 1;
  State.SearchHit = false;
  State.ExactCase = exactCase;
  State.PatternSearch = State.PatternPrompt;
  State.SearchText = exactCase || State.PatternSearch ? answer : UpperCaseText(answer);
  int64_t start = backward ? BackwardFromPage() : 1;
  if (start == 0) return NotFound(State.SearchText);
  FindText(State.SearchText, start);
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
