/*
 * Turns VGA text cells into what a terminal is sent. Colours become SGR sequences in 16-colour or
 * 24-bit form. Each code page 437 code gets its glyph text, and user-defined glyphs are drawn as
 * braille. Carried Unicode characters are kept to the columns their cell has. RefreshGlyphs keeps
 * the RenderState's glyph table in step with the glyph generation and spoils the shown copy of
 * each cell whose glyph changed, so that it is painted again.
 */
#include "platform/terminal_cells.h"

#include "platform/char_width.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace {

// VGA colour bits run blue, green, red from low to high, and ANSI's run red, green, blue, so VGA 1
// (blue) maps to ANSI 4 and VGA 4 (red) to ANSI 1.
constexpr int AnsiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint32_t VgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string Rgb(int base, int colour) {
  uint32_t rgb = VgaRgb[colour];
  return std::to_string(base) + ";2;" + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

// The user glyph as braille dots, 2 × 4 blocks of its 8 × 16 pixels.
std::string Braille(const uint8_t* bitmap) {
  // The Unicode braille bit of each dot, for the left and right columns, top to bottom. The bottom
  // row's dots are bits 0x40 and 0x80.
  static constexpr int DotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  int dots = 0;
  for (int dx = 0; dx < 2; ++dx) {
    for (int dy = 0; dy < 4; ++dy) {
      int lit = 0;
      for (int y = dy * 4; y < dy * 4 + 4; ++y) {
        for (int x = dx * 4; x < dx * 4 + 4; ++x) lit += (bitmap[y] >> (7 - x)) & 1;
      }
      // A dot is lit when at least 4 of its block's 16 pixels are set.
      if (lit >= 4) dots |= DotBit[dx][dy];
    }
  }
  char32_t c = 0x2800 + char32_t(dots);
  // Braille code points lie in U+2800..U+28FF, so three UTF-8 bytes always hold one.
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

}  // namespace

const RenderCell UnknownCell{0, 0, {CellKind::Single, {0x110000}}};

std::string Colour(bool background, int colour, bool trueColor) {
  if (trueColor) return Rgb(background ? 48 : 38, colour);
  // Bright foregrounds use the 90s range; a background uses only the low three bits. Colour 12 as
  // a foreground gives 90 + AnsiOfVga[4] = 91.
  int base = background ? 40 : (colour >= 8 ? 90 : 30);
  return std::to_string(base + AnsiOfVga[colour & 7]);
}

namespace {

// The colours an attribute shows in: an underlined one's are white.
int ShownColours(int attr) { return Underlined(uint8_t(attr)) ? (attr & 0x88) | 0x07 : attr; }

}  // namespace

std::string SgrChange(int from, uint8_t attr, bool trueColor) {
  std::string params;
  auto add = [&](const std::string& p) { params += (params.empty() ? "" : ";") + p; };
  const bool underline = Underlined(attr);
  // From an unknown state everything is reset first (an empty parameter
  // is 0), so that only blink and underline that are on need naming.
  const int shown = ShownColours(attr), old = from < 0 ? (~shown & 0x7F) : ShownColours(from);
  // From an unknown state, underline is named only when it is on; otherwise 4 or 24 is sent only
  // on a change.
  if (from < 0 ? underline : Underlined(uint8_t(from)) != underline) add(underline ? "4" : "24");
  if ((old ^ shown) & 0x80) add(shown & 0x80 ? "5" : "25");
  if ((old ^ shown) & 0x0F) add(Colour(false, shown & 15, trueColor));
  if ((old ^ shown) & 0x70) add(Colour(true, (shown >> 4) & 7, trueColor));
  // From an unknown state the sequence opens with an empty parameter. If 0x07 is not underlined,
  // it gives ESC[;37;40m.
  return "\x1b[" + std::string(from < 0 ? ";" : "") + params + "m";
}

void RefreshGlyphs(RenderState& s) {
  if (s.glyphGeneration == GlyphGeneration()) return;
  s.glyphGeneration = GlyphGeneration();
  for (int code = 0; code < 256; ++code) {
    const uint8_t* user = s.drawUserGlyphs ? UserGlyph(uint8_t(code)) : nullptr;
    std::string text = user ? Braille(user) : Cp437Utf8(uint8_t(code));
    std::string& old = s.glyphs[size_t(code)];
    // A code drawn for the first time (old empty) spoils no shown cell. Only a glyph whose text
    // really changed does.
    bool redraw = !old.empty() && old != text;
    old = text;
    if (!redraw) continue;
    for (auto& cell : s.shown) {
      if (cell.ch == code && cell.carried.kind == CellKind::Byte) cell.attr ^= 0xFF;  // marks it as not what the terminal shows
    }
  }
}

bool SettledWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string CarriedText(const CarriedChar& carried) {
  int width = carried.kind == CellKind::WideLead ? 2 : 1;
  char32_t base = carried.text[0];
  // When the base's width differs from the cell's, U+FFFD stands in, with a space after it for a
  // two-column cell, so the terminal's columns stay aligned.
  if (CharWidth(base) != width) return width == 2 ? "\xEF\xBF\xBD " : "\xEF\xBF\xBD";
  std::string text = Utf8Of(base);
  for (size_t i = 1; i < carried.text.size() && carried.text[i]; ++i) {
    // After the base, only zero-width characters are kept, and the first zero ends the list.
    if (CharWidth(carried.text[i]) == 0) text += Utf8Of(carried.text[i]);
  }
  return text;
}

// An underlined blank shows its line.
bool IsBlank(const RenderCell& cell) {
  return cell.ch == ' ' && cell.carried.kind == CellKind::Byte && !Underlined(cell.attr);
}

