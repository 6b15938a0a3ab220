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

// The test that every byte of a set passes, and few others.
ByteTest TestOf(const bool* set) {
  int first = -1;
  ByteTest test;
  for (int b = 0; b < 256; ++b) {
    if (!set[b]) continue;
    if (first < 0) first = b;
    test.bits = uint8_t(test.bits | (b ^ first));
  }
  test.value = uint8_t((first < 0 ? 0 : first) | test.bits);
  return test;
}

int TestCommonness(ByteTest test) {
  int sum = 0;
  for (int b = 0; b < 256; ++b) sum += (b | test.bits) == test.value ? Commonness(uint8_t(b)) : 0;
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

// The two offsets whose tests pass the rarest bytes.
PairScan PairScanOf(const bool* sets, size_t length) {
  struct Pick {
    int commonness = -1;
    size_t at = 0;
    ByteTest test;
  } best, next, pick;
  for (size_t k = 0; k < length; ++k) {
    pick.test = TestOf(sets + k * 256);
    pick.commonness = TestCommonness(pick.test);
    pick.at = k;
    if (best.commonness < 0 || pick.commonness < best.commonness) {
      next = best;
      best = pick;
    } else if (next.commonness < 0 || pick.commonness < next.commonness) {
      next = pick;
    }
  }
  if (next.commonness < 0) next = best;  // the one test is made twice
  return {best.test, next.test, best.at, next.at};
}

size_t NextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size) {
#ifdef __x86_64__
  static const bool wide = HasWideBlocks();
  if (wide) return WideNextPlace(scan, text, from, limit, size);
#endif
  return Scan<Block16>(scan, text, from, limit, size);
}
