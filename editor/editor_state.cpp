#include "editor_state.h"

#include <algorithm>

#include "BOXMENU.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "platform/video.h"
#include "screen.h"

EditorState Editor;

void SetFieldColors() { ConsoleColor(Editor.FieldFore, Editor.FieldBack); }

// Written into the screen, not through the teletype, which would wrap at
// the right edge and scroll on the last row.
void Prompt(int row, const std::string& text) {
  SetFieldColors();
  std::string shown = text.substr(0, ScreenColumns());
  PutText(shown, row, 1, MakeAttr(Editor.FieldFore, Editor.FieldBack), 0, true);
  ConsoleLocate(row, std::min(int(shown.size()) + 1, ScreenColumns()));
}

int EditorMenu(const std::vector<std::string>& items, int top, int left, const std::string& title) {
  int choice = 0;
  if (Editor.MouseButtons) MouseShow();
  BOXMENU(Editor.MouseButtons != 0, items, top, left, top + int(items.size()) - 1, 1, Editor.BoxAttr,
          Editor.ItemAttr, Editor.SelectedAttr, Editor.FieldFore, title, 0, 0, choice);
  if (Editor.MouseButtons) MouseHide();
  return choice;
}

