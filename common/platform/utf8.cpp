#include "platform/utf8.h"

#include <cstdint>

namespace {

// Upper-case letters from `first` to `last`, every `step`-th one, with their
// lower-case letter `toLower` code points further on. Letters whose case
// does not map one to one (ß, ı, ſ, final sigma) are left out, so a name
// upper-cased and lower-cased again is the name that was typed.
struct CaseRange {
  char32_t first, last;
  int32_t toLower;
  char32_t step;
};

constexpr CaseRange CaseRanges[] = {
    {0x41, 0x5A, 32, 1},      {0xC0, 0xD6, 32, 1},      {0xD8, 0xDE, 32, 1},      // ASCII, Latin-1
    {0x100, 0x12E, 1, 2},     {0x132, 0x136, 1, 2},     {0x139, 0x147, 1, 2},     // Latin Extended-A
    {0x14A, 0x176, 1, 2},     {0x178, 0x178, -0x79, 1}, {0x179, 0x17D, 1, 2},
    {0x386, 0x386, 0x26, 1},  {0x388, 0x38A, 0x25, 1},  {0x38C, 0x38C, 0x40, 1},  // Greek
    {0x38E, 0x38F, 0x3F, 1},  {0x391, 0x3A1, 32, 1},    {0x3A3, 0x3AB, 32, 1},
    {0x400, 0x40F, 80, 1},    {0x410, 0x42F, 32, 1},                              // Cyrillic
};

bool InRange(const CaseRange& r, char32_t upper) {
  return upper >= r.first && upper <= r.last && (upper - r.first) % r.step == 0;
}

}  // namespace

bool NextUtf8(const std::string& text, size_t& at, char32_t& c) {
  if (at >= text.size()) return false;
  auto p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  size_t length = Utf8SequenceLength(p, text.size() - at);
  if (length == 0) return false;
  c = Utf8CodePoint(p, length);
  at += length;
  return true;
}

bool IsUtf8(const std::string& text) {
  char32_t c;
  size_t at = 0;
  while (NextUtf8(text, at, c)) {
  }
  return at == text.size();
}

std::string Utf8Of(char32_t c) {
  if (c < 0x80) return std::string(1, char(c));
  std::string out;
  int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  constexpr unsigned char Lead[] = {0, 0xC0, 0xE0, 0xF0};
  out += char(Lead[continuations] | (c >> (6 * continuations)));
  for (int i = continuations - 1; i >= 0; --i) out += char(0x80 | ((c >> (6 * i)) & 0x3F));
  return out;
}

char32_t LowerLetter(char32_t c) {
  for (const auto& r : CaseRanges) {
    if (InRange(r, c)) return char32_t(int32_t(c) + r.toLower);
  }
  return c;
}

char32_t UpperLetter(char32_t c) {
  for (const auto& r : CaseRanges) {
    char32_t upper = char32_t(int32_t(c) - r.toLower);
    if (InRange(r, upper)) return upper;
  }
  return c;
}

std::string MapLetters(const std::string& text, char32_t (*map)(char32_t)) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    char32_t c;
    if (NextUtf8(text, at, c)) out += Utf8Of(map(c));
    else out += text[at++];
  }
  return out;
}
