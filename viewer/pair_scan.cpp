#include "pair_scan.h"

#include <cstring>

#include "pair_scan_blocks.h"

#ifdef __x86_64__
#include <cpuid.h>
#endif

namespace {

// How often a byte is met in text as people keep it, roughly: spaces and
// common small letters most, capitals and punctuation seldom; bytes beyond
// ASCII fill whole lines of some documents.
int Commonness(uint8_t byte) {
  static const char ByUse[] = " etaoinsrhldcumfpgwybvkxjqz";
  if (const char* at = byte ? std::strchr(ByUse, byte) : nullptr) return 80 - 3 * int(at - ByUse);
  return byte >= 0x80 ? 40 : byte >= 'A' && byte <= 'Z' ? 4 : 2;
}

// The set's commonness, or -1 when it has more than three members.
int SetCommonness(const bool* set, uint8_t* members) {
  int count = 0, sum = 0;
  for (int b = 0; b < 256; ++b) {
    if (!set[b]) continue;
    if (count == 3) return -1;
    members[count++] = uint8_t(b);
    sum += Commonness(uint8_t(b));
  }
  for (int i = count; i < 3; ++i) members[i] = members[0];
  return sum;
}

#ifdef __x86_64__
// AVX2, and a system that keeps its registers across a switch of task.
bool HasWideBlocks() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 6) == 6 && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
}
#endif

}  // namespace

// The two offsets whose sets are the rarest; one will do.
PairScan PairScanOf(const bool* sets, size_t length) {
  struct Pick {
    int commonness = -1;
    size_t at = 0;
    uint8_t set[3];
  } best, next, pick;
  for (size_t k = 0; k < length; ++k) {
    pick.commonness = SetCommonness(sets + k * 256, pick.set);
    pick.at = k;
    if (pick.commonness < 0) continue;
    if (best.commonness < 0 || pick.commonness < best.commonness) {
      next = best;
      best = pick;
    } else if (next.commonness < 0 || pick.commonness < next.commonness) {
      next = pick;
    }
  }
  if (next.commonness < 0) next = best;  // the one set is looked for twice
  PairScan scan;
  scan.every = best.commonness < 0;
  scan.firstAt = best.at;
  scan.secondAt = next.at;
  std::memcpy(scan.first, best.set, 3);
  std::memcpy(scan.second, next.set, 3);
  return scan;
}

size_t NextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size) {
  if (scan.every) return from < limit ? from : NoPlace;
#ifdef __x86_64__
  static const bool wide = HasWideBlocks();
  if (wide) return WideNextPlace(scan, text, from, limit, size);
#endif
  return Scan<Block16>(scan, text, from, limit, size);
}
