/*
 * This file previews and edits the viewer's colours. SampleScreen prints a fixed 80 × 25 sample in
 * the text colours, then paints each other role's regions with its attribute from Editor.RoleAttr.
 * SelectColor lets the arrow keys step one role's pair, keeping only pairs that SettingsFileHolds
 * accepts, and repaints that role. Esc restores every pair saved on entry; Enter keeps the
 * changes. Paint reads RoleAttr, so ComputeRoleAttrs must follow any change to Settings.Colors.
 */
#include "colors.h"

#include <algorithm>

#include "editor_state.h"
#include "in_view.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "screen.h"
#include "settings_file.h"
#include "status_row.h"

namespace {

struct Region {
  int row1, col1, row2, col2;
};

// Where each role shows on the preview.
const std::vector<Region> Regions[ColorRoles] = {
    {{1, 1, 25, 80}},
    {{1, 1, 1, 80}, {25, 1, 25, 80}},
    {{10, 1, 15, 80}},
    {{17, 13, 17, 26}},
    {{5, 57, 5, 64}, {6, 60, 6, 67}, {11, 16, 11, 23}},
    {{17, 50, 17, 63}},
};

// The lines are printed from row 1 down; row 3 is then written over with fixed words.
const char* const Rows[] = {
    "This would be your title line or your mouse menu bar",
    "",
    "",
    "The VIRDINIT program lets you initialize some of the default settings used",
    "in the VIRD program.  This is done through the use of a VIRD.INI file which",
    "is an ASCII text file described in \"man vird\" (FILES). The VIRD.INI file ",
    "format is very specific.  VIRDINIT provides a safe way to manage it.",
    "",
    "",
    "Beginning of mark                                      Sample text",
    "VIRD looks for VIRD.INI in this sequence:              Sample text",
    "  (1) the current directory                            Sample text",
    "  (2) the document program's own directory             Sample text",
    "  (3) each directory on PATH                           Sample text",
    "End of mark                                            Sample text",
    "",
    "Found text >search example<  is the current hit; search example, another.",
    "The rest of this paragraph is ordinary text in the regular colours, the way",
    "most of a document looks.  Marked lines above show what Alt-M and Alt-B",
    "select for copying or printing, and the highlighted words show the colour",
    "used for highlights.  Pick an item below and use the arrow keys to try",
    "other colours; Enter keeps them and Esc puts the old ones back.",
};

void Paint(int role) {
  for (const auto& r : Regions[role]) {
    FillAttr(r.row1, r.col1, r.row2, r.col2, Editor.RoleAttr[role], 0, true);
  }
}

// Wraps as the arrows do: up stops short of the blinking colours.
void Step(int& value, int delta, int low, int high) {
  // Fore 0 stepping up wraps to 15, and 31 stepping down wraps to 0.
  value += delta;
  if (value < low) value = high;
  // On a step down the ceiling is 31, so a blinking value stepping back toward 16 is not reset to
  // low.
  if (value > (delta < 0 ? 31 : high)) value = low;
}

// An arrow key's step; false for any other key.
bool StepColor(ColorPair& pair, int key) {
  switch (key) {
    case KeyUp: Step(pair.Fore, -1, 0, 15); return true;
    case KeyDown: Step(pair.Fore, 1, 0, 31); return true;
    // Right lowers the background and Left raises it.
    case KeyRight: Step(pair.Back, -1, 0, 7); return true;
    case KeyLeft: Step(pair.Back, 1, 0, 7); return true;
    default: return false;
  }
}

// The text colour shows through the roles painted over it; the highlights
// wait for the next full redraw.
void Repaint(ColorRole role) {
  if (role != TextRole) {
    Paint(role);
    return;
  }
  // Only rows 2..23 are refilled, so the status rows keep their colours; the mark and find regions
  // are then painted back over the new text colour.
  FillAttr(2, 1, 23, 80, Editor.RoleAttr[TextRole], 0, true);
  Paint(MarkRole);
  Paint(FindRole);
}

// On the prompt row; returns that row.
int ShowLegend() {
  int row = PromptRow();
  Prompt(row, "Right+left=background, up+down=foreground, Esc=abort, Enter=stop and save");
  return row;
}

}  // namespace

void ComputeRoleAttrs() {
  for (int role = 0; role < ColorRoles; ++role) {
    Editor.RoleAttr[role] = MakeAttr(Editor.Settings.Colors[role].Fore, Editor.Settings.Colors[role].Back);
  }
}

void SampleScreen() {
  ComputeRoleAttrs();
  // The console colour is set first, so the clear and the printed lines take the text colours.
  ConsoleColor(Editor.Settings.Colors[TextRole].Fore, Editor.Settings.Colors[TextRole].Back);
  ConsoleClear();
  for (const char* row : Rows) ConsolePrintLine(row);
  PutChars("VIRDINIT", 3, 1, 0, true);
  PutChars(Editor.EmblemText, 3, 38, 0, true);
  PutChars("Revised 03/10/2001", 3, 63, 0, true);
  // The status row is built for a width of 80 and written on row 25.
  PutChars(StatusRow({"SAMPLE.TXT", "03/10/2001", 1, 24, 1, 80}, 80), 25, 1, 0, true);
  // TextRole starts past this loop; the console colour already gives it.
  for (int role = StatRole; role < ColorRoles; ++role) Paint(role);
}

void SelectColor(ColorRole role) {
  int legendRow = ShowLegend();
  while (KeyWaiting()) TakeKey();
  ColorPair saved[ColorRoles];
  // All the pairs are saved, not only this role's, and Esc puts every one back.
  std::copy(std::begin(Editor.Settings.Colors), std::end(Editor.Settings.Colors), saved);
  for (;;) {
    if (PromptRow() != legendRow) {  // the terminal changed size
      SampleScreen();
      legendRow = ShowLegend();
    }
    int ch = 0, scan = 0;
    PollKey(ch, scan);
    int key = KeyCode(ch, scan);
    if (key == KeyEnter) return;
    if (key == KeyEsc) {
      std::copy(std::begin(saved), std::end(saved), Editor.Settings.Colors);
      ComputeRoleAttrs();
      return;
    }
    // With no key waiting, the loop polls again.
    if (key == 0) continue;
    ColorPair pair = Editor.Settings.Colors[role];
    // A key other than an arrow, or a pair the settings file cannot hold, beeps and changes
    // nothing.
    if (StepColor(pair, key) && SettingsFileHolds(role, pair)) {
      Editor.Settings.Colors[role] = pair;
      ComputeRoleAttrs();
      Repaint(role);
      ShowLegend();  // a short terminal has it over the preview's regions
    } else {
      ConsoleBeep();
    }
  }
}
