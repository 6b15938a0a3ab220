// The places where a searched text may start, found sixteen bytes at a
// time: at two of its offsets, chosen for the bytes that stand there being
// rare, the text holds one of a few bytes. What follows is for the caller
// to check.
#pragma once

#include <cstddef>
#include <cstdint>

// A text with one such offset has it as both.
struct PairScan {
  uint8_t first[3], second[3];  // a set of fewer bytes repeats one
  size_t firstAt = 0, secondAt = 0;
  bool every = false;  // every place: no offset has a set small enough
};

// The scan for a text whose byte at each offset k may be any of
// sets[k * 256, k * 256 + 256), for `length` offsets.
PairScan PairScanOf(const bool* sets, size_t length);

// The first such place at or after `from` and before `limit`, looking at
// text[0, size); npos when there is none.
size_t NextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size);
