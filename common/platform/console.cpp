#include "platform/console.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/char_width.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace {

uint8_t Attr = 0x07;
// A character written in the last column leaves the cursor there until the
// next one, as the PC's PRINT does: a full 80-column line followed by a
// line end takes one row, not two.
bool PendingWrap = false;

void ScrollUp() {
  MoveRows(1, 2, TextRows() - 1);
  for (int c = 1; c <= ScreenColumns(); ++c) SetCell(TextRows(), c, ' ', Attr);
}

void NextLine() {
  if (CursorRow() < TextRows()) SetCursorPosition(CursorRow() + 1, CursorCol());
  else ScrollUp();
}

void Wrap() {
  SetCursorPosition(CursorRow(), 1);
  NextLine();
  PendingWrap = false;
}

void Advance(int width) {
  if (CursorCol() + width <= ScreenColumns()) SetCursorPosition(CursorRow(), CursorCol() + width);
  else PendingWrap = true;
}

void PutGlyph(uint8_t c) {
  if (PendingWrap) Wrap();
  SetCell(CursorRow(), CursorCol(), c, Attr);
  Advance(1);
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
  else if (CursorRow() > 1) SetCursorPosition(CursorRow() - 1, ScreenColumns());
  SetCell(CursorRow(), CursorCol(), ' ', Attr);
}

// One character of a line being typed: a code page 437 byte, or a
// character carried beside its cell; with the marks typed after it.
struct TypedChar {
  uint8_t byte = 0;
  std::u32string text;
  int width = 1;
  bool wrapped = false;  // a wide one that did not fit at the row's end
};

void Echo(TypedChar& typed) {
  if (typed.byte) return PutGlyph(typed.byte);
  if (PendingWrap) Wrap();
  if (typed.width == 2 && CursorCol() == ScreenColumns()) {
    Wrap();
    typed.wrapped = true;
  }
  char32_t c = typed.text[0];
  PutCarriedChar(CursorRow(), CursorCol(), CharWidth(c) < 0 ? NeverSentMark : c, typed.width, Attr);
  Advance(typed.width);
}

// The cell a mark joins: the one the last character went into.
void EchoMark(char32_t mark) {
  int col = PendingWrap ? ScreenColumns() : CursorCol() - 1;
  if (col >= 1) JoinMark(CursorRow(), col, mark);
}

void Unecho(const TypedChar& typed) {
  for (int i = 0; i < typed.width + int(typed.wrapped); ++i) EraseBack();
}

// An invisible character takes the one column of the mark it shows as.
int TypedWidth(const KeyPair& key) {
  int width = key.code ? CharWidth(key.code) : 1;
  return width < 0 ? 1 : width;
}

std::string AnswerOf(const std::vector<TypedChar>& typed) {
  bool unicode = std::any_of(typed.begin(), typed.end(), [](const TypedChar& t) {
    return t.byte == 0 || t.byte >= 0x80 || !t.text.empty();
  });
  std::string answer;
  for (const TypedChar& t : typed) {
    if (!unicode) answer += char(t.byte);
    else if (t.byte) answer += t.byte < 0x80 ? std::string(1, char(t.byte)) : Utf8Of(Cp437Glyph(t.byte));
    for (char32_t c : t.text) answer += Utf8Of(c);
  }
  return answer;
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
    for (int c = 1; c <= ScreenColumns(); ++c) SetCell(r, c, ' ', Attr);
  }
  SetCursorPosition(1, 1);
  PendingWrap = false;
}

void ConsoleBeep() { Backend().beep(); }

bool NoAnswer(const std::string& answer) { return answer.empty() || answer == std::string(1, char(KeyEsc)); }

std::string ConsoleInputLine(size_t maxLength) {
  std::vector<TypedChar> typed;
  for (;;) {
    KeyPair key = WaitKey();
    if (key.ch == KeyEsc) {
      typed = {TypedChar{KeyEsc, {}}};
      break;
    }
    if (key.ch == KeyEnter) break;
    if (key.ch == KeyBackspace) {
      if (!typed.empty()) Unecho(typed.back());
      if (!typed.empty()) typed.pop_back();
      continue;
    }
    int width = TypedWidth(key);
    if (width == 0 && !typed.empty()) {
      typed.back().text += key.code;
      EchoMark(key.code);
    } else if (width > 0 && (key.ch >= 32 || key.code) && typed.size() < maxLength) {
      typed.push_back(key.code ? TypedChar{0, std::u32string(1, key.code), width} : TypedChar{key.ch, {}});
      Echo(typed.back());
    }
  }
  ConsolePrint("\r\n");
  std::string answer = AnswerOf(typed);
  RememberTypedName(answer);  // it may name a file
  return answer;
}
