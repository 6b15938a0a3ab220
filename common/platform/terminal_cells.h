// What a cell sends to a terminal: its colours and its text, user glyphs
// and carried characters included.
#pragma once

#include <string>

#include "platform/terminal_render.h"

// What the terminal shows where it blanked half of a wide character: equal
// to no cell a frame can want, so it is painted again.
extern const RenderCell UnknownCell;

// The SGR parameter of a VGA colour, as foreground or background.
std::string Colour(bool background, int colour, bool trueColor);
// The SGR sequence from the attribute `from` (-1: unknown) to `attr`,
// naming only what differs.
std::string SgrChange(int from, uint8_t attr, bool trueColor);
// Takes a change of the user glyphs into the glyph table; the cells drawn
// with a changed glyph are marked as not shown.
void RefreshGlyphs(RenderState& s);
// Wide characters every terminal has long drawn over two columns: Hangul,
// CJK ideographs and syllables, fullwidth forms.
bool SettledWide(char32_t c);
// A carried character as UTF-8. Whatever was stored, nothing that could
// act as a control is sent, and the base takes the columns its cell does.
std::string CarriedText(const CarriedChar& carried);
bool IsBlank(const RenderCell& cell);
