/*
 * Builds the emblem block appended to the programs. The block holds a count of display characters
 * and a count of glyphs, then each glyph's code and its sixteen scan lines, then the display text.
 * All of it sits behind a 4-byte length that counts itself.
 */
#include "emblem.h"

#include <cstdint>
#include <iterator>

#include "program_file.h"

namespace {

struct Glyph {
  uint8_t code;
  uint8_t rows[16];  // top scan line first, bit 7 the leftmost dot
};

// An open eye over three cells: the reader's mark.
constexpr Glyph Glyphs[] = {
    {0xDD, {0x00, 0x00, 0x00, 0x01, 0x07, 0x1F, 0x3E, 0x7C, 0xF8, 0x7C, 0x3E, 0x1F, 0x07, 0x01, 0x00, 0x00}},
    {0xDE, {0x00, 0x00, 0x7E, 0xFF, 0xC3, 0x3C, 0x7E, 0x66, 0x66, 0x7E, 0x3C, 0xC3, 0xFF, 0x7E, 0x00, 0x00}},
    {0xE0, {0x00, 0x00, 0x00, 0x80, 0xE0, 0xF8, 0x7C, 0x3E, 0x1F, 0x3E, 0x7C, 0xF8, 0xE0, 0x80, 0x00, 0x00}},
};

constexpr char DisplayString[] = "- \xDD\xDE\xE0";

}  // namespace

std::string EmblemBlock() {
  std::string payload;
  payload += char(sizeof DisplayString - 1);
  payload += char(std::size(Glyphs));
  for (const auto& g : Glyphs) {
    payload += char(g.code);
    payload.append(reinterpret_cast<const char*>(g.rows), sizeof g.rows);
  }
  payload += std::string(DisplayString, sizeof DisplayString - 1);
  std::string block;
  // sizeof includes the closing NUL, hence the minus one. Three 17-byte glyphs and five display
  // characters make a 58-byte payload, so the field holds 62.
  AppendLE32(block, int32_t(payload.size() + 4));
  return block + payload;
}
