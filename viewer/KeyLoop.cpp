#include "KeyLoop.h"

#include <algorithm>
#include <cmath>

#include "GetKey.h"
#include "verify_document.h"
#include "ShowPage.h"
#include "commands.h"
#include "key_bar.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "notice.h"
#include "page_shape.h"
#include "place_report.h"
#include "pager_input.h"
#include "platform/console.h"
#include "platform/dos_system.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "reading_place.h"
#include "prompt_history.h"
#include "screen.h"
#include "string_ops.h"
#include "viewer_state.h"
#include "visible_page.h"
#include "wrapped_page.h"

namespace {

constexpr double RepeatSeconds = 0.15;

void Redraw() { ShowPage(State.TopLine); }

// Beyond any line of a 2 GiB document, yet exact and far from overflow.
constexpr double FarthestCount = 1e12;

// The numeric value of an answer, rounded; text that is no number gives 0.
int64_t NumberOf(const std::string& answer) {
  return std::llround(std::clamp(ValueOf(answer), -FarthestCount, FarthestCount));
}

void GoToLine(int code) {
  SetRoleColors(StatRole);
  ConsoleLocate(2, 1);
  ClearToEndOfLine();
  bool relative = code == '+' || code == '-';
  LineInput input{relative ? "Number of lines? " : "Goto which line? ", &PromptHistory(PromptKind::GoTo)};
  std::string answer = ConsoleInputLine(input);
  if (!NoAnswer(answer)) {
    RememberAnswer(PromptKind::GoTo, answer);
    int64_t n = NumberOf(answer);
    if (relative) n = State.TopLine + (code == '+' ? n : -n);
    FindLinesTo(n);
    // A count past either end stops at the first or last line.
    if (relative) n = std::max<int64_t>(1, std::min<int64_t>(n, State.LineCt));
    if (n >= 1 && n <= State.LineCt) {
      State.TopLine = int(n);
      State.TopRow = 0;
    }
  }
  Redraw();
}

void CommandInterpreter() {
  if (State.Secure) {
    ReportNotice("The shell is off in secure mode");
    Redraw();
    return;
  }
  if (!State.DosAllowed) {
    ConsoleBeep();
    return;
  }
  ConsoleLocate(State.PageStep + 5, 1);
  ConsolePrintLine("Type EXIT to return to VIRD");
  KeepReadingPlace();
  RunCommandInterpreter();
  Redraw();
}

void SwitchScreenHeight() {
  NextPageShape();
  Redraw();
}

void MemoryReport() {
  long long heapFree = 0, available = 0, stackFree = 0;
  HostMemoryFigures(heapFree, available, stackFree);
  ConsoleClear();
  ConsolePrintLine("FRE(A)  (temp strings) = " + ConsoleNumber(heapFree));
  ConsolePrintLine("FRE(-1) (far memory)   = " + ConsoleNumber(available));
  ConsolePrintLine("FRE(-2) (stack space)  = " + ConsoleNumber(stackFree));
  ConsolePrint("Press a key to return to document");
  GetKey(0);
  Redraw();
}

void Move(int& value, int to) {
  value = to;
  Redraw();
}

// Down by `lines`, only while the top stays on a line; up stops at line 1.
void Forward(int lines) {
  int& top = State.TopLine;
  FindLinesTo(int64_t(top) + lines);
  if (State.LineCt - lines >= top) Move(top, top + lines);
}

void Back(int lines) { Move(State.TopLine, lines >= State.TopLine ? 1 : State.TopLine - lines); }

// Movement keys; false when the code is not one. Pages and the right edge
// are the ones the terminal shows.
bool Navigate(int code) {
  if (State.Wrap != LineWrap::Chopped) return MoveByRows(code);
  const int s = PageMove();
  int& top = State.TopLine;
  int& left = State.LeftColumn;
  const int widest = WidestLeftColumn();
  switch (code) {
    case KeyUp: if (top != 1) Move(top, top - 1); return true;
    case KeyDown: if (State.LineCt > top) Move(top, top + 1); return true;
    case KeyPgUp: Back(s); return true;
    case KeyPgDn: Forward(s); return true;
    case 'u': case KeyCtrlU: Back(HalfPageMove()); return true;
    case 'd': case KeyCtrlD: Forward(HalfPageMove()); return true;
    case KeyHome: Move(top, 1); return true;
    case KeyEnd: FindAllLines(); Move(top, LastPageTop()); return true;
    case KeyLeft: if (left != 1) Move(left, left - 1); return true;
    case KeyRight: if (left < widest) Move(left, left + 1); return true;
    case KeyTab: Move(left, int(std::min<int64_t>(left + int64_t(8), widest))); return true;
    case KeyShiftTab: Move(left, left < 9 ? 1 : left - 8); return true;
    case KeyCtrlLeft: Move(left, 1); return true;
    case KeyCtrlRight: Move(left, widest); return true;
    default: return false;
  }
}

// Hand-overs to the other commands, each followed by a redraw.
bool HandOver(int code) {
  switch (code) {
    case '/': NewSearch(true); break;
    case 'F': case '\\': case 'f': NewSearch(false); break;
    case '?': NewSearch(true, true); break;
    case KeyF3: SearchAgainForward(); break;
    case KeyF9: SearchAgainBackward(); break;
    case KeyAltM: MarkTopLine(); break;
    case KeyAltB: MarkBottomLine(); break;
    case KeyAltU: UnmarkAll(); break;
    case KeyAltC: case KeyAltD: CopyPrint(CopyPrintMode::Copy); break;
    case KeyAltP: CopyPrint(CopyPrintMode::Print); break;
    case KeyF1: ShowHelp(); break;
    case KeyCtrlF: case KeyCtrlP: PageEject(); break;
    default: return false;
  }
  Redraw();
  return true;
}

// The keys of the common pagers, where the design leaves them free.
struct PagerKey {
  int key, code;
};

constexpr PagerKey PagerKeys[] = {
    {'q', KeyEsc}, {'Q', KeyEsc}, {' ', KeyPgDn}, {'b', KeyPgUp},
    {'j', KeyDown}, {'k', KeyUp}, {'n', KeyF3},   {'N', KeyF9},
    {'<', KeyHome}, {'>', KeyEnd}, {KeyCtrlB, KeyPgUp}, {'h', KeyF1},
};

int WithPagerKeys(int code) {
  for (const auto& alias : PagerKeys) {
    if (alias.key == code) return alias.code;
  }
  return code;
}

// A report left on the status row goes at the next key.
void ClearStatusNotice() {
  if (State.StatusNotice.empty()) return;
  State.StatusNotice.clear();
  ShowStatus(State.TopLine);
}

double Seconds() { return double(NowMs()) / 1000.0; }

int MouseCommand(double& mark) {
  int left = 0, right = 0;
  MousePresses(left, right);
  if (left == 0 && right == 0 && Seconds() - mark > RepeatSeconds) {
    bool heldLeft = false, heldRight = false;
    MouseHeld(heldLeft, heldRight);
    left = heldLeft ? -1 : 0;
    right = heldRight ? -1 : 0;
    mark = Seconds();
  }
  if (right > 0) {
    mark = Seconds();
    return KeyEsc;
  }
  if (left == 0) return 0;
  int row = 0, col = 0;
  MousePos(row, col);
  if (row != 1) return 0;
  mark = Seconds();
  return MouseBarCode(col);
}

}  // namespace

