/*
 * Maps the key, mouse and wait calls onto the platform input layer. Key reads take from its queue
 * after a poll. Mouse calls read or clear the shared MouseDriver state. Waits pump input until a
 * key, a click, a deadline or a tick arrives. MousePresses, MouseSettle and the wait loop all
 * clear the press counts, so a press seen by one call is not seen by the next.
 */
#include "keyboard_mouse.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/keys.h"

void PollKey(int& ch, int& scan) {
  PollInput(true);
  KeyPair key = TakeKey();
  ch = key.ch;
  scan = key.scan;
}

void CheckKey(int& ch, int& scan) {
  PollInput(false);
  KeyPair key = TakeKey();
  ch = key.ch;
  scan = key.scan;
}

bool WaitKeyOrClickUntil(int64_t deadlineMs, bool mousePresent, int& ch, int& scan, int& leftPresses,
                         int& rightPresses) {
  for (;;) {
    if (KeyWaiting()) {
      KeyPair key = TakeKey();
      ch = key.ch;
      scan = key.scan;
      // A pair of zeros taken from the queue is not a key, so the loop goes on to the mouse.
      if (ch != 0 || scan != 0) return true;
    }
    ch = scan = 0;
    if (mousePresent) {
      MousePresses(leftPresses, rightPresses);
      if (leftPresses != 0 || rightPresses != 0) return true;
    } else {
      // Without a mouse the press counts are zeroed, so callers never read stale values.
      leftPresses = rightPresses = 0;
    }
    if (KeyWaiting()) continue;  // the look at the mouse brought it
    int64_t remaining = deadlineMs - NowMs();
    if (remaining <= 0) return false;
    // With NoDeadline the pump waits for input with no time limit; otherwise it waits the
    // remaining milliseconds, capped to the range of int.
    PumpInput(deadlineMs == NoDeadline ? UntilInput : int(std::min<int64_t>(remaining, INT32_MAX)));
  }
}

void WaitKeyOrClick(bool mousePresent, int& ch, int& scan, int& leftPresses, int& rightPresses) {
  WaitKeyOrClickUntil(NoDeadline, mousePresent, ch, scan, leftPresses, rightPresses);
}

void MouseReset(int& buttons) { buttons = ResetMouseDriver(); }

void MouseShow() {
  auto& m = MouseDriver();
  // The shown count rises to 0 and no higher: after two hides (−2), two shows reach 0 and a third
  // stays at 0.
  m.shown = std::min(m.shown + 1, 0);
}

void MouseHide() { --MouseDriver().shown; }

void MousePos(int& row, int& col) {
  PollInput(false);
  // Pixels map to 1-based text cells 8 pixels wide, so x 17 gives column 3.
  col = MouseDriver().x / 8 + 1;
  row = MouseDriver().y / 8 + 1;
}

void MouseHeld(bool& left, bool& right) {
  PollInput(false);
  left = MouseDriver().held[0];
  right = MouseDriver().held[1];
}

void MousePresses(int& left, int& right) {
  PollInput(false);
  auto& m = MouseDriver();
  left = m.presses[0];
  right = m.presses[1];
  m.presses[0] = m.presses[1] = 0;
}

void MouseSettle(bool& leftHeld, bool& rightHeld) {
  auto& m = MouseDriver();
  leftHeld = m.held[0];
  rightHeld = m.held[1];
  m.presses[0] = m.presses[1] = 0;
}

void MouseRange(int xMin, int yMin, int xMax, int yMax) { SetMouseRange(xMin, yMin, xMax, yMax); }

// This is the inverse, aimed 3 pixels into the cell: row 2, column 1 gives x 3, y 11.
void MouseMoveTo(int row, int col) { SetMousePosition((col - 1) * 8 + 3, (row - 1) * 8 + 3); }

// Each wait lasts until the next tick begins.
void WaitTicks(int n) {
  for (uint32_t until = TickCount() + uint32_t(std::max(n, 0)); TickCount() < until;) {
    // At 10000/182 ms per tick, this sleeps until 1 ms past the start of the next tick; at tick 10
    // that is 110000/182 + 1 = 605 ms on the clock.
    PumpInput(int(int64_t(TickCount() + 1) * 10000 / 182 + 1 - NowMs()));
  }
}

void WaitScanLines(int) {}

bool EscPressed() {
  int ch = 0, scan = 0;
  // Keys are taken until the queue is empty or Esc appears; any keys typed after Esc stay queued.
  for (CheckKey(ch, scan); ch != 0 || scan != 0; CheckKey(ch, scan)) {
    if (ch == KeyEsc) return true;
  }
  return false;
}
