#include <gtest/gtest.h>

#include "platform/input.h"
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
