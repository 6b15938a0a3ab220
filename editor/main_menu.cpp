/*
 * Sets the editor up and runs its main menu. StartEditor loads the emblem and mouse, seeds the
 * printer strings, and applies the option words. It then picks the save directory, menu colours,
 * missing colour defaults and printer type, and draws the preview. RunMainMenu rebuilds its items
 * on each pass, so every label shows the current setting, and runs the chosen item's action, which
 * edits the shared Editor state. A successful save, Quit, or a menu closed without a choice ends
 * the program through End.
 */
#include "main_menu.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "LoadEmblem.h"
#include "colors.h"
#include "dos_helpers.h"
#include "editor_options.h"
#include "editor_state.h"
#include "entry_prompt.h"
#include "keyboard_mouse.h"
#include "options.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/video.h"
#include "printers.h"
#include "screen.h"
#include "settings_file.h"
#include "string_ops.h"

namespace {

// A file found on PATH has a host path.
std::string DirectoryOf(const std::string& path) {
  // Either separator counts, and the result keeps it: "C:\VIRD\VIRD.EXE" gives "C:\VIRD\", while a
  // name without any separator gives an empty directory.
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Expects a non-empty string; AskSaveDir returns before calling it on an empty answer.
bool EndsInSeparator(const std::string& dir) { return dir.back() == '\\' || dir.back() == '/'; }

// Names as the user knows them, in the screen's characters.
std::string Shown(const std::string& name) { return PcText(ShownName(name)); }

// Monochrome menus use black or white on grey; colour menus use white on blue with a red selection
// bar. It runs after the option step, which may have switched Mono.
void MenuColors() {
  bool mono = Editor.Settings.Mono;
  Editor.FieldFore = mono ? 0 : 15;
  Editor.FieldBack = mono ? 7 : 1;
  Editor.BoxAttr = mono ? MakeAttr(15, 7) : MakeAttr(15, 1);
  Editor.ItemAttr = mono ? MakeAttr(0, 7) : MakeAttr(15, 1);
  Editor.SelectedAttr = mono ? MakeAttr(15, 0) : MakeAttr(15, 4);
}

void ColorDefaults() {
  auto& c = Editor.Settings.Colors;
  bool mono = Editor.Settings.Mono;
  // Colours given by a /COLOR= word are kept; otherwise the text, status, mark and find roles take
  // the monochrome or standard defaults.
  if (!Editor.ColorsGiven) {
    for (int role = TextRole; role <= FindRole; ++role) c[role] = (mono ? MonoColors : ViewerSettings{}.Colors)[role];
  }
  // A highlight that was not given, or was given as 0 on 0, takes the default pair.
  if (!Editor.HighlightGiven || (c[HighlightRole].Fore == 0 && c[HighlightRole].Back == 0)) {
    c[HighlightRole] = mono ? ColorPair{8, 0} : ColorPair{12, 7};
  }
  // The match role is filled from the other settings only when IsUnset says it holds nothing.
  if (IsUnset(c[MatchRole])) c[MatchRole] = MatchColorsOf(Editor.Settings);
}

std::string Pair(const ColorPair& p) { return std::to_string(p.Fore) + " on " + std::to_string(p.Back); }

// Restores the standard glyphs only when an emblem text was loaded, then ends with exit code 0.
[[noreturn]] void End(int row, const std::string& message) {
  Prompt(row, message);
  if (!Editor.EmblemText.empty()) LoadStandardGlyphs();
  SetExitCode(0);
  EndProgram();
}

void AskSaveDir() {
  std::string dir = AskEntry({"", "Save VIRD.INI where: ", 23, 55}, Shown(Editor.SaveDir));
  if (dir.empty()) return;
  RememberTypedName(dir);
  // Keeps the rule that SaveDir is empty or ends in a separator: "C:\TMP" becomes "C:\TMP\".
  Editor.SaveDir = EndsInSeparator(dir) ? dir : dir + "\\";
}

void Save() {
  const std::string& type = PrinterTable()[size_t(Editor.PType - 1)].shortName;
  int error = WriteSettings(Editor.SaveDir, Editor.Settings, type);
  const std::string file = SettingsFileIn(Editor.SaveDir);
  // End never returns, so the beep and message below follow only a failed write, after which the
  // menu returns with the settings intact.
  if (error == DosOk) End(25, Shown(file) + " saved");
  ConsoleBeep();
  Prompt(25, "Cannot write " + Shown(file) + " (" + DosErrorCause(file, error) + "); nothing is lost");
  // Waits for any key or click, so the error is read before control goes back to the menu.
  int ch = 0, scan = 0, left = 0, right = 0;
  WaitKeyOrClick(Editor.MouseButtons != 0, ch, scan, left, right);
}

[[noreturn]] void Quit() { End(25, "Changes abandonned"); }

struct MainItem {
  std::string label;
  std::function<void()> action;
  bool redraw = true;  // the preview is drawn again afterwards
};

// The label shows the role's current pair, such as "Text colors:  7 on 1".
MainItem ColorItem(const std::string& label, ColorRole role, const std::string& note = "") {
  return {label + Pair(Editor.Settings.Colors[role]) + note, [role] { SelectColor(role); }};
}

// Built afresh on each menu pass. The colour actions capture only their role by value. Only the
// printer-type entry leaves the preview undrawn afterwards.
std::vector<MainItem> MainItems() {
  const ViewerSettings& s = Editor.Settings;
  return {
      {"Subdir to save VIRD.INI : " + Shown(Editor.SaveDir), AskSaveDir},
      {"Printer definition: " + s.Port, ChoosePort},
      {"Printer type: " + PrinterTable()[size_t(Editor.PType - 1)].longName, ChoosePrinterType, false},
      {"  Regular initialization string: " + s.InitT, [] { ChooseInitString(false); }},
      {"  Wide (>80 char) init string:   " + s.InitW, [] { ChooseInitString(true); }},
      {"String after partial page: " + s.AfterP, [] { ChooseAfterString(false); }},
      {"String after full page:    " + s.AfterF, [] { ChooseAfterString(true); }},
      ColorItem("Text colors:  ", TextRole),
      ColorItem("Stat colors:  ", StatRole),
      ColorItem("Mark colors:  ", MarkRole),
      ColorItem("Find colors:  ", FindRole),
      ColorItem("Highlights:   ", HighlightRole, " (unused by VIRD)"),
      ColorItem("Other hits:   ", MatchRole),
      {"Save responses", Save},
      {"Quit routine", Quit},
  };
}

// The box centred on the screen's middle column.
int CenteredLeft(const std::vector<MainItem>& items) {
  size_t longest = 0;
  for (const auto& item : items) longest = std::max(longest, item.label.size());
  // nearbyint rounds halves to even in the default mode: a longest label of 41 gives 20.5, then
  // 20, so left is 20; 44 gives 22, so left is 18.
  return 40 - int(std::nearbyint(double(longest) / 2));
}

}  // namespace

void StartEditor(const std::string& commandTail) {
  Editor.EmblemText = LoadEmblem(EmblemBlock, false);
  MouseReset(Editor.MouseButtons);
  ConsoleClear();
  // Set before the option step, so option words override them.
  Editor.Settings.InitT = Editor.Settings.InitW = "NULL";
  Editor.Settings.AfterP = Editor.Settings.AfterF = "\\012";
  EditorOptionStep(commandTail);
  // Runs after the option step: the directory of the settings file named there, if any, else the
  // program's own.
  Editor.SaveDir = DirectoryOf(IniFileName.empty() ? ProgramPath() : IniFileName);
  MenuColors();
  ColorDefaults();
  // The name was upper-cased when read; any other or missing /PTYPE= name gives 3, OTHER.
  Editor.PType = Editor.PTypeName == "HPLJ" ? 1 : Editor.PTypeName == "EPSON" ? 2 : 3;
  // Drawn once the colours are final.
  SampleScreen();
}

void RunMainMenu() {
  for (;;) {
    std::vector<MainItem> items = MainItems();
    // A menu closed without a choice gives nullptr, which quits.
    const MainItem* item = PickItem(items, 9, CenteredLeft(items), Editor.EmblemText + "Pick an option");
    if (!item) Quit();
    item->action();
    if (item->redraw) SampleScreen();
  }
}
