// The places where a searched text may start, found sixteen bytes at a
// time: the byte there is one of a few, and so is the byte after it. What
// follows is for the caller to check.
#pragma once

#include <cstddef>
#include <cstdint>

struct PairScan {
  uint8_t first[3], second[3];  // a set of fewer bytes repeats one
  bool pair = false;            // false: any byte may follow
  bool every = false;           // every place: the first set is too large
};

// A scan for one set of bytes, then (secondCount > 0) another; a set of
// more than three is not scanned for.
PairScan PairScanOf(const uint8_t* first, int firstCount, const uint8_t* second, int secondCount);

// The first such place at or after `from` and before `limit`, looking at
// text[0, size); npos when there is none.
size_t NextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size);
