#include "editor_state.h"

#include "BOXMENU.h"
#include "keyboard_mouse.h"
#include "platform/console.h"

EditorState Editor;

void SetFieldColors() { ConsoleColor(Editor.FieldFore, Editor.FieldBack); }

void Prompt(int row, const std::string& text) {
  SetFieldColors();
  ConsoleLocate(row, 1);
  ConsolePrint(text);
}

int EditorMenu(const std::vector<std::string>& items, int top, int left, const std::string& title) {
  int choice = 0;
  if (Editor.MouseButtons) MouseShow();
  BOXMENU(Editor.MouseButtons != 0, items, top, left, top + int(items.size()) - 1, 1, Editor.BoxAttr,
          Editor.ItemAttr, Editor.SelectedAttr, Editor.FieldFore, title, 0, 0, choice);
  if (Editor.MouseButtons) MouseHide();
  return choice;
}

