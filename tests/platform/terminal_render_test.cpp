#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"
#include "platform/memory_backend.h"
#include "platform/terminal_render.h"
#include "platform/video.h"
#include "support/mini_terminal.h"

namespace {

// Renders video memory onto a mini terminal of the given size and returns
// the bytes sent.
struct Screen {
  MiniTerminal term;
  RenderState state;
  Screen(int rows, int cols) : term(rows, cols) {}
  std::string Show() {
    std::string out;
    RenderFrame(state, CaptureFrame(term.rows, term.columns), out);
    term.Feed(out);
    return out;
  }
};

void Fill(int row, const std::string& text, uint8_t attr = 0x07) {
  for (int c = 1; c <= ScreenColumns; ++c) {
    SetCell(row, c, c <= int(text.size()) ? uint8_t(text[size_t(c - 1)]) : ' ', attr);
  }
}

// Every visible cell of the terminal shows what video memory holds there.
void ExpectShows(const Screen& s, int terminalRows) {
  Frame f = CaptureFrame(terminalRows, s.term.columns);
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.columns; ++c) {
      RenderCell want = f.cells[size_t(r * f.columns + c)];
      MiniCell got = s.term.cells[size_t(r * s.term.columns + c)];
      ASSERT_EQ(got.glyph, Cp437Glyph(want.ch)) << "row " << r << " col " << c;
      ASSERT_EQ(got.attr, want.attr) << "row " << r << " col " << c;
    }
  }
  EXPECT_TRUE(s.term.faults.empty()) << s.term.faults.front();
}

std::string TextLine(int n) {
  return "Line " + std::to_string(n) + " of a document that has ordinary text in it, like this.";
}

}  // namespace

TEST(TerminalRender, ShowsEveryGlyphAndColourWithoutControlBytes) {
  UseMemoryBackend();
  for (int code = 0; code < 256; ++code) {
    SetCell(1 + code / 64, 1 + code % 64, uint8_t(code), uint8_t(code));
  }
  Screen s(25, 80);
  std::string out = s.Show();
  ExpectShows(s, 25);
  EXPECT_EQ(s.term.At(0, 1).glyph, U'☺');
  EXPECT_EQ(s.term.At(0, 27).glyph, U'←');
  EXPECT_EQ(s.term.At(1, 63).glyph, U'⌂');
  EXPECT_EQ(s.term.At(3, 4).glyph, U'─');
  EXPECT_EQ(s.term.bells, 0);
}

TEST(TerminalRender, RandomFramesAlwaysEndUpOnScreen) {
  UseMemoryBackend();
  std::mt19937 rng(7);
  Screen s(25, 80);
  for (int round = 0; round < 300; ++round) {
    int kind = int(rng() % 4);
    if (kind == 0) {  // a scroll by some rows, either way
      int by = int(rng() % 5) + 1;
      bool up = rng() % 2;
      for (int r = 2; r <= 24; ++r) {
        int from = up ? r + by : r - by;
        if (from >= 2 && from <= 24) Fill(r, TextLine(round * 100 + from));
      }
      Fill(up ? 24 : 2, TextLine(round));
    } else {
      for (int n = int(rng() % 40); n > 0; --n) {
        SetCell(int(rng() % 25) + 1, int(rng() % 80) + 1, uint8_t(rng()), uint8_t(rng()));
      }
    }
    SetCursorPosition(int(rng() % 25) + 1, int(rng() % 80) + 1);
    s.Show();
    ExpectShows(s, 25);
    EXPECT_EQ(s.term.row, CursorRow() - 1);
    EXPECT_EQ(s.term.col, CursorCol() - 1);
  }
}

TEST(TerminalRender, UnchangedFrameSendsNothing) {
  UseMemoryBackend();
  Fill(3, "hello");
  Screen s(25, 80);
  s.Show();
  EXPECT_EQ(s.Show(), "");
}

TEST(TerminalRender, OneLineScrollUsesTheTerminalsScrolling) {
  UseMemoryBackend();
  Screen s(25, 80);
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r));
  Fill(1, " F1=Help  Esc=Quit", 0x70);
  Fill(25, " Line 1 of 500", 0x1F);
  s.Show();
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r + 1));
  Fill(25, " Line 2 of 500", 0x1F);
  std::string out = s.Show();
  ExpectShows(s, 25);
  EXPECT_NE(out.find("\x1b[2;24r"), std::string::npos) << out;
  EXPECT_LE(out.size(), TextLine(25).size() + 45) << out;
  // The next scroll finds the region already set.
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r + 2));
  Fill(25, " Line 3 of 500", 0x1F);
  out = s.Show();
  ExpectShows(s, 25);
  EXPECT_EQ(out.find("r\x1b"), std::string::npos) << out;
  EXPECT_LE(out.size(), TextLine(26).size() + 35) << out;
  // And back down with reverse index.
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r));
  out = s.Show();
  ExpectShows(s, 25);
  EXPECT_NE(out.find("\x1bM"), std::string::npos) << out;
}

TEST(TerminalRender, ShortTerminalKeepsTheStatusLineOnItsLastRow) {
  UseMemoryBackend();
  for (int r = 1; r <= 25; ++r) Fill(r, "row " + std::to_string(r));
  Screen s(24, 60);
  s.Show();
  ExpectShows(s, 24);
  EXPECT_EQ(s.term.At(22, 4).glyph, U'2');  // row 23 on row 23
  EXPECT_EQ(s.term.At(23, 4).glyph, U'2');  // row 25 on the last row
  EXPECT_EQ(s.term.At(23, 5).glyph, U'5');
  // Only the rows that fit; row 24 is dropped.
  SetTextRows(50);
  Fill(50, "status");
  s.Show();
  ExpectShows(s, 24);
  EXPECT_EQ(s.term.At(23, 0).glyph, U's');
}

TEST(TerminalRender, TrueColourUsesTheVgaPalette) {
  EXPECT_EQ(SgrParameters(0x1E, false), "25;93;44");
  EXPECT_EQ(SgrParameters(0x8F, false), "5;97;40");
  EXPECT_EQ(SgrParameters(0x16, true), "25;38;2;170;85;0;48;2;0;0;170");
  UseMemoryBackend();
  Fill(1, "colours", 0x4E);
  Screen s(25, 80);
  s.state.trueColor = true;
  s.Show();
  ExpectShows(s, 25);
}

TEST(TerminalRender, UserGlyphsAreDrawnAsDotsAndUndone) {
  UseMemoryBackend();
  uint8_t full[16];
  std::fill(std::begin(full), std::end(full), 0xFF);
  SetCell(1, 1, 0xDD, 0x07);
  Screen s(25, 80);
  s.Show();
  EXPECT_EQ(s.term.At(0, 0).glyph, U'▌');
  LoadUserGlyphs(0xDD, 1, full);
  s.Show();
  EXPECT_EQ(s.term.At(0, 0).glyph, U'\u28FF');
  LoadStandardGlyphs();
  s.Show();
  EXPECT_EQ(s.term.At(0, 0).glyph, U'▌');
}
