#include <gtest/gtest.h>

#include <random>

#include "platform/cp437.h"
#include "platform/memory_backend.h"
#include "platform/terminal_render.h"
#include "platform/video.h"
#include "screen.h"
#include "support/rendered_screen.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

void Fill(int row, const std::string& text, uint8_t attr = 0x07) {
  for (int c = 1; c <= ScreenColumns(); ++c) {
    SetCell(row, c, c <= int(text.size()) ? uint8_t(text[size_t(c - 1)]) : ' ', attr);
  }
}

std::string TextLine(int n) {
  return "Line " + std::to_string(n) + " of a document that has ordinary text in it, like this.";
}

// Lines that share no columns with their neighbours, as prose does.
std::string ProseLine(int n) {
  static const char* const Words[] = {"the", "river", "of", "quiet", "stone", "and", "a", "lantern", "by", "night"};
  std::mt19937 rng{uint32_t(n)};
  std::string line;
  while (line.size() < 60) line += std::string(line.empty() ? "" : " ") + Words[rng() % 10];
  return line;
}

}  // namespace

TEST(TerminalRender, ShowsEveryGlyphAndColourWithoutControlBytes) {
  UseMemoryBackend();
  for (int code = 0; code < 256; ++code) {
    SetCell(1 + code / 64, 1 + code % 64, uint8_t(code), uint8_t(code));
  }
  RenderedScreen s(25, 80);
  std::string out = s.Show();
  ExpectShows(s);
  EXPECT_EQ(s.term.At(0, 1).glyph, U'☺');
  EXPECT_EQ(s.term.At(0, 27).glyph, U'←');
  EXPECT_EQ(s.term.At(1, 63).glyph, U'⌂');
  EXPECT_EQ(s.term.At(3, 4).glyph, U'─');
  EXPECT_EQ(s.term.bells, 0);
}

TEST(TerminalRender, RandomFramesAlwaysEndUpOnScreen) {
  UseMemoryBackend();
  std::mt19937 rng(7);
  RenderedScreen s(25, 80);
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
    ExpectShows(s);
    EXPECT_EQ(s.term.row, CursorRow() - 1);
    EXPECT_EQ(s.term.col, CursorCol() - 1);
  }
}

TEST(TerminalRender, UnchangedFrameSendsNothing) {
  UseMemoryBackend();
  Fill(3, "hello");
  RenderedScreen s(25, 80);
  s.Show();
  EXPECT_EQ(s.Show(), "");
}

// Whatever a program before left on, the first frame shows only its own.
TEST(TerminalRender, AFreshScreenResetsWhatTheTerminalWasLeftIn) {
  UseMemoryBackend();
  Fill(3, "hello", 0x1F);
  Fill(4, "blinking", 0x8E);
  RenderedScreen s(25, 80);
  s.term.underline = true;
  s.term.attr = 0x80;
  s.Show();
  ExpectShows(s);
}

TEST(TerminalRender, OneLineScrollUsesTheTerminalsScrolling) {
  UseMemoryBackend();
  RenderedScreen s(25, 80);
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r));
  Fill(1, " F1=Help  Esc=Quit", 0x70);
  Fill(25, " Line 1 of 500", 0x1F);
  std::string first = s.Show();
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r + 1));
  Fill(25, " Line 2 of 500", 0x1F);
  std::string out = s.Show();
  ExpectShows(s);
  EXPECT_NE((first + out).find("\x1b[2;24r"), std::string::npos) << out;
  EXPECT_LE(out.size(), TextLine(25).size() + 45) << out;
  // The next scroll finds the region already set.
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r + 2));
  Fill(25, " Line 3 of 500", 0x1F);
  out = s.Show();
  ExpectShows(s);
  EXPECT_EQ(out.find("r\x1b"), std::string::npos) << out;
  EXPECT_LE(out.size(), TextLine(26).size() + 35) << out;
  // And back down: reverse index for one line, lines inserted for more.
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r + 1));
  out = s.Show();
  ExpectShows(s);
  EXPECT_NE(out.find("\x1bM"), std::string::npos) << out;
  for (int r = 2; r <= 24; ++r) Fill(r, TextLine(r - 2));
  out = s.Show();
  ExpectShows(s);
  EXPECT_NE(out.find("\x1b[3L"), std::string::npos) << out;
}

