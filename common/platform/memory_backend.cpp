/*
 * Stands in for a terminal in tests. Each Script call queues an input event stamped with the
 * script clock. Pump, reached through the Memory table, moves the virtual clock forward to the
 * next due event or to the caller's timeout, and hands over whatever is due. Nothing is rendered:
 * ScreenText and ScreenAttrs read the cells back from video memory. All state lives in the one
 * machine M, which UseMemoryBackend replaces whole, so scripts are built after that call.
 */
#include "platform/memory_backend.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/input.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace {

struct Scripted {
  // Virtual time in ms from which the event may be handed over. Only the queue's front is checked,
  // so an event waits behind any earlier one that is due later.
  int64_t due;
  InputEvent event;
  int rows = 0, columns = 0;  // above 0: a resize instead
};

// One virtual hour: how long the clock may run idle after the script ends before Pump gives up.
constexpr int64_t GiveUpIdleMs = 3600 * 1000;

struct MemoryMachine {
  int rows = 25, columns = 80;
  bool mouse = true;
  int64_t now = 0, scriptClock = 0, idleMs = 0;
  // While polls is below heldUntilPoll, DeliverDue hands nothing over.
  int64_t polls = 0, heldUntilPoll = 0;
  int beeps = 0, presents = 0;
  std::deque<Scripted> script;
  std::vector<std::string> children;
} M;

void Deliver(const Scripted& s) {
  if (s.rows > 0) {
    M.rows = s.rows;
    M.columns = s.columns;
    DeliverResize();
    return;
  }
  const InputEvent& e = s.event;
  if (e.kind == InputEvent::Key) {
    PushKey(e.key);
    return;
  }
  MouseReport report = e.mouse;
  report.row = TextRowOfTerminalRow(report.row, M.rows);
  DeliverMouse(report);
}

bool DeliverDue() {
  if (M.polls < M.heldUntilPoll) return false;
  bool any = false;
  while (!M.script.empty() && M.script.front().due <= M.now) {
    Deliver(M.script.front());
    M.script.pop_front();
    any = true;
  }
  // Any delivery restarts the idle count that Pump uses to give up.
  if (any) M.idleMs = 0;
  return any;
}

void Pump(int timeoutMs) {
  ++M.polls;
  // A zero timeout only hands over what is already due; it never moves the clock.
  if (DeliverDue() || timeoutMs == 0) return;
  // Waiting with no limit for a script that has nothing more would never end.
  if (timeoutMs < 0 && M.script.empty()) throw ScriptExhausted();
  int64_t step = timeoutMs < 0 ? GiveUpIdleMs : timeoutMs;
  // The clock jumps no further than the next scripted event. With now 100, timeout 500 and the
  // next event due at 250, it moves 150 and that event is handed over.
  if (!M.script.empty()) step = std::min<int64_t>(step, M.script.front().due - M.now);
  M.now += step;
  // Idle time adds up across polls only while the script is empty, so a program polling in a loop
  // with a finite timeout still meets ScriptExhausted after an idle hour.
  if (M.script.empty() && (M.idleMs += step) > GiveUpIdleMs) throw ScriptExhausted();
  DeliverDue();
}

void Append(const InputEvent& e) { M.script.push_back({M.scriptClock, e}); }

const PlatformBackend Memory = {
    [] { ++M.presents; },
    Pump,
    [] { return M.now; },
    [] { ++M.beeps; },
    [] { return M.rows; },
    [] { return M.columns; },
    [] { return M.mouse; },
    [](bool) {},
    [](const std::vector<std::string>& argv) {
      std::string line;
      // A child is recorded as one space-joined line and reports status 0 without running.
      for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
      M.children.push_back(line);
      return 0;
    },
    [] {},
};

}  // namespace

void UseMemoryBackend(int rows, int columns, bool mouse) {
  M = MemoryMachine{};
  M.rows = rows;
  M.columns = columns;
  M.mouse = mouse;
  UseBackend(&Memory);
  while (KeyWaiting()) TakeKey();
  TakeResize();
  SetTextRows(25);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= ScreenColumns(); ++c) SetCell(r, c, ' ', 0x07);
  }
  SetCursorPosition(1, 1);
  LoadStandardGlyphs();
  MouseDriver() = MouseDriverState{};
}

void ScriptKey(KeyPair key) {
  InputEvent e;
  e.key = key;
  Append(e);
}

void ScriptTyping(const std::string& terminalBytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeBytes(decoder, terminalBytes.data(), terminalBytes.size(), 0, events);
  DecodeTimeout(decoder, EscTimeoutMs, events);
  for (const auto& e : events) Append(e);
}

void ScriptMouse(const MouseReport& report) {
  InputEvent e;
  e.kind = InputEvent::Mouse;
  e.mouse = report;
  Append(e);
}

void ScriptResize(int rows, int columns) { M.script.push_back({M.scriptClock, {}, rows, columns}); }

// A pause counts from the later of the script clock and the virtual now. With scriptClock 0, now
// 300 and a pause of 50, later input is due at 350.
void ScriptPause(int ms) { M.scriptClock = std::max(M.scriptClock, M.now) + ms; }

void SpendTime(int ms) { M.now += ms; }
// The hold counts from the polls already made. After 10 polls, a hold of 3 delivers nothing before
// the 13th poll.
void HoldInputForPolls(int polls) { M.heldUntilPoll = M.polls + polls; }
int64_t PollCount() { return M.polls; }

bool ScriptFinished() { return M.script.empty(); }
int64_t VirtualNowMs() { return M.now; }
int BeepCount() { return M.beeps; }
int PresentCount() { return M.presents; }
std::vector<std::string> ChildCommands() { return M.children; }

std::string ScreenText(int row) {
  std::string text;
  for (int c = 1; c <= ScreenColumns(); ++c) {
    CarriedChar carried = CarriedAt(CellIndex(row, c));
    if (carried.kind == CellKind::Byte) text += Cp437Utf8(CellChar(row, c));
    // Zero code points in the carried text add nothing.
    for (char32_t ch : carried.text) text += ch ? Utf8Of(ch) : "";
  }
  return text;
}

std::string ScreenAttrs(int row) {
  std::string attrs;
  char hex[3];
  for (int c = 1; c <= ScreenColumns(); ++c) {
    // Two uppercase hex digits per cell, so attribute 0x1F gives "1F". The buffer holds both
    // digits and the terminator.
    std::snprintf(hex, sizeof hex, "%02X", CellAttr(row, c));
    attrs += hex;
  }
  return attrs;
}
