// Keys as the keyboard BIOS gives them, the mouse as its driver reports it,
// and waits measured in clock ticks.
#pragma once

#include <cstdint>

// Takes a waiting key; both 0 when none waits. Returns at once.
void PollKey(int& ch, int& scan);
// The same for loops that work between looks (a search): it never waits,
// where PollKey, called again and again with nothing to find, rests until
// input comes, so an idle loop costs no processor time.
void CheckKey(int& ch, int& scan);
// Whether Esc waits among the keys typed; the keys before it are dropped.
// A long piece of work asks between its steps, so Esc may abandon it.
bool EscPressed();
// Waits for a key, or with mousePresent also for a button press.
void WaitKeyOrClick(bool mousePresent, int& ch, int& scan, int& leftPresses, int& rightPresses);
// The same until the clock reaches deadlineMs (milliseconds on NowMs's
// clock); false, with nothing taken, when it does first.
constexpr int64_t NoDeadline = INT64_MAX;
bool WaitKeyOrClickUntil(int64_t deadlineMs, bool mousePresent, int& ch, int& scan, int& leftPresses,
                         int& rightPresses);

void MouseReset(int& buttons);
void MouseShow();
void MouseHide();
void MousePos(int& row, int& col);
void MouseHeld(bool& left, bool& right);
// Presses of each button since the last call.
void MousePresses(int& left, int& right);
// The buttons as the driver last saw them, its press counts cleared and no
// new input taken: whatever comes after this call is new.
void MouseSettle(bool& leftHeld, bool& rightHeld);
void MouseRange(int xMin, int yMin, int xMax, int yMax);
void MouseMoveTo(int row, int col);

// About n × 55 ms.
void WaitTicks(int n);
// Display retraces cost nothing on a terminal.
void WaitScanLines(int n);
