// SHA-256 (FIPS 180-4), fed in pieces: the digest of a document's integrity
// record. Written here because no library for it links statically into the
// viewer on every target at a size the viewer's budget allows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using Sha256Digest = std::array<uint8_t, 32>;

struct Sha256 {
  uint32_t state[8];
  uint64_t length = 0;  // bytes fed so far
  uint8_t block[64];
  size_t used = 0;      // bytes waiting in block
};

void Sha256Start(Sha256& s);
void Sha256Add(Sha256& s, const void* bytes, size_t count);
Sha256Digest Sha256Finish(Sha256& s);

// Whole 64-byte blocks into the state: by the processor's SHA instructions
// where it has them, else by the plain code, which the tests compare.
void Sha256Blocks(uint32_t state[8], const uint8_t* data, size_t blocks);
void Sha256BlocksPlain(uint32_t state[8], const uint8_t* data, size_t blocks);