// A number far from the cursor that changes on every frame is saved with
// ESC 7 and reached again with ESC 8, which brings back its colours too.
TEST(TerminalRender, AChangingFarNumberIsReachedBySavedPlace) {
  UseMemoryBackend();
  for (int r = 1; r <= 24; ++r) Fill(r, TextLine(r));
  SetCursorPosition(1, 1);
  RenderedScreen s(25, 80);
  std::vector<std::string> sent;
  for (int n = 101; n <= 104; ++n) {
    Fill(25, " Line " + std::to_string(n) + " of 500", 0x1F);
    sent.push_back(s.Show());
    ExpectShows(s);
  }
  EXPECT_EQ(sent[2], "\x1b" "83\x1b[H");
  EXPECT_EQ(sent[3], "\x1b" "84\x1b[H");
}

// A line down with the status number changing costs the new line and
// little more, whichever colour the last frame ended in.
TEST(TerminalRender, LineDownWithAChangingStatusSendsLittleBesidesTheLine) {
  UseMemoryBackend();
  SetCursorPosition(1, 1);
  RenderedScreen s(25, 80);
  for (int top = 1; top <= 6; ++top) {
    for (int r = 1; r <= 24; ++r) Fill(r, TextLine(top + r));
    Fill(25, " Line " + std::to_string(top) + " of 500", 0x17);
    std::string out = s.Show();
    ExpectShows(s);
    if (top >= 3) {
      EXPECT_LE(out.size(), TextLine(top + 24).size() + 15) << top << " " << out;
    }
  }
}

// A fresh screen sets the region the text scrolls in, so the first line
// down costs what the later ones do.
TEST(TerminalRender, TheFirstLineDownSendsLittleBesidesTheLine) {
  UseMemoryBackend();
  for (int rows : {25, 50}) {
    SetTextRows(rows);
    ShowCursor(false);
    RenderedScreen s(rows, 80);
    for (int top = 1; top <= 2; ++top) {
      Fill(1, " F1=Help  Esc=Quit", 0x1F);
      for (int r = 2; r < rows; ++r) Fill(r, TextLine(top + r));
      Fill(rows, " Line " + std::to_string(top) + " of 500", 0x17);
      std::string out = s.Show();
      ExpectShows(s);
      if (top == 2) {
        EXPECT_LE(out.size(), TextLine(top + rows - 1).size() + 15) << rows << " " << out;
      }
    }
  }
  SetTextRows(25);
}

// A page down keeps a few lines: the region scrolls up from wherever the
// status row's change left the cursor, which goes straight to the new lines.
TEST(TerminalRender, APageDownSendsLittleBesidesTheNewLines) {
  UseMemoryBackend();
  ShowCursor(false);
  RenderedScreen s(25, 80);
  for (int top : {1, 21, 41}) {
    Fill(1, " F1=Help  Esc=Quit", 0x1F);
    for (int r = 2; r <= 24; ++r) Fill(r, ProseLine(top + r));
    Fill(25, " Line " + std::to_string(top) + " of 500", 0x17);
    std::string out = s.Show();
    ExpectShows(s);
    size_t text = 0;
    for (int r = 5; r <= 24; ++r) text += ProseLine(top + r).size() + (r < 24 ? 2 : 0);
    // The scroll and the way to the first new line (9 bytes), the status
    // row's digit with its place and colour (15).
    if (top > 21) {
      EXPECT_LE(out.size(), text + 24) << out;
    }
  }
}

