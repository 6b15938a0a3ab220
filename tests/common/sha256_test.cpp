#include "sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Hex(const Sha256Digest& d) {
  std::string out;
  for (uint8_t b : d) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
  return out;
}

// Fed in pieces of `step` bytes: the digest may not depend on how the
// bytes arrive.
std::string DigestOf(const std::string& text, size_t step) {
  Sha256 s;
  Sha256Start(s);
  for (size_t at = 0; at < text.size(); at += step) Sha256Add(s, text.data() + at, std::min(step, text.size() - at));
  return Hex(Sha256Finish(s));
}

}  // namespace

// The standard's own examples, with the padding's edge cases: 55, 56 and
// 64 bytes put the length in the last block or in one more.
TEST(Sha256, GivesTheStandardDigests) {
  struct Case {
    std::string text, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (size_t step : {size_t(1), size_t(7), size_t(64), size_t(1) << 20}) {
      EXPECT_EQ(DigestOf(c.text, step), c.digest) << c.text.size() << " bytes in pieces of " << step;
    }
  }
}

// The processor's instructions, where this machine has them, and the
// plain code agree on every state and block.
TEST(Sha256, BothWaysAgree) {
  std::string data(64 * 300, '\0');
  uint32_t seed = 12345;
  for (char& c : data) c = char((seed = seed * 1103515245 + 12345) >> 16);
  uint32_t fast[8] = {1, 2, 3, 4, 5, 6, 7, 8}, plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (size_t blocks : {size_t(1), size_t(2), size_t(297)}) {
    Sha256Blocks(fast, reinterpret_cast<const uint8_t*>(data.data()), blocks);
    Sha256BlocksPlain(plain, reinterpret_cast<const uint8_t*>(data.data()), blocks);
    EXPECT_TRUE(std::equal(fast, fast + 8, plain)) << blocks;
  }
}
