// The places a byte stands in a text, found sixty-four bytes a look: a
// document's line ends are found at little more than the cost of reading it,
// however short its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Calls each(offset) for every offset in [0, size) where `text` holds `byte`, in order.
template <typename Each>
void ForEachByte(const char* text, size_t size, char byte, Each&& each) {
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  auto mask16 = [&](size_t from) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))));
  };
  for (; at + 64 <= size; at += 64) {
    uint64_t mask = mask16(at) | mask16(at + 16) << 16 | mask16(at + 32) << 32 | mask16(at + 48) << 48;
    for (; mask; mask &= mask - 1) each(at + size_t(__builtin_ctzll(mask)));
  }
#endif
  for (const char* p; at < size && (p = static_cast<const char*>(std::memchr(text + at, byte, size - at)));) {
    at = size_t(p - text);
    each(at++);
  }
}
