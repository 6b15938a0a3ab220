// The places where a searched text may start, found a block of bytes at a
// time: at two of its offsets, chosen for the bytes that stand there being
// rare, the text holds a byte that passes a test. What follows is for the
// caller to check.
#pragma once

#include <cstddef>
#include <cstdint>

// A byte passes when it is `value` with some of `bits` cleared: one test
// takes a byte, or either case of an ASCII letter, at the cost of one.
struct ByteTest {
  uint8_t bits = 0, value = 0;
};

// A text of one byte has its offset as both.
struct PairScan {
  ByteTest first, second;
  size_t firstAt = 0, secondAt = 0;
};

// The scan for a text whose byte at each offset k may be any of
// sets[k * 256, k * 256 + 256), for `length` offsets.
PairScan PairScanOf(const bool* sets, size_t length);

// The first such place at or after `from` and before `limit`, looking at
// text[0, size); npos when there is none.
size_t NextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size);
