/*
 * Computes SHA-256 a piece at a time. Sha256Start sets the state, Sha256Add gathers bytes into
 * 64-byte blocks, and Sha256Finish pads the message and reads the digest out. Whole blocks go
 * through Sha256Blocks, which picks the processor's SHA instructions on x86-64 when CPUID reports
 * them and the plain Compress otherwise. Finish feeds its padding through Add, so it changes the
 * state, and a Sha256 must be started again before a second message.
 */
#include "sha256.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t Rounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// For n from 1 to 31 only; every call here passes a constant in that range.
constexpr uint32_t Rotate(uint32_t x, int n) { return x >> n | x << (32 - n); }

// One block: its 16 big-endian words are widened to the 64-word schedule, 64 rounds run on a copy
// of the state, and the results are added back.
void Compress(uint32_t state[8], const uint8_t* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
           block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ w[i - 15] >> 3;
    uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ w[i - 2] >> 10;
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    // Round i adds its own constant and its own schedule word.
    uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + Rounds[i] + w[i];
    uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
  }
  const uint32_t add[8] = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[i] += add[i];
}

#if defined(__x86_64__)
// The processor's SHA extensions: four rounds an instruction, several times
// the plain code's speed on a large document.
__attribute__((target("sha,sse4.1"))) void CompressWithShaExtensions(uint32_t state[8], const uint8_t* data,
                                                                      size_t blocks) {
  // The shuffle turns each 32-bit word of the little-endian load around, so the words read
  // big-endian as the standard needs.
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
  __m128i state1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  // The instructions keep the state as two lanes, A, B, E, F and C, D, G, H, not in the order of
  // state[].
  __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
  state1 = _mm_blend_epi16(state1, tmp, 0xF0);       // CDGH
  for (; blocks > 0; --blocks, data += 64) {
    const __m128i abef = state0, cdgh = state1;
    __m128i w[4];
    // Unrolled whole, the four message words stay in registers.
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      // Each pass does four rounds through two sha256rnds2 of two rounds each. Its four schedule
      // words sit in a ring of four registers, loaded for the first four passes and computed
      // later.
      if (i < 4) w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteOrder);
      __m128i msg = _mm_add_epi32(w[i % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(Rounds + 4 * i)));
      state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
      // msg2 finishes the words four passes ahead, and msg1 below starts them. Both stop where no
      // later words are needed.
      if (i >= 3 && i <= 14) {
        __m128i& next = w[(i + 1) % 4];
        next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(w[i % 4], w[(i + 3) % 4], 4)), w[i % 4]);
      }
      // The shuffle moves the upper two words of msg down for the second pair of rounds.
      state0 = _mm_sha256rnds2_epu32(state0, state1, _mm_shuffle_epi32(msg, 0x0E));
      if (i >= 1 && i <= 12) w[(i + 3) % 4] = _mm_sha256msg1_epu32(w[(i + 3) % 4], w[i % 4]);
    }
    state0 = _mm_add_epi32(state0, abef);
    state1 = _mm_add_epi32(state1, cdgh);
  }
  // Back from the two lanes to the order of state[].
  tmp = _mm_shuffle_epi32(state0, 0x1B);          // FEBA
  state1 = _mm_shuffle_epi32(state1, 0xB1);       // DCHG
  state0 = _mm_blend_epi16(tmp, state1, 0xF0);    // DCBA
  state1 = _mm_alignr_epi8(state1, tmp, 8);       // HGFE
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), state0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), state1);
}

bool HaveShaExtensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  const bool sha = __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
  // The byte shuffle needs SSSE3 as well as SHA and SSE4.1.
  return sha && __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSE4_1) && (c & bit_SSSE3);
}
#endif

}  // namespace

void Sha256BlocksPlain(uint32_t state[8], const uint8_t* data, size_t blocks) {
  for (; blocks > 0; --blocks, data += 64) Compress(state, data);
}

void Sha256Blocks(uint32_t state[8], const uint8_t* data, size_t blocks) {
#if defined(__x86_64__)
  // The processor is checked once, on the first call.
  static const bool extensions = HaveShaExtensions();
  if (extensions) return CompressWithShaExtensions(state, data, blocks);
#endif
  Sha256BlocksPlain(state, data, blocks);
}

void Sha256Start(Sha256& s) {
  constexpr uint32_t Initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::memcpy(s.state, Initial, sizeof Initial);
  s.length = 0;
  s.used = 0;
}

// length counts every byte fed, including Finish's padding.
void Sha256Add(Sha256& s, const void* bytes, size_t count) {
  auto in = static_cast<const uint8_t*>(bytes);
  s.length += count;
  // A partly filled block is completed first. With 60 bytes waiting and 10 fed, 4 complete it and
  // 6 are left waiting.
  if (s.used > 0) {
    size_t take = count < 64 - s.used ? count : 64 - s.used;
    std::memcpy(s.block + s.used, in, take);
    s.used += take, in += take, count -= take;
    if (s.used < 64) return;
    Sha256Blocks(s.state, s.block, 1);
    s.used = 0;
  }
  // Whole blocks are hashed straight from the input without copying.
  Sha256Blocks(s.state, in, count / 64);
  in += count / 64 * 64;
  count %= 64;
  std::memcpy(s.block, in, count);
  s.used = count;
}

Sha256Digest Sha256Finish(Sha256& s) {
  // Taken before the padding is fed, which adds to length.
  const uint64_t bits = s.length * 8;
  uint8_t tail[72] = {0x80};
  // The padding brings the waiting bytes to 56 mod 64 before the 8-byte length. With 10 bytes
  // waiting, pad is 46 and 64 bytes end the message; with 60, pad is 60 and 128 bytes end it. The
  // 72-byte tail holds the largest case, 56 waiting.
  const size_t pad = (s.used < 56 ? 56 : 120) - s.used;
  for (int i = 0; i < 8; ++i) tail[pad + size_t(i)] = uint8_t(bits >> (56 - 8 * i));
  Sha256Add(s, tail, pad + 8);
  Sha256Digest digest;
  // Each state word gives four digest bytes, high byte first.
  for (int i = 0; i < 32; ++i) digest[size_t(i)] = uint8_t(s.state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}
