/*
 * EditField edits, in place on the screen, a copy of the default that is padded or cut to the
 * field's width. Each pass calls the caller's follow callback, which may move the field, redraws
 * the field with its cursor cell in swapped colours, and waits for one key. Enter and Esc end the
 * loop, and every other key goes to Edit. Enter returns the text with trailing blanks dropped; Esc
 * returns the default untouched.
 */
#include "EditField.h"

#include <algorithm>

#include "keyboard_mouse.h"
#include "platform/keys.h"
#include "screen.h"
#include "string_ops.h"

namespace {

struct Field {
  int row, col, width;
  uint8_t attr, cursorAttr;
  std::string text;
  // This runs from 1 to width; the cursor cell is at column col + position - 1.
  int position;  // 1-based
  bool insert = false;

  void Show(bool withCursor) const {
    PutText(text, row, col, attr, 0, true);
    // The whole width is painted, so the field shows as one coloured strip.
    FillAttr(row, col, row, col + width - 1, attr, 0, true);
    if (withCursor) FillAttr(row, col + position - 1, row, col + position - 1, cursorAttr, 0, true);
  }
};

// One editing key; others do nothing.
void Edit(Field& f, int key) {
  if (key == KeyBackspace && f.position > 1) {
    DeleteCharAt(f.text, --f.position);
  } else if (key == KeyDel) {
    DeleteCharAt(f.text, f.position);
  } else if (key == KeyIns) {
    f.insert = true;
  } else if (key == KeyLeft) {
    if (f.position > 1) --f.position;
  } else if (key == KeyRight) {
    if (f.position < f.width) ++f.position;
  } else if (key >= 32 && key <= 126) {
    // In insert mode, a blank is opened at the cursor and the typed character fills it; otherwise
    // the character overwrites the one there.
    if (f.insert) InsertBlankAt(f.text, f.position);
    f.text[size_t(f.position - 1)] = char(key);
    // The cursor stops on the last cell, so further typing keeps replacing that cell.
    if (f.position < f.width) ++f.position;
  }
}

}  // namespace

std::string EditField(int row, int col, const std::string& defaultText, int width, int fore, int back,
                      const FieldFollow& follow) {
  // The cursor's attribute is the field's with foreground and background swapped.
  Field f{row, col, width, MakeAttr(fore, back), MakeAttr(back, fore), defaultText, 0};
  f.text.resize(size_t(width), ' ');
  const std::string shown = f.text;
  // With "abc" and width 10 the cursor starts at 4. A default of 12 characters puts it on cell 10.
  f.position = std::min(int(defaultText.size()) + 1, width);
  for (;;) {
    if (follow) follow(f.row, f.col);
    f.Show(true);
    int ch = 0, scan = 0, left = 0, right = 0;
    WaitKeyOrClick(false, ch, scan, left, right);
    int key = KeyCode(ch, scan);
    if (key == KeyEnter || key == KeyEsc) {
      f.Show(false);
      if (key == KeyEsc) return defaultText;
      // A default longer than the field comes back whole unless edited.
      const std::string& result = f.text == shown ? defaultText : f.text;
      // An all-blank field gives npos + 1 = 0, so the result is empty.
      return result.substr(0, result.find_last_not_of(' ') + 1);
    }
    Edit(f, key);
  }
}
