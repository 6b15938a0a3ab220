// UTF-8 text measured in screen columns, by the rules the screen draws it
// with: a wide character takes two columns, a combining mark or other
// zero-width character none (it joins the character before it), and ASCII
// controls and bytes that start no well-formed character one each (they
// show as their PC glyphs). A character that must never reach a terminal
// takes one column, as the replacement character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character of a text as the screen shows it.
struct ScreenChar {
  char32_t code = 0;  // the character; for a byte shown as its glyph, the byte
  bool byte = false;  // shown as its PC glyph byte
  int width = 1;      // 0, 1 or 2
  size_t length = 1;  // bytes of the text it stands for
};

// The character at byte offset `at` (less than text.size()).
ScreenChar ScreenCharAt(const std::string& text, size_t at);
int Utf8Columns(const std::string& text);
// The byte offset of the character that covers 0-based `column` (a wide
// character's offset for either of its columns; the marks after a
// character belong to it); text.size() past the end.
size_t ByteOfColumn(const std::string& text, int column);
// The 0-based column a byte offset starts at (an offset inside a character
// counts as that character's column; a zero-width one's is the column after
// the character it joins).
int ColumnOfByte(const std::string& text, size_t offset);

// A text shown decoded: well-formed UTF-8 holding a character beyond ASCII.
// Any other text shows a byte a column, as the PC character set.
bool ReadsAsUtf8(const std::string& text);
// Columns a decoded character takes.
int CharCells(char32_t c);
// Columns of a text without tabs, by the rule above.
int TextColumns(std::string_view text);
// The longest start of a text within both a byte and a column limit that
// ends at a character boundary.
std::string CutToColumns(const std::string& text, size_t maxBytes, int maxColumns);
