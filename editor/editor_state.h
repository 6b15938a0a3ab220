// The settings editor's state for its one run.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "viewer_settings.h"

struct EditorState {
  std::string SaveDir;        // where VIRD.INI goes: empty or ending in "\"
  ViewerSettings Settings;    // the printer strings as code strings, as typed or read
  int PType = 3;              // 1 HPLJ, 2 EPSON, 3 OTHER
  std::string PTypeName;      // from /PTYPE=
  bool ColorsGiven = false;
  bool HighlightGiven = false;
  std::string EmblemText;
  int MouseButtons = 0;
  int FieldFore = 15, FieldBack = 1;
  uint8_t BoxAttr = 0x1F, ItemAttr = 0x1F, SelectedAttr = 0x4F;
  uint8_t RoleAttr[ColorRoles] = {};
};

extern EditorState Editor;

// Colours of entry fields and prompt lines.
void SetFieldColors();
// Every menu of the editor: a border-1 box, no shadow, the menu colours;
// the chosen item (from 1) or 0.
int EditorMenu(const std::vector<std::string>& items, int top, int left, const std::string& title);
// The same menu for a table of items with labels: the chosen item, or
// nullptr. Items are picked as entries, not by their place in the list.
template <typename Items>
auto PickItem(const Items& items, int top, int left, const std::string& title) -> decltype(&*std::begin(items)) {
  std::vector<std::string> labels;
  for (const auto& item : items) labels.push_back(item.label);
  int choice = EditorMenu(labels, top, left, title);
  return choice == 0 ? nullptr : &*(std::begin(items) + (choice - 1));
}
// A prompt or message at (row, 1) in the field colours, cut at the right
// edge; the cursor stays after it.
void Prompt(int row, const std::string& text);
