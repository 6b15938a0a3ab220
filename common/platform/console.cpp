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

// An earlier answer as typed characters, to be edited again.
std::vector<TypedChar> TypedOf(const std::string& answer) {
  std::vector<TypedChar> typed;
  if (!IsUtf8(answer)) {
    for (char c : answer) typed.push_back(TypedChar{static_cast<uint8_t>(c), {}});
    return typed;
  }
  char32_t c;
  for (size_t at = 0; NextUtf8(answer, at, c);) {
    int width = CharWidth(c);
    if (width == 0 && !typed.empty()) typed.back().text += c;
    else if (c < 0x80) typed.push_back(TypedChar{uint8_t(c), {}});
    else typed.push_back(TypedChar{0, std::u32string(1, c), width < 0 ? 1 : width});
  }
  return typed;
}

void EchoAll(std::vector<TypedChar>& typed) {
  for (TypedChar& t : typed) {
    Echo(t);
    for (size_t k = 1; k < t.text.size(); ++k) EchoMark(t.text[k]);
  }
}

void UnechoAll(const std::vector<TypedChar>& typed) {
  for (auto t = typed.rbegin(); t != typed.rend(); ++t) Unecho(*t);
}

// The line being edited, and where in the earlier answers it stands.
struct Editing {
  LineInput& input;
  std::vector<TypedChar> typed;
  size_t shown = 0;          // the history's length: the line being typed
  std::vector<TypedChar> draft;  // that line, while an earlier one shows
};

void Replace(Editing& e, std::vector<TypedChar> with) {
  UnechoAll(e.typed);
  e.typed = std::move(with);
  EchoAll(e.typed);
}

// Up and Down walk the earlier answers; past the newest is the line typed.
bool Recall(Editing& e, int key) {
  const std::vector<std::string>* history = e.input.history;
  if (!history || (key != KeyUp && key != KeyDown)) return false;
  const size_t count = history->size();
  if (e.shown > count) e.shown = count;
  size_t to = key == KeyUp ? (e.shown == 0 ? 0 : e.shown - 1) : std::min(e.shown + 1, count);
  if (to == e.shown) return true;
  if (e.shown == count) e.draft = e.typed;
  e.shown = to;
  Replace(e, to == count ? e.draft : TypedOf((*history)[to]));
  return true;
}

void Relabel(Editing& e, const std::string& old) {
  UnechoAll(e.typed);
  for (size_t k = 0; k < old.size(); ++k) EraseBack();
  ConsolePrint(e.input.label);
  EchoAll(e.typed);
}

// Keys beyond typing: false when none of them.
bool OtherKey(Editing& e, const KeyPair& key) {
  const int code = KeyCode(key);
  if (key.code || code == 0 || (code >= 32 && code < 256 && code != 127)) return false;
  if (Recall(e, code)) return true;
  if (!e.input.extraKey) return false;
  std::string old = e.input.label;
  if (!e.input.extraKey(code, e.input.label)) return false;
  if (e.input.label != old) Relabel(e, old);
  return true;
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
  LineInput plain;
  return ConsoleInputLine(plain, maxLength);
}

std::string ConsoleInputLine(LineInput& input, size_t maxLength) {
  Editing e{input, {}, input.history ? input.history->size() : 0, {}};
  std::vector<TypedChar>& typed = e.typed;
  // Typing shows where it goes, on a screen that hides the cursor too.
  const bool shown = CursorVisible();
  ShowCursor(true);
  ConsolePrint(input.label);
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
    if (OtherKey(e, key)) continue;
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
  ShowCursor(shown);
  std::string answer = AnswerOf(typed);
  RememberTypedName(answer);  // it may name a file
  return answer;
}
