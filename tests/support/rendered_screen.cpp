/*
 * Drives the terminal renderer against a MiniTerminal. Show renders the current captured frame
 * with the RenderState kept between calls and feeds the bytes to the terminal; ExpectShows
 * compares every cell with a fresh capture of the same frame.
 */
#include "support/rendered_screen.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

std::string RenderedScreen::Show() {
  std::string out;
  RenderFrame(state, CaptureFrame(term.rows, term.columns), out);
  term.Feed(out);
  return out;
}

void RenderedScreen::Resize(int rows, int columns) {
  // A new MiniTerminal discards the old cells and cursor, so the picture must be rebuilt from
  // scratch.
  term = MiniTerminal(rows, columns);
  state.fresh = true;
}

void ExpectShows(const RenderedScreen& s) {
  Frame f = CaptureFrame(s.term.rows, s.term.columns);
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.columns; ++c) {
      RenderCell want = f.cells[size_t(r * f.columns + c)];
      MiniCell got = s.term.cells[size_t(r * s.term.columns + c)];
      const auto& text = want.carried.text;
      char32_t glyph = want.carried.kind == CellKind::Byte       ? Cp437Glyph(want.ch)
                       : want.carried.kind == CellKind::WideTail ? 0
                                                                 : text[0];
      std::u32string marks;
      // Later code points, up to the first 0, are marks.
      for (size_t i = 1; i < text.size() && text[i]; ++i) marks += text[i];
      ASSERT_EQ(got.glyph, glyph) << "row " << r << " col " << c;
      ASSERT_EQ(got.marks, marks) << "row " << r << " col " << c;
      // A blank compares only the upper four bits, background and blink.
      uint8_t seen = glyph == U' ' && marks.empty() ? 0xF0 : 0xFF;
      // An underlined cell shows white.
      const bool underlined = Underlined(want.attr);
      // Example: attribute 0x1E gives (0x1E & 0x88) | 0x07 = 0x0F; the bright and blink bits stay
      // and the background is dropped.
      uint8_t shown = underlined ? uint8_t((want.attr & 0x88) | 0x07) : want.attr;
      ASSERT_EQ(got.attr & seen, shown & seen) << "row " << r << " col " << c;
      ASSERT_EQ(got.underline, underlined) << "row " << r << " col " << c;
    }
  }
  // The message, which reads front(), is built only when the check fails, so an empty list is
  // never read.
  EXPECT_TRUE(s.term.faults.empty()) << s.term.faults.front();
}
