#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"

TEST(KeyBuffer, HoldsAPasteAndDropsWhatOverflows) {
  UseMemoryBackend();
  for (int i = 0; i < 300; ++i) PushKey({uint8_t('a' + i % 26), 0});
  int taken = 0;
  for (char expected = 'a'; KeyWaiting(); expected = char('a' + ++taken % 26)) {
    EXPECT_EQ(TakeKey().ch, expected);
  }
  EXPECT_EQ(taken, 256);
  EXPECT_EQ(BeepCount(), 300 - 256);
}

// The terminal's wheel reports, as xterm sends them: each notch is three
// arrow keys, and neither the turn nor its position is a click.
TEST(Wheel, EachNotchIsThreeArrowKeysAndNoPress) {
  UseMemoryBackend();
  ResetMouseDriver();
  ScriptTyping("\033[<65;10;5M\033[<64;10;5M\033[<65;10;5M\033[<66;10;5M\033[<64;10;5m");
  PumpInput(0);
  std::vector<int> keys;
  while (KeyWaiting()) keys.push_back(KeyCode(TakeKey()));
  EXPECT_EQ(keys, (std::vector<int>{KeyDown, KeyDown, KeyDown, KeyUp, KeyUp, KeyUp, KeyDown, KeyDown, KeyDown}));
  const MouseDriverState& driver = MouseDriver();
  EXPECT_EQ(driver.presses[0] + driver.presses[1], 0);
  EXPECT_FALSE(driver.held[0] || driver.held[1]);
}
