// UTF-8 text and the letter case of the scripts file names are commonly
// written in (Latin, Greek, Cyrillic), from tables built into the program,
// never from the host's locale.
#pragma once

#include <string>

// The character whose well-formed UTF-8 sequence starts at `at` (no overlong
// forms, surrogates or code points past 10FFFFh); `at` moves past it. False,
// and `at` unchanged, when there is none.
bool NextUtf8(const std::string& text, size_t& at, char32_t& c);
// The bytes of the well-formed sequence at p (1 for ASCII), or 0.
size_t Utf8SequenceLength(const unsigned char* p, size_t left);
// The character of the well-formed sequence of `length` bytes at p.
char32_t Utf8CodePoint(const unsigned char* p, size_t length);
bool IsUtf8(const std::string& text);
std::string Utf8Of(char32_t c);

// A letter's other case; any other character as it is. The pairs map one to
// one, so what is upper-cased lower-cases back to the same letter.
char32_t UpperLetter(char32_t c);
char32_t LowerLetter(char32_t c);
// Every well-formed character mapped; a byte that starts none stays as it is.
std::string MapLetters(const std::string& text, char32_t (*map)(char32_t));
