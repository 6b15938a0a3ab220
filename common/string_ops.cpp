/*
 * Upper-cases text through a 256-entry byte table built at compile time from a-z and Cp850Pairs,
 * and through a table for two-byte UTF-8 characters that is built on first use. The in-place
 * routines take eight bytes at a time. When all eight are ASCII they use word arithmetic;
 * otherwise they look up the next eight bytes, or fewer at the end, in a table. The string
 * routines choose the UTF-8 rule or the PC rule by IsUtf8. The rest trim text, shift it by 1-based
 * position and read numbers.
 */
#include "string_ops.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

struct CasePair {
  unsigned char lower, upper;
};

// Each entry maps a lower-case byte to its capital. Every lower byte here is 80h or above, so for
// ASCII the table changes only a-z, the same bytes the word path changes.
constexpr CasePair Cp850Pairs[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
    {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
    {0x97, 0xEB}, {0x98, 'Y'},  {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0},
    {0xA3, 0xE9}, {0xA4, 0xA5}, {0xA6, 'A'},  {0xA7, 'O'},  {0xC6, 0xC7}, {0xD0, 0xD1},
    {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (auto pair : Cp850Pairs) table[pair.lower] = pair.upper;
  return table;
}

constexpr auto UpperTable = MakeUpperTable();

// The upper case of every character with a two-byte UTF-8 form
// (80h-7FFh); ASCII goes by UpperTable.
std::array<char16_t, 0x800> MakeUtf8UpperTable() {
  std::array<char16_t, 0x800> table{};
  for (char32_t c = 0; c < 0x800; ++c) {
    char32_t upper = UpperLetter(c);
    // A capital outside 80h-7FFh, such as an ASCII letter's, is refused and the character maps to
    // itself, so re-encoding never changes a sequence's length.
    table[c] = char16_t(upper >= 0x80 && upper < 0x800 ? upper : c);
  }
  return table;
}

constexpr uint64_t Ones = 0x0101010101010101ull, HighBits = 0x80 * Ones;

// a-z of eight bytes upper-cased at once, other bytes kept. Only the low
// seven bits take part in the sums, so no byte carries into the next.
uint64_t UpperAsciiLetters(uint64_t word) {
  uint64_t low = word & ~HighBits;
  uint64_t fromA = low + (0x80 - 'a') * Ones, pastZ = low + (0x80 - 'z' - 1) * Ones;
  // In each byte, fromA's high bit is set when the byte is at least 'a', and pastZ's when it is
  // past 'z'. For 'q' (71h) these are 90h and 76h, so 20h is subtracted, giving 51h 'Q'; ~word
  // leaves out bytes with their own high bit.
  return word - (((fromA & ~pastZ & ~word) & HighBits) >> 2);
}

// Eight bytes upper-cased when all are ASCII; false, nothing changed, else.
bool UpperAsciiWord(char* text) {
  uint64_t word;
  std::memcpy(&word, text, 8);
  if (word & HighBits) return false;
  word = UpperAsciiLetters(word);
  std::memcpy(text, &word, 8);
  return true;
}

bool InText(const std::string& text, int position) {
  return position >= 1 && position <= int(text.size());
}

}  // namespace

unsigned char UpperChar(unsigned char c) { return UpperTable[c]; }

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(UpperChar(static_cast<unsigned char>(c)));
  return text;
}

void UpperCaseBytes(char* text, size_t size) {
  for (size_t i = 0; i < size;) {
    // Both paths give the same result on ASCII; after a mixed block the word path is tried again.
    if (i + 8 <= size && UpperAsciiWord(text + i)) {
      i += 8;
      continue;
    }
    for (size_t stop = std::min(i + 8, size); i < stop; ++i) {
      text[i] = static_cast<char>(UpperTable[static_cast<unsigned char>(text[i])]);
    }
  }
}

void UpperCaseAscii(char* text, size_t size) {
  size_t i = 0;
  // UpperAsciiLetters already leaves high bytes alone, so no all-ASCII check is needed here.
  for (uint64_t word; i + 8 <= size; i += 8) {
    std::memcpy(&word, text + i, 8);
    word = UpperAsciiLetters(word);
    std::memcpy(text + i, &word, 8);
  }
  for (; i < size; ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = char(text[i] - 32);
  }
}

void UpperCaseUtf8(char* text, size_t size) {
  static const auto upper = MakeUtf8UpperTable();
  for (size_t i = 0; i < size;) {
    if (i + 8 <= size && UpperAsciiWord(text + i)) {
      i += 8;
      continue;
    }
    for (size_t stop = std::min(i + 8, size); i < stop;) {
      auto lead = static_cast<unsigned char>(text[i]);
      if (lead < 0x80) {
        text[i++] = static_cast<char>(UpperTable[lead]);
      } else if ((lead & 0xE0) == 0xC0 && i + 1 < size) {
        char16_t c = upper[size_t((lead & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F))];
        text[i++] = static_cast<char>(0xC0 | c >> 6);
        text[i++] = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        ++i;  // a longer sequence's bytes: no letter there changes case
      }
    }
  }
}

std::string UpperCaseText(const std::string& text) {
  return IsUtf8(text) ? MapLetters(text, UpperLetter) : UpperCase(text);
}

std::string UpperCaseName(const std::string& name) {
  if (IsUtf8(name)) return MapLetters(name, UpperLetter);
  std::string upper;
  for (char c : name) {
    auto code = static_cast<unsigned char>(c);
    // A high byte goes to Unicode, is upper-cased and comes back. A negative result means the
    // capital has no code page 437 byte, and then the byte is kept.
    int capital = code < 0x80 ? UpperChar(code) : Cp437FromUnicode(UpperLetter(Cp437Glyph(code)));
    upper += capital < 0 ? c : char(capital);
  }
  return upper;
}

std::string PcText(const std::string& text) {
  if (!IsUtf8(text)) return text;
  std::string pc;
  char32_t c;
  for (size_t at = 0; NextUtf8(text, at, c);) {
    int code = c < 0x80 ? int(c) : Cp437FromUnicode(c);
    pc += code < 0 ? '?' : char(code);
  }
  return pc;
}

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // "  ab \t" gives first 2 and last 3, so "ab".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void ReverseString(std::string& text) { std::reverse(text.begin(), text.end()); }

void DeleteCharAt(std::string& text, int position) {
  if (!InText(text, position)) return;
  // "abc" at 2 becomes "ac "; a position outside 1..size does nothing.
  text.erase(size_t(position - 1), 1);
  text += ' ';
}

void InsertBlankAt(std::string& text, int position) {
  if (!InText(text, position)) return;
  // "abc" at 2 becomes "a b".
  text.insert(size_t(position - 1), 1, ' ');
  text.pop_back();
}

std::string IntToText(int16_t value) { return std::to_string(value); }

std::string ConsoleNumber(int64_t value) {
  // 5 gives " 5 " and -5 gives "-5 ".
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

double ValueOf(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  double sign = 1;
  // Only spaces are skipped, not tabs. "-12.5x" reads 12, then adds 5 times a scale of 0.1 and
  // stops at x, giving -12.5; a second '.' also ends the number.
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
  double value = 0, scale = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      if (scale > 0) value += (c - '0') * (scale /= 10);
      else value = value * 10 + (c - '0');
    } else {
      break;
    }
  }
  return sign * value;
}
