#include <gtest/gtest.h>

#include "keyboard_mouse.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"

// Idle means asleep: a loop that keeps finding nothing waits until input
// comes, in a few looks however long that takes, and only the looks that
// wait show the screen, so nothing half drawn or unchanged goes out.
TEST(PollKey, ReturnsAtOnceThenSleepsUntilInput) {
  UseMemoryBackend();
  int ch = -1, scan = -1, row = 0, col = 0, left = 0, right = 0;
  bool held[2];
  PollKey(ch, scan);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0);
  CheckKey(ch, scan);
  MousePos(row, col);
  MouseHeld(held[0], held[1]);
  MousePresses(left, right);
  EXPECT_EQ(VirtualNowMs(), 0);  // the first empty look costs nothing
  EXPECT_EQ(PresentCount(), 0);
  ScriptPause(600000);
  ScriptKey(KeyPairOf(KeyF1));
  int looks = 0;
  for (ch = scan = 0; ch == 0 && scan == 0 && looks < 100; ++looks) PollKey(ch, scan);
  EXPECT_EQ(KeyCode(ch, scan), KeyF1);
  EXPECT_LE(looks, 2);
  EXPECT_EQ(VirtualNowMs(), 600000);
  EXPECT_EQ(PresentCount(), 1);
  // With nothing to come the wait would never end: the test is told.
  EXPECT_THROW(for (;;) PollKey(ch, scan), ScriptExhausted);
}

// A long computation that looks for Esc shows what it drew a few times a
// second; a quick one shows nothing before its wait.
TEST(CheckKey, ALongComputationShowsItsProgress) {
  UseMemoryBackend();
  int ch = 0, scan = 0;
  for (int piece = 0; piece < 20; ++piece) {
    SpendTime(100);
    CheckKey(ch, scan);
  }
  EXPECT_GE(PresentCount(), 6);
  EXPECT_LE(PresentCount(), 8);
  ScriptPause(10);
  ScriptKey({'x', 45});
  int left = 0, right = 0;
  WaitKeyOrClick(false, ch, scan, left, right);  // the wait shows the screen
  int shown = PresentCount();
  SpendTime(100);
  CheckKey(ch, scan);
  EXPECT_EQ(PresentCount(), shown);
}

// A key already in the buffer is never waited past, nor is a held button:
// its repeat needs the loop to come round a few times a second.
TEST(PollKey, NoSleepWithAKeyWaitingOrAButtonHeld) {
  UseMemoryBackend();
  int buttons = 0, ch = 0, scan = 0;
  MouseReset(buttons);
  ScriptMouse({0, true, false, false, 3, 4});
  ScriptPause(1000);
  ScriptMouse({0, false, false, false, 3, 4});
  int looks = 0;
  while (VirtualNowMs() < 1000) {
    PollKey(ch, scan);
    ++looks;
  }
  EXPECT_GE(looks, 10);
  PollKey(ch, scan);  // nothing: the loop is idle again
  PushKey({'a', 30});
  PollKey(ch, scan);  // a wait now would be told: the script is over
  EXPECT_EQ(ch, 'a');
}

TEST(PollKey, KeysArriveInOrderAfterTheirPause) {
  UseMemoryBackend();
  ScriptKey({'a', 30});
  ScriptPause(500);
  ScriptKey(KeyPairOf(KeyEnter));
  int ch = 0, scan = 0;
  PollKey(ch, scan);
  EXPECT_EQ(ch, 'a');
  PollKey(ch, scan);
  EXPECT_EQ(ch, 0);
  int polls = 0;
  while (ch == 0 && polls++ < 1000) PollKey(ch, scan);
  EXPECT_EQ(ch, KeyEnter);
  EXPECT_GE(VirtualNowMs(), 500);
}

TEST(WaitKeyOrClick, TakesAKeyOrAPress) {
  UseMemoryBackend();
  int buttons = 0;
  MouseReset(buttons);
  EXPECT_EQ(buttons, 2);
  ScriptPause(5000);
  ScriptKey(KeyPairOf(KeyEsc));
  int ch = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrClick(true, ch, scan, left, right);
  EXPECT_EQ(ch, KeyEsc);
  EXPECT_GE(VirtualNowMs(), 5000);
  ScriptMouse({2, true, false, false, 3, 4});
  WaitKeyOrClick(true, ch, scan, left, right);
  EXPECT_EQ((std::vector<int>{ch, scan, left, right}), (std::vector<int>{0, 0, 0, 1}));
  // Without the mouse only a key ends the wait.
  ScriptMouse({0, true, false, false, 3, 4});
  ScriptKey({'x', 45});
  WaitKeyOrClick(false, ch, scan, left, right);
  EXPECT_EQ((std::vector<int>{ch, left, right}), (std::vector<int>{'x', 0, 0}));
}

