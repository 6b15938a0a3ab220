#include "platform/console.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/video.h"

namespace {

uint8_t Attr = 0x07;
// A character written in the last column leaves the cursor there until the
// next one, as the PC's PRINT does: a full 80-column line followed by a
// line end takes one row, not two.
bool PendingWrap = false;

void ScrollUp() {
  uint8_t* mem = VideoMemory();
  size_t rowBytes = ScreenColumns * 2;
  std::memmove(mem, mem + rowBytes, rowBytes * size_t(TextRows() - 1));
  for (int c = 1; c <= ScreenColumns; ++c) SetCell(TextRows(), c, ' ', Attr);
}

void NextLine() {
  if (CursorRow() < TextRows()) SetCursorPosition(CursorRow() + 1, CursorCol());
  else ScrollUp();
}

void PutGlyph(uint8_t c) {
  if (PendingWrap) {
    SetCursorPosition(CursorRow(), 1);
    NextLine();
    PendingWrap = false;
  }
  SetCell(CursorRow(), CursorCol(), c, Attr);
  if (CursorCol() < ScreenColumns) SetCursorPosition(CursorRow(), CursorCol() + 1);
  else PendingWrap = true;
}

void PutTeletype(uint8_t c) {
  if (c == 7 || c == 8 || c == 10 || c == 13) PendingWrap = false;
  switch (c) {
    case 7: ConsoleBeep(); return;
    case 8: SetCursorPosition(CursorRow(), CursorCol() - 1); return;
    case 10: NextLine(); return;
    case 13: SetCursorPosition(CursorRow(), 1); return;
    default: PutGlyph(c);
  }
}

void EraseBack() {
  if (PendingWrap) {
    PendingWrap = false;
  } else if (CursorCol() > 1) SetCursorPosition(CursorRow(), CursorCol() - 1);
  else if (CursorRow() > 1) SetCursorPosition(CursorRow() - 1, ScreenColumns);
  SetCell(CursorRow(), CursorCol(), ' ', Attr);
}

}  // namespace

void ConsoleColor(int foreground, int background) {
  Attr = AttributeOf(foreground, background);
}

int ConsoleAttr() { return Attr; }

void ConsoleLocate(int row, int col) {
  SetCursorPosition(row, col);
  PendingWrap = false;
}

void ConsolePrint(const std::string& text) {
  for (char c : text) PutTeletype(static_cast<uint8_t>(c));
}

void ConsolePrintLine(const std::string& text) {
  ConsolePrint(text);
  ConsolePrint("\r\n");
}

void ConsolePrintGlyphs(const std::string& text) {
  for (char c : text) PutGlyph(static_cast<uint8_t>(c));
}

void ConsoleClear() {
  for (int r = 1; r <= TextRows(); ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) SetCell(r, c, ' ', Attr);
  }
  SetCursorPosition(1, 1);
  PendingWrap = false;
}

void ConsoleBeep() { Backend().beep(); }

bool NoAnswer(const std::string& answer) { return answer.empty() || answer == std::string(1, char(KeyEsc)); }

std::string ConsoleInputLine(size_t maxLength) {
  std::string answer;
  for (;;) {
    KeyPair key = WaitKey();
    if (key.ch == KeyEsc) {
      answer.assign(1, char(KeyEsc));
      break;
    }
    if (key.ch == KeyEnter) break;
    if (key.ch == KeyBackspace) {
      if (!answer.empty()) {
        answer.pop_back();
        EraseBack();
      }
    } else if (key.ch >= 32 && answer.size() < maxLength) {
      answer += char(key.ch);
      PutTeletype(key.ch);
    }
  }
  ConsolePrint("\r\n");
  return answer;
}
