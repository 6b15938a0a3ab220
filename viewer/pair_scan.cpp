#include "pair_scan.h"

#include <algorithm>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

typedef signed char Block __attribute__((vector_size(16)));
constexpr size_t BlockSize = sizeof(Block);

Block Load(const char* at) {
  Block block;
  std::memcpy(&block, at, BlockSize);
  return block;
}

Block Filled(uint8_t byte) {
  Block block;
  std::memset(&block, byte, BlockSize);
  return block;
}

// A set's bytes, each filled across a block once before the scan.
struct BlockSet {
  Block bytes[3];
};

BlockSet Spread(const uint8_t* set) { return {{Filled(set[0]), Filled(set[1]), Filled(set[2])}}; }

inline __attribute__((always_inline)) Block InSet(Block block, const BlockSet& set) {
  return (block == set.bytes[0]) | (block == set.bytes[1]) | (block == set.bytes[2]);
}

// The first lane set in a mask of whole bytes, or BlockSize for none.
size_t FirstLane(Block mask) {
#ifdef __SSE2__
  int bits = _mm_movemask_epi8(__m128i(mask));
  return bits ? size_t(__builtin_ctz(unsigned(bits))) : BlockSize;
#else
  uint64_t words[2];
  std::memcpy(words, &mask, BlockSize);
  if (words[0]) return size_t(__builtin_ctzll(words[0]) / 8);
  if (words[1]) return 8 + size_t(__builtin_ctzll(words[1]) / 8);
  return BlockSize;
#endif
}

bool In(const uint8_t* set, char c) {
  auto byte = static_cast<uint8_t>(c);
  return byte == set[0] || byte == set[1] || byte == set[2];
}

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
  if (scan.every) return from < limit ? from : std::string::npos;
  const size_t reach = std::max(scan.firstAt, scan.secondAt);
  const BlockSet first = Spread(scan.first), second = Spread(scan.second);
  auto maskAt = [&](size_t at) {
    return InSet(Load(text + at + scan.firstAt), first) & InSet(Load(text + at + scan.secondAt), second);
  };
  size_t at = from;
  // Four blocks are passed over with one test; the block that holds a place
  // is then found one at a time.
  constexpr size_t Stride = 4 * BlockSize;
  for (; at + reach + Stride <= size && at + Stride <= limit; at += Stride) {
    if (FirstLane(maskAt(at) | maskAt(at + BlockSize) | maskAt(at + 2 * BlockSize) | maskAt(at + 3 * BlockSize)) <
        BlockSize) {
      break;
    }
  }
  for (; at + reach + BlockSize <= size && at < limit; at += BlockSize) {
    size_t lane = FirstLane(maskAt(at));
    if (lane < BlockSize) return at + lane < limit ? at + lane : std::string::npos;
  }
  for (; at < limit && at + reach < size; ++at) {
    if (In(scan.first, text[at + scan.firstAt]) && In(scan.second, text[at + scan.secondAt])) return at;
  }
  return std::string::npos;
}
