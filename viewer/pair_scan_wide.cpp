// Built for processors with 32-byte blocks (x86-64 with AVX2); the caller
// asks the processor before it comes here.
#include "pair_scan_blocks.h"

#ifdef __AVX2__
size_t WideNextPlace(const PairScan& scan, const char* text, size_t from, size_t limit, size_t size) {
  return Scan<Block32>(scan, text, from, limit, size);
}
#endif
