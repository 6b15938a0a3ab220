// The keyboard buffer, the mouse driver's state and the clock, fed by the
// active backend.
#pragma once

#include <cstdint>

#include "platform/key_decoder.h"

// The keyboard buffer. Like the BIOS's, a full buffer drops new keys with
// a beep.
void PushKey(KeyPair key);
bool KeyWaiting();
KeyPair TakeKey();

// The terminal's window changed size. The backend tells, which ends a
// wait for input; the program takes it when it is ready to follow, so a
// prompt never sees it as typing.
void DeliverResize();
bool TakeResize();

// A wait with no time limit: it ends when input comes.
constexpr int UntilInput = -1;

// Gives the backend its turn: collects input, waiting at most timeoutMs
// (UntilInput: as long as it takes) when none is there. A wait shows the
// screen first; a look that does not wait shows nothing, so a program's
// half-drawn screen never goes out, unless it has computed without a wait
// for a quarter of a second: then its looks show what it drew (a search's
// progress mark) a few times a second, an unchanged screen costing no
// bytes.
void PumpInput(int timeoutMs);
// Shows what the program drew, now: for one that works on while the reader
// looks at the screen.
void ShowScreen();

// One look for input on behalf of a program that polls. With idleWait, a
// program that keeps finding nothing is made to wait until input comes, so
// a polling loop neither spins nor wakes while nothing happens; only while
// a mouse button is held does it get its turn a few times a second, for
// the repeat a held button makes. Every polling loop looks at the
// keyboard, so that is where the wait goes, and the mouse looks do not
// wait.
void PollInput(bool idleWait);
// Waits for a key and takes it.
KeyPair WaitKey();

// The mouse driver. Positions are virtual pixels, 8 per cell.
struct MouseDriverState {
  int buttons = 0;   // 0 without a mouse
  int shown = -1;    // the pointer shows at 0 and above
  int x = 0, y = 0;
  int xMin = 0, xMax = 639, yMin = 0, yMax = 199;
  bool held[2] = {false, false};
  int presses[2] = {0, 0};
  int pressX[2] = {0, 0}, pressY[2] = {0, 0};
};
MouseDriverState& MouseDriver();
// Resets the driver for the current text mode; reports 2 buttons where the
// backend can deliver the mouse, else 0.
int ResetMouseDriver();
// The program has chosen not to use the mouse (an option turned it off):
// reporting stops, so the terminal's own selection works again.
void MouseUnused();
void SetMouseRange(int xMin, int yMin, int xMax, int yMax);
void SetMousePosition(int x, int y);
// A report from the backend, its row already in the text mode's rows. A
// wheel notch is no press: it arrives as three Up or Down keys.
void DeliverMouse(const MouseReport& report);

// Milliseconds on the backend's clock, and the BIOS tick count (18.2 a second).
int64_t NowMs();
uint32_t TickCount();
