// The PC character set (code page 437) and Unicode.
#pragma once

#include <string>

// The character a PC screen shows for a cell byte.
char32_t Cp437Glyph(unsigned char code);
// The same, encoded as UTF-8: never a control character.
std::string Cp437Utf8(unsigned char code);
// The code page 437 byte of a typed character: printable ASCII, or a byte of
// 80h-FFh; -1 when the set has none.
int Cp437FromUnicode(char32_t c);
