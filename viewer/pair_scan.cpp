#include "pair_scan.h"

#include <cstring>
#include <string>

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

Block InSet(Block block, const uint8_t* set) {
  return (block == Filled(set[0])) | (block == Filled(set[1])) | (block == Filled(set[2]));
}

// The first lane set in a mask of whole bytes, or BlockSize for none.
size_t FirstLane(Block mask) {
  uint64_t words[2];
  std::memcpy(words, &mask, BlockSize);
  if (words[0]) return size_t(__builtin_ctzll(words[0]) / 8);
  if (words[1]) return 8 + size_t(__builtin_ctzll(words[1]) / 8);
  return BlockSize;
}

bool In(const uint8_t* set, char c) {
  auto byte = static_cast<uint8_t>(c);
  return byte == set[0] || byte == set[1] || byte == set[2];
}

void Fill(uint8_t* set, const uint8_t* bytes, int count) {
  for (int i = 0; i < 3; ++i) set[i] = bytes[i < count ? i : 0];
}

}  // namespace

PairScan PairScanOf(const uint8_t* first, int firstCount, const uint8_t* second, int secondCount) {
  PairScan scan;
  scan.every = firstCount > 3;
  if (!scan.every) Fill(scan.first, first, firstCount);
  scan.pair = secondCount > 0 && secondCount <= 3;
  if (scan.pair) Fill(scan.second, second, secondCount);
  return scan;
}

size_t NextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size) {
  if (scan.every) return from < limit ? from : std::string::npos;
  size_t at = from;
  // Each block's next byte is loaded too, so the last block ends a byte early.
  for (; at + BlockSize < size && at < limit; at += BlockSize) {
    Block mask = InSet(Load(text + at), scan.first);
    if (scan.pair) mask &= InSet(Load(text + at + 1), scan.second);
    size_t lane = FirstLane(mask);
    if (lane < BlockSize) return at + lane < limit ? at + lane : std::string::npos;
  }
  for (; at < limit; ++at) {
    if (In(scan.first, text[at]) && (!scan.pair || (at + 1 < size && In(scan.second, text[at + 1])))) return at;
  }
  return std::string::npos;
}