TEST(TerminalRender, ShortTerminalKeepsTheStatusLineOnItsLastRow) {
  UseMemoryBackend();
  for (int r = 1; r <= 25; ++r) Fill(r, "row " + std::to_string(r));
  RenderedScreen s(24, 60);
  s.Show();
  ExpectShows(s);
  EXPECT_EQ(s.term.At(22, 4).glyph, U'2');  // row 23 on row 23
  EXPECT_EQ(s.term.At(23, 4).glyph, U'2');  // row 25 on the last row
  EXPECT_EQ(s.term.At(23, 5).glyph, U'5');
  // Only the rows that fit; row 24 is dropped.
  SetTextRows(50);
  Fill(50, "status");
  s.Show();
  ExpectShows(s);
  EXPECT_EQ(s.term.At(23, 0).glyph, U's');
}

TEST(TerminalRender, TrueColourUsesTheVgaPalette) {
  EXPECT_EQ(SgrParameters(0x1E, false), "25;93;44");
  EXPECT_EQ(SgrParameters(0x8F, false), "5;97;40");
  EXPECT_EQ(SgrParameters(0x16, true), "25;38;2;170;85;0;48;2;0;0;170");
  UseMemoryBackend();
  Fill(1, "colours", 0x4E);
  RenderedScreen s(25, 80);
  s.state.trueColor = true;
  s.Show();
  ExpectShows(s);
}

TEST(TerminalRender, UserGlyphsAreDrawnAsDotsAndUndone) {
  UseMemoryBackend();
  uint8_t full[16];
  std::fill(std::begin(full), std::end(full), 0xFF);
  SetCell(1, 1, 0xDD, 0x07);
  RenderedScreen s(25, 80);
  s.Show();
  EXPECT_EQ(s.term.At(0, 0).glyph, U'▌');
  LoadUserGlyphs(0xDD, 1, full);
  s.Show();
  EXPECT_EQ(s.term.At(0, 0).glyph, U'\u28FF');
  LoadStandardGlyphs();
  s.Show();
  EXPECT_EQ(s.term.At(0, 0).glyph, U'▌');
}

TEST(TerminalRender, CarriedCharactersGoOutAsUtf8) {
  UseMemoryBackend();
  PutUtf8("Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac caf\xc3\xa9 e\xcc\x81 \xf0\x9f\x98\x80! \xd0\xbc\xd0\xbe\xd1\x81", 2, 1, 0x1E);
  RenderedScreen s(25, 80);
  std::string out = s.Show();
  ExpectShows(s);
  // Two wide characters follow each other with no cursor move between.
  EXPECT_NE(out.find("\xe6\x9d\xb1\xe4\xba\xac"), std::string::npos);
  EXPECT_NE(out.find("e\xcc\x81"), std::string::npos);  // the mark right after its base
  // Where terminals may disagree on an emoji's width, the next character places itself.
  EXPECT_NE(out.find("\xf0\x9f\x98\x80\x1b[22G!"), std::string::npos) << out;
}

TEST(TerminalRender, NoControlCharacterIsEverSent) {
  UseMemoryBackend();
  PutUtf8("a\xc2\x9b" "31m\xc2\x85\xe2\x80\xae" "b\x1b[2J", 1, 1, 0x07);
  // Whatever a program stores beside a cell goes out harmless too.
  const char32_t hostile[] = {0x9B, 0x1B, 0x7F, 0xD800, 0x110000, 0xFFFE, 0x202E};
  int col = 1;
  for (char32_t c : hostile) {
    SetCell(3, col, '?', 0x07);
    SetCarried(CellIndex(3, col), {CellKind::Single, {U'x', c}});
    SetCell(4, col, '?', 0x07);
    SetCarried(CellIndex(4, col++), {CellKind::Single, {c}});
  }
  RenderedScreen s(25, 80);
  std::string out = s.Show();
  EXPECT_TRUE(s.term.faults.empty()) << s.term.faults.front();
  for (const char* bad : {"\xc2\x9b", "\xc2\x85", "\xe2\x80\xae", "b\x1b", "\x7f"}) {
    EXPECT_EQ(out.find(bad), std::string::npos) << bad;
  }
  EXPECT_EQ(s.term.At(0, 1).glyph, 0xFFFD);
}

