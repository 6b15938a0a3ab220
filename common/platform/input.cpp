#include "platform/input.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/backend.h"
#include "platform/video.h"

namespace {

// Far more than the BIOS's 15, so text pasted into a terminal arrives whole.
constexpr size_t KeyBufferSize = 256;
constexpr int HeldButtonWaitMs = 40;
constexpr int BusyFrameMs = 250;
constexpr int IdleAfterMs = 100;
constexpr int WheelKeysPerNotch = 3;
std::deque<KeyPair> Keys;
MouseDriverState Driver;
uint64_t Arrivals = 0;  // keys, mouse reports and resizes delivered so far
bool Resized = false;
// The program's turn began when it last waited or showed the screen (the
// first turn at the first look: a screen still being drawn at start is not
// shown); a look in a computation that has run this long shows its progress.
int64_t TurnStart = INT64_MAX;

void ClampPointer() {
  Driver.x = std::clamp(Driver.x, Driver.xMin, Driver.xMax);
  Driver.y = std::clamp(Driver.y, Driver.yMin, Driver.yMax);
}

// A PC driver knows no wheel; a notch moves as three arrow keys would.
void WheelKeys(const MouseReport& report) {
  if (!report.pressed || report.button < 0 || report.button > 1) return;
  for (int i = 0; i < WheelKeysPerNotch; ++i) PushKey(KeyPairOf(report.button == 0 ? KeyUp : KeyDown));
}

}  // namespace

void PushKey(KeyPair key) {
  ++Arrivals;
  if (Keys.size() < KeyBufferSize) Keys.push_back(key);
  else Backend().beep();
}

void DeliverResize() {
  ++Arrivals;
  Resized = true;
}

bool TakeResize() { return std::exchange(Resized, false); }

bool KeyWaiting() { return !Keys.empty(); }

KeyPair TakeKey() {
  if (Keys.empty()) return {};
  KeyPair key = Keys.front();
  Keys.pop_front();
  return key;
}

void ShowScreen() {
  Backend().present();
  TurnStart = NowMs();
}

void PumpInput(int timeoutMs) {
  int64_t now = NowMs();
  TurnStart = std::min(TurnStart, now);  // a test's fresh machine sets its clock back
  if (timeoutMs != 0 || now - TurnStart >= BusyFrameMs) ShowScreen();
  Backend().pumpInput(timeoutMs);
  if (timeoutMs != 0) TurnStart = NowMs();
}

void PollInput(bool idleWait) {
  static int64_t lastQuiet = INT64_MIN / 2;
  uint64_t before = Arrivals;
  int64_t now = NowMs();  // behind lastQuiet on a test's fresh machine: a new loop
  bool idle = idleWait && !KeyWaiting() && now >= lastQuiet && now - lastQuiet < IdleAfterMs;
  bool held = Driver.held[0] || Driver.held[1];
  PumpInput(!idle ? 0 : held ? HeldButtonWaitMs : UntilInput);
  if (idleWait) lastQuiet = Arrivals == before ? NowMs() : INT64_MIN / 2;
}

KeyPair WaitKey() {
  while (!KeyWaiting()) PumpInput(UntilInput);
  return TakeKey();
}

MouseDriverState& MouseDriver() { return Driver; }

int ResetMouseDriver() {
  Driver = MouseDriverState{};
  Driver.buttons = Backend().mouseSupported() ? 2 : 0;
  Driver.xMax = ScreenColumns() * 8 - 1;
  Driver.yMax = TextRows() * 8 - 1;
  Driver.x = ScreenColumns() * 4;
  Driver.y = TextRows() * 4;
  Backend().setMouseReporting(Driver.buttons > 0);
  return Driver.buttons;
}

void MouseUnused() {
  Driver.buttons = 0;
  Backend().setMouseReporting(false);
}

void SetMouseRange(int xMin, int yMin, int xMax, int yMax) {
  Driver.xMin = std::min(xMin, xMax);
  Driver.xMax = std::max(xMin, xMax);
  Driver.yMin = std::min(yMin, yMax);
  Driver.yMax = std::max(yMin, yMax);
  ClampPointer();
}

void SetMousePosition(int x, int y) {
  Driver.x = x;
  Driver.y = y;
  ClampPointer();
}

void DeliverMouse(const MouseReport& report) {
  ++Arrivals;
  if (report.wheel) {
    WheelKeys(report);
    return;
  }
  if (Driver.buttons == 0) return;
  Driver.x = (report.col - 1) * 8;
  Driver.y = (report.row - 1) * 8;
  ClampPointer();
  if (report.motion) return;
  // A two-button driver: the middle button counts for nothing.
  for (int b : {0, 1}) {
    int button = b == 0 ? 0 : 2;
    if (report.button == button && report.pressed) {
      Driver.held[b] = true;
      ++Driver.presses[b];
      Driver.pressX[b] = Driver.x;
      Driver.pressY[b] = Driver.y;
    } else if (!report.pressed && (report.button == button || report.button < 0)) {
      Driver.held[b] = false;
    }
  }
}

int64_t NowMs() { return Backend().nowMs(); }

uint32_t TickCount() { return uint32_t(NowMs() * 182 / 10000); }
