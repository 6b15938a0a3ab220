/*
 * Holds the built-in printer table and the menus that edit the printer settings. The flat string
 * list is parsed into PrinterType records on the first call of PrinterTable. The menus index that
 * table by Editor.PType, which counts from 1, and write their results into Editor.Settings. An
 * entry with an empty code, and the fill-in port item, ask the user instead; an empty answer
 * leaves the setting as it was.
 */
#include "printers.h"

#include "editor_state.h"
#include "entry_prompt.h"

namespace {

// The table as the program carries it: the number of types, then per type
// its short name, description and number of entries, then label and code
// of each entry.
const char* const PrinterData[] = {
    "3",
    "HPLJ ", "Hewlett-Packard LaserJet", "7",
    "Portrait   60 lines by 80 cols ", "\\027E",
    "Portrait   60 lines by 132 cols", "\\027E\\027(s16.66H",
    "Landscape  45 lines by 106 cols", "\\027&l1O",
    "Landscape  45 lines by 176 cols", "\\027&l1O\\027(s16.66H",
    "Landscape  66 lines by 106 cols", "\\027&lo5.45C",
    "Landscape  66 lines by 176 cols", "\\027&lo5.45C\\027(s16.66H",
    "Other (fill in)                ", "",
    "EPSON", "Epson FX, MX, or RX", "3",
    "Non-compressed (usually 80 col)", "\\015",
    "Compressed (usually 132 col)   ", "\\018",
    "Other (fill in)                ", "",
    "OTHER", "Fill in (use \\nnn for ASCII codes)", "1",
    "Fill in", "",
};

// Walks the list with one cursor: a count, then three strings per type and two per entry. Every
// count must match the strings after it, or the reads go out of step.
std::vector<PrinterType> ReadPrinterData() {
  size_t at = 0;
  auto next = [&] { return std::string(PrinterData[at++]); };
  std::vector<PrinterType> types(size_t(std::stoi(next())));
  for (auto& type : types) {
    type.shortName = next();
    // For example "EPSON: Epson FX, MX, or RX". The HPLJ short name keeps its trailing blank, so
    // short names are five wide.
    type.longName = type.shortName + ": " + next();
    type.entries.resize(size_t(std::stoi(next())));
    for (auto& entry : type.entries) {
      entry.label = next();
      entry.code = next();
    }
  }
  return types;
}

const std::string EnterString = "Enter string, using \\nnn for special codes and NULL if desired.";

void SetIfGiven(std::string& value, const std::string& typed) {
  if (!typed.empty()) value = typed;
}

void SetPort(const std::string& port) { Editor.Settings.Port = port; }

// The label argument is ignored; an empty answer keeps the old port.
void FillInPort(const std::string&) {
  SetIfGiven(Editor.Settings.Port, AskEntry({"", "Fill in printer location: ", 27, 45}, ""));
}

struct PortItem {
  const char* label;
  void (*action)(const std::string& label);
};

// The first five set the port to their own label; the last asks for it.
constexpr PortItem PortItems[] = {
    {"LPT1:", SetPort}, {"LPT2:", SetPort}, {"PRN:", SetPort}, {"COM1:", SetPort}, {"COM2:", SetPort},
    {"Other (fill in)       ", FillInPort},
};

}  // namespace

const std::vector<PrinterType>& PrinterTable() {
  // Built on the first call and shared by every later one.
  static const std::vector<PrinterType> table = ReadPrinterData();
  return table;
}

void ChoosePort() {
  if (const PortItem* item = PickItem(PortItems, 18, 10, "Select printer port")) item->action(item->label);
}

void ChoosePrinterType() {
  std::vector<std::string> items;
  for (const auto& type : PrinterTable()) items.push_back(type.longName);
  int choice = EditorMenu(items, 20, 5, "Select printer brand");
  // The menu's choice, counted from 1, is the type number directly, since the table's order is 1
  // HPLJ, 2 EPSON, 3 OTHER.
  if (choice != 0) Editor.PType = choice;
}

void ChooseInitString(bool wide) {
  const auto& entries = PrinterTable()[size_t(Editor.PType - 1)].entries;
  std::vector<std::string> items;
  for (const auto& entry : entries) {
    // At most seven items, stopping early at an empty label, so the choice indexes entries in the
    // same order.
    if (entry.label.empty() || items.size() == 7) break;
    items.push_back(entry.label + ": " + entry.code);
  }
  int choice = EditorMenu(items, 15, 10, "Select printer initialization string");
  if (choice == 0) return;
  std::string& value = wide ? Editor.Settings.InitW : Editor.Settings.InitT;
  const std::string& code = entries[size_t(choice - 1)].code;
  // A filled-in code is taken as is; an empty one, the fill-in entry, asks for the string.
  if (!code.empty()) {
    value = code;
    return;
  }
  SetIfGiven(value, AskEntry({EnterString, "Enter string: ", 15, 45}, ""));
}

void ChooseAfterString(bool full) {
  EntryPrompt prompt = full ? EntryPrompt{EnterString, "Enter string after full print: ", 32, 20}
                            : EntryPrompt{EnterString, "Enter string after partial print: ", 35, 30};
  SetIfGiven(full ? Editor.Settings.AfterF : Editor.Settings.AfterP, AskEntry(prompt, ""));
}
