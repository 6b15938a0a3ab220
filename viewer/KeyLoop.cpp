#include "KeyLoop.h"

#include <algorithm>
#include <cmath>

#include "GetKey.h"
#include "ShowPage.h"
#include "commands.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "platform/dos_system.h"
#include "platform/input.h"
#include "platform/video.h"
#include "screen.h"
#include "string_ops.h"
#include "viewer_state.h"

namespace {

constexpr double RepeatSeconds = 0.15;

void Redraw() { ShowPage(State.TopLine); }

// The numeric value of an answer, rounded; text that is no number gives 0.
int NumberOf(const std::string& answer) { return int(std::lround(ValueOf(answer))); }

void GoToLine(int code) {
  SetRoleColors(StatRole);
  ConsoleLocate(2, 1);
  ClearToEndOfLine();
  bool relative = code == '+' || code == '-';
  ConsolePrint(relative ? "Number of lines? " : "Goto which line? ");
  std::string answer = ConsoleInputLine();
  if (!answer.empty() && answer != "\x1b") {
    int n = NumberOf(answer);
    if (code == '+') n = std::min(State.TopLine + n, State.LineCt);
    if (code == '-') n = std::max(State.TopLine - n, 1);
    if (n >= 1 && n <= State.LineCt) State.TopLine = n;
  }
  Redraw();
}

void CommandInterpreter() {
  if (!State.DosAllowed) {
    ConsoleBeep();
    return;
  }
  ConsoleLocate(State.PageStep + 5, 1);
  ConsolePrintLine("Type EXIT to return to VIRD");
  RunCommandInterpreter();
  Redraw();
}

void SwitchScreenHeight() {
  if (State.PageStep > 20) {
    State.PageStep = 20;
    SetTextRows(25);
  } else {
    SetTallScreen();
  }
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

// Movement keys; false when the code is not one.
bool Navigate(int code) {
  const int s = State.PageStep;
  int& top = State.TopLine;
  int& left = State.LeftColumn;
  const int widest = std::max(1, State.MaxLen - 79);
  switch (code) {
    case -72: if (top != 1) Move(top, top - 1); return true;
    case -80: if (State.LineCt > top) Move(top, top + 1); return true;
    case -73: Move(top, s >= top ? 1 : top - s); return true;
    case -81: if (State.LineCt - s >= top) Move(top, top + s); return true;
    case -71: Move(top, 1); return true;
    case -79: Move(top, std::max(1, State.LineCt - s)); return true;
    case -75: if (left != 1) Move(left, left - 1); return true;
    case -77: if (left <= State.MaxLen - 80) Move(left, left + 1); return true;
    case 9: Move(left, left + 8 > State.MaxLen - 79 ? widest : left + 8); return true;
    case -15: Move(left, left < 9 ? 1 : left - 8); return true;
    case -115: Move(left, 1); return true;
    case -116: Move(left, widest); return true;
    default: return false;
  }
}

// Hand-overs to the other commands, each followed by a redraw.
bool HandOver(int code) {
  switch (code) {
    case '/': NewSearch(true); break;
    case 'F': case '\\': case 'f': NewSearch(false); break;
    case -61: SearchAgainForward(); break;
    case -67: SearchAgainBackward(); break;
    case -50: MarkTopLine(); break;
    case -48: MarkBottomLine(); break;
    case -22: UnmarkAll(); break;
    case -46: case -32: CopyPrint(CopyPrintMode::Copy); break;
    case -25: CopyPrint(CopyPrintMode::Print); break;
    case -59: ShowHelp(); break;
    default: return false;
  }
  Redraw();
  return true;
}

struct MouseItem {
  int from, to, code;
};

constexpr MouseItem MouseBar[] = {
    {4, 12, -59}, {14, 18, 27}, {20, 26, -50}, {28, 34, -48}, {36, 42, -46}, {44, 49, -73},
    {51, 56, -81}, {58, 63, 'f'}, {65, 69, -61}, {71, 71, -75}, {73, 73, -77}, {75, 75, -72},
    {77, 77, -80},
};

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
    return 27;
  }
  if (left == 0) return 0;
  int row = 0, col = 0;
  MousePos(row, col);
  if (row != 1) return 0;
  mark = Seconds();
  return MouseBarCode(col);
}

}  // namespace

int MouseBarCode(int column) {
  for (const auto& item : MouseBar) {
    if (column >= item.from && column <= item.to) return item.code;
  }
  return 0;
}

void SetTallScreen() {
  State.PageStep = IsVgaBios() ? 45 : HasEga() ? 38 : 20;
  SetTextRows(State.PageStep + 5);
}

bool DispatchCommand(int code) {
  if (code == 0 || Navigate(code) || HandOver(code)) return true;
  switch (code) {
    case 27: return false;
    case '#': case '+': case '-': case 'G': case 'g': GoToLine(code); break;
    case 6: case 16: PageEject(); break;
    case -36: case -34: CommandInterpreter(); break;
    case -18: SwitchScreenHeight(); break;
    case -19: State.RulerOn = 1 - State.RulerOn; Redraw(); break;
    case -104: MemoryReport(); break;
    case -118: case -132: break;
    default: ConsoleBeep();
  }
  return true;
}

int KeyLoop() {
  double mark = Seconds();
  for (;;) {
    int ch = 0, scan = 0;
    PollKey(ch, scan);
    int code = ch != 0 ? ch : -scan;
    if (code == 0 && State.MouseButtons > 0 && State.RulerOn == 0) code = MouseCommand(mark);
    if (!DispatchCommand(code)) return 0;
  }
}
