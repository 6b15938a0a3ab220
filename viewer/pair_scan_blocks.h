// The scan of pair_scan.h, for blocks of 16 bytes and, where the file that
// includes this is built for them, of 32. It is built once for each width,
// so all of it is file-local: a routine the two builds shared could bring
// the wide build's instructions to a processor without them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pair_scan.h"

#if defined(__SSE2__) || defined(__AVX2__)
#include <immintrin.h>
#endif

// The wide scan, where the processor has it.
size_t WideNextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size);

namespace {

#define ALWAYS_INLINE inline __attribute__((always_inline))

constexpr size_t NoPlace = ~size_t(0);

typedef signed char Block16 __attribute__((vector_size(16)));

template <typename Block>
ALWAYS_INLINE Block Load(const char* at) {
  Block block;
  std::memcpy(&block, at, sizeof(Block));
  return block;
}

template <typename Block>
ALWAYS_INLINE Block Filled(uint8_t byte) {
  Block block;
  std::memset(&block, byte, sizeof(Block));
  return block;
}

// A test's bytes, each filled across a block once before the scan.
template <typename Block>
struct BlockTest {
  Block bits, value;
};

template <typename Block>
ALWAYS_INLINE BlockTest<Block> Spread(ByteTest test) {
  return {Filled<Block>(test.bits), Filled<Block>(test.value)};
}

// Where the two tests pass at their offsets from each place of a block.
template <typename Block>
ALWAYS_INLINE Block MaskAt(const PairScan& scan, const char* text, size_t at, const BlockTest<Block>& first,
                           const BlockTest<Block>& second) {
  return ((Load<Block>(text + at + scan.firstAt) | first.bits) == first.value) &
         ((Load<Block>(text + at + scan.secondAt) | second.bits) == second.value);
}

// The first lane set in a mask of whole bytes, or 16 for none.
ALWAYS_INLINE size_t FirstLane(Block16 mask) {
#ifdef __SSE2__
  int bits = _mm_movemask_epi8(__m128i(mask));
  return bits ? size_t(__builtin_ctz(unsigned(bits))) : 16;
#else
  uint64_t words[2];
  std::memcpy(words, &mask, 16);
  if (words[0]) return size_t(__builtin_ctzll(words[0]) / 8);
  if (words[1]) return 8 + size_t(__builtin_ctzll(words[1]) / 8);
  return 16;
#endif
}

ALWAYS_INLINE bool AnyLane(Block16 mask) { return FirstLane(mask) < 16; }

#ifdef __AVX2__
typedef signed char Block32 __attribute__((vector_size(32)));

ALWAYS_INLINE bool AnyLane(Block32 mask) { return _mm256_movemask_epi8(__m256i(mask)) != 0; }
#endif

ALWAYS_INLINE bool Passes(ByteTest test, char c) { return (static_cast<uint8_t>(c) | test.bits) == test.value; }

// Four blocks are passed over with one test; the block of 16 that holds a
// place is then found one at a time, and at the text's end byte by byte.
template <typename Block>
ALWAYS_INLINE size_t Scan(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size) {
  const size_t reach = scan.firstAt > scan.secondAt ? scan.firstAt : scan.secondAt;
  constexpr size_t Stride = 4 * sizeof(Block);
  const BlockTest<Block> first = Spread<Block>(scan.first), second = Spread<Block>(scan.second);
  size_t at = from;
  for (; at + reach + Stride <= size && at + Stride <= limit; at += Stride) {
    Block mask = MaskAt(scan, text, at, first, second) | MaskAt(scan, text, at + sizeof(Block), first, second) |
                 MaskAt(scan, text, at + 2 * sizeof(Block), first, second) |
                 MaskAt(scan, text, at + 3 * sizeof(Block), first, second);
    if (AnyLane(mask)) break;
  }
  const BlockTest<Block16> first16 = Spread<Block16>(scan.first), second16 = Spread<Block16>(scan.second);
  for (; at + reach + 16 <= size && at < limit; at += 16) {
    size_t lane = FirstLane(MaskAt(scan, text, at, first16, second16));
    if (lane < 16) return at + lane < limit ? at + lane : NoPlace;
  }
  for (; at < limit && at + reach < size; ++at) {
    if (Passes(scan.first, text[at + scan.firstAt]) && Passes(scan.second, text[at + scan.secondAt])) return at;
  }
  return NoPlace;
}

}  // namespace
