// UTF-8 text and the letter case of the scripts file names are commonly
// written in (Latin, Greek, Cyrillic), from tables built into the program,
// never from the host's locale.
#pragma once

#include <cstddef>
#include <string>

// The character whose well-formed UTF-8 sequence starts at `at` (no overlong
// forms, surrogates or code points past 10FFFFh); `at` moves past it. False,
// and `at` unchanged, when there is none.
bool NextUtf8(const std::string& text, size_t& at, char32_t& c);
// The bytes of the well-formed sequence at p (1 for ASCII), or 0. Inline,
// as they are called a character at a time.
inline size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
  if (left == 0) return 0;
  unsigned lead = p[0];
  if (lead < 0x80) return 1;
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || length > left) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  // Overlong three- and four-byte forms, surrogates, and past 10FFFFh.
  bool outside = (lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0) || (lead == 0xF0 && p[1] < 0x90) ||
                 (lead == 0xF4 && p[1] >= 0x90);
  return outside ? 0 : length;
}

// The character of the well-formed sequence of `length` bytes at p.
inline char32_t Utf8CodePoint(const unsigned char* p, size_t length) {
  char32_t value = length == 1 ? p[0] : p[0] & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) value = (value << 6) | (p[i] & 0x3F);
  return value;
}

bool IsUtf8(const std::string& text);
std::string Utf8Of(char32_t c);

// A letter's other case; any other character as it is. The pairs map one to
// one, so what is upper-cased lower-cases back to the same letter.
char32_t UpperLetter(char32_t c);
char32_t LowerLetter(char32_t c);
// Every well-formed character mapped; a byte that starts none stays as it is.
std::string MapLetters(const std::string& text, char32_t (*map)(char32_t));