TEST(TerminalRender, HalfAWideCharacterChangedRepaintsBothCells) {
  UseMemoryBackend();
  RenderedScreen s(25, 80);
  const std::string tokyo = "\xe6\x9d\xb1\xe4\xba\xac";
  struct Step {
    const char* what;
    void (*change)();
  } steps[] = {
      {"tail overwritten", [] { SetCell(1, 2, 'x', 0x07); }},
      {"lead overwritten", [] { SetCell(1, 3, 'y', 0x07); }},
      {"wide over narrow", [] { PutUtf8("\xe4\xba\xac", 1, 2, 0x07); }},
      {"shifted by one", [] { PutUtf8("a\xe6\x9d\xb1\xe4\xba\xac", 1, 1, 0x07); }},
      {"attribute only", [] { FillAttr(1, 3, 1, 3, 0x70, 0, true); }},
  };
  for (const Step& step : steps) {
    PutUtf8(tokyo + "      ", 1, 1, 0x07);
    s.Show();
    step.change();
    s.Show();
    SCOPED_TRACE(step.what);
    ExpectShows(s);
  }
}

TEST(TerminalRender, RandomUnicodeFramesAlwaysEndUpOnScreen) {
  UseMemoryBackend();
  const std::string pieces[] = {"a",   " ",    "\xe6\x9d\xb1", "\xf0\x9f\x98\x80", "\xcc\x81",
                                "\xc3\xa9", "\xd0\xbc", "\x01",         "\xef\xbc\xa1",     "  "};
  std::mt19937 random(7);
  for (int columns : {80, 79, 33}) {
    RenderedScreen s(10, columns);
    for (int frame = 0; frame < 200; ++frame) {
      for (int n = int(random() % 6); n >= 0; --n) {
        std::string text;
        for (int k = int(random() % 12); k >= 0; --k) text += pieces[random() % std::size(pieces)];
        PutUtf8(text, 1 + int(random() % 10), 1 + int(random() % 80), uint8_t(random() % 3 ? 0x07 : 0x1E));
      }
      if (random() % 10 == 0) SetCell(1 + int(random() % 10), 1 + int(random() % 80), 'Z', 0x07);
      s.Show();
      ASSERT_NO_FATAL_FAILURE(ExpectShows(s)) << "frame " << frame << ", " << columns << " columns";
    }
  }
}

TEST(TerminalRenderE2E, ARealTerminalShowsCarriedCharactersInTheirColumns) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  TempTree tree;
  Tmux tmux;
  tmux.Start(std::string(SCREEN_DEMO) + " " + tree.Path() + "/keys.log /dev/null; sleep 30");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("UTF-8:"); })) << tmux.Capture();
  // The C1 control shows as the replacement character, and the bar after
  // the text lands in column 30, where the cells put it: nine blanks before
  // the mark in column 40.
  const std::string line = "UTF-8: Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac \xd0\xbc\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 e\xcc\x81 \xef\xbf\xbd|";
  EXPECT_EQ(Rows(tmux.Capture())[22].substr(0, line.size() + 10), line + "         #");
  tmux.Keys("Escape");
}

// On a monochrome display the blue foreground on black is white and
// underlined, blanks within it too; a colour display shows it blue.
TEST(TerminalRender, AMonochromeDisplayUnderlinesBlueOnBlack) {
  UseMemoryBackend();
  Fill(1, "one two three");
  for (int c = 5; c <= 9; ++c) SetCell(1, c, CellChar(1, c), 0x09);
  struct Case {
    bool mono;
    std::string row;
  } cases[] = {
      {true, "one \x1b[4;97mtwo t\x1b[24;37mhree"},
      {false, "one \x1b[94mtwo t\x1b[37mhree"},
  };
  for (const auto& c : cases) {
    SetMonochromeDisplay(c.mono);
    RenderedScreen s(25, 80);
    std::string out = s.Show();
    EXPECT_NE(out.find(c.row), std::string::npos) << c.mono << ": " << out;
    ExpectShows(s);
  }
  SetMonochromeDisplay(false);
}