TEST(WaitKeyOrClick, GivesUpAtItsDeadline) {
  UseMemoryBackend();
  int ch = 0, scan = 0, left = 0, right = 0;
  EXPECT_FALSE(WaitKeyOrClickUntil(1000, true, ch, scan, left, right));
  EXPECT_EQ(VirtualNowMs(), 1000);
  ScriptPause(300);
  ScriptKey({'x', 45});
  EXPECT_TRUE(WaitKeyOrClickUntil(2000, true, ch, scan, left, right));
  EXPECT_EQ(ch, 'x');
  EXPECT_EQ(VirtualNowMs(), 1300);
}

TEST(WaitKeyOrClick, WithNothingScriptedTheTestIsToldNotHung) {
  UseMemoryBackend();
  int ch = 0, scan = 0, left = 0, right = 0;
  EXPECT_THROW(WaitKeyOrClick(true, ch, scan, left, right), ScriptExhausted);
}

TEST(Mouse, DriverCountsPressesAndTracksTheButtons) {
  UseMemoryBackend();
  int buttons = 0;
  MouseReset(buttons);
  ScriptMouse({0, true, false, false, 5, 10});   // left down at row 5, col 10
  ScriptMouse({0, true, true, false, 6, 12});    // dragged
  int row = 0, col = 0;
  MousePos(row, col);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(col, 12);
  bool left = false, right = true;
  MouseHeld(left, right);
  EXPECT_TRUE(left);
  EXPECT_FALSE(right);
  ScriptMouse({0, false, false, false, 6, 12});
  ScriptMouse({2, true, false, false, 1, 1});
  ScriptMouse({2, false, false, false, 1, 1});
  ScriptMouse({2, true, false, false, 1, 80});
  ScriptMouse({1, true, false, false, 1, 80});  // a middle button counts for nothing
  ScriptMouse({0, true, false, true, 1, 1});    // nor does the wheel
  int lp = 0, rp = 0;
  MousePresses(lp, rp);
  EXPECT_EQ(lp, 1);
  EXPECT_EQ(rp, 2);
  MousePresses(lp, rp);
  EXPECT_EQ(lp + rp, 0);
  MouseHeld(left, right);
  EXPECT_FALSE(left);
  EXPECT_TRUE(right);
  ScriptMouse({-1, false, false, false, 1, 80});  // a release that names no button
  MouseHeld(left, right);
  EXPECT_FALSE(right);
  EXPECT_EQ(MouseDriver().pressX[0], 9 * 8);
  EXPECT_EQ(MouseDriver().pressY[0], 4 * 8);
}

TEST(Mouse, RangesMovesAndTheShortTerminalRule) {
  UseMemoryBackend(24, 80);
  int buttons = 0;
  MouseReset(buttons);
  MouseMoveTo(10, 20);
  EXPECT_EQ(MouseDriver().x, 19 * 8 + 3);
  EXPECT_EQ(MouseDriver().y, 9 * 8 + 3);
  int row = 0, col = 0;
  ScriptMouse({0, true, false, false, 24, 5});  // the terminal's last row is the status line
  MousePos(row, col);
  EXPECT_EQ(row, 25);
  MouseRange(0, 0, 8 * 40 - 1, 8 * 10 - 1);
  MousePos(row, col);
  EXPECT_EQ(row, 10);
  MouseMoveTo(20, 79);
  MousePos(row, col);
  EXPECT_EQ((std::vector<int>{row, col}), (std::vector<int>{10, 40}));
  MouseShow();
  MouseShow();
  EXPECT_EQ(MouseDriver().shown, 0);
  MouseHide();
  EXPECT_EQ(MouseDriver().shown, -1);
}

TEST(Mouse, AbsentWhereTheTerminalCannotReportIt) {
  UseMemoryBackend(25, 80, false);
  int buttons = 7;
  MouseReset(buttons);
  EXPECT_EQ(buttons, 0);
  ScriptMouse({0, true, false, false, 1, 1});
  int lp = 0, rp = 0;
  MousePresses(lp, rp);
  EXPECT_EQ(lp, 0);
}

TEST(Timing, TicksFollowTheClockAndRetracesCostNothing) {
  UseMemoryBackend();
  WaitTicks(0);
  EXPECT_EQ(VirtualNowMs(), 0);
  WaitScanLines(1000);
  EXPECT_EQ(VirtualNowMs(), 0);
  WaitTicks(91);  // about five seconds
  EXPECT_NEAR(double(VirtualNowMs()), 5000.0, 60.0);
  ScriptKey({'k', 37});
  WaitTicks(2);
  EXPECT_TRUE(KeyWaiting());  // keys typed meanwhile wait in the buffer
}