bool DispatchCommand(int code) {
  if (code != 0) EndPlaceReport();
  code = WithPagerKeys(code);
  if (code == 0 || Navigate(code) || HandOver(code)) return true;
  switch (code) {
    case KeyEsc: return false;
    case '#': case '+': case '-': case 'G': case 'g': GoToLine(code); break;
    case KeyAltJ: case KeyAltG: CommandInterpreter(); break;
    case KeyAltE: SwitchScreenHeight(); break;
    case KeyAltW: CycleWrap(); break;
    case KeyAltR: State.RulerOn = 1 - State.RulerOn; Redraw(); break;
    case KeyAltF1: MemoryReport(); break;
    case KeyAltV: VerifyDocument(); break;
    case '=': ShowPlaceReport(); break;
    case KeyCtrlPgDn: case KeyCtrlPgUp: break;
    default: ConsoleBeep();
  }
  return true;
}

// While the reader looks at the page, the lines past the builder's index
// are found a piece at a time. The status row's count follows once a
// second and when the last is found, so a long document's first frame
// costs no more than a short one's.
constexpr int64_t CountShownEveryMs = 1000;

// Lines of a pager's input that arrive while their page shows join it.
void FindLinesWhileIdle(int64_t& countShown) {
  if (NowMs() - countShown >= CountShownEveryMs) {
    RefreshStatusRow();
    countShown = NowMs();
  }
  ShowScreen();
  const int before = State.LineCt;
  FindMoreLines();
  if (State.LineCt > before && before < PageBottomLine(State.TopLine)) Redraw();
  if (!LinesToFindNow()) RefreshStatusRow();
}

int KeyLoop() {
  double mark = Seconds();
  int64_t countShown = NowMs();
  for (;;) {
    if (TakeResize()) FollowResize();
    int ch = 0, scan = 0;
    const bool finding = LinesToFindNow();
    if (finding) {
      CheckKey(ch, scan);
    } else {
      WakeOnArrivingText();
      PollKey(ch, scan);
    }
    int code = KeyCode(ch, scan);
    if (code != 0) ClearStatusNotice();
    if (code == 0 && State.MouseButtons > 0 && State.RulerOn == 0) code = MouseCommand(mark);
    if (code == 0 && finding) FindLinesWhileIdle(countShown);
    if (!DispatchCommand(code)) return 0;
  }
}
