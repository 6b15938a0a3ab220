// The printer types the editor knows, with their ready-made set-up strings,
// and the menus that set the printer location, type and strings.
#pragma once

#include <string>
#include <vector>

struct PrinterEntry {
  std::string label, code;  // code empty: the user types it
};

struct PrinterType {
  std::string shortName;  // five characters
  std::string longName;   // short name + ": " + description
  std::vector<PrinterEntry> entries;
};

// Read once from the built-in table.
const std::vector<PrinterType>& PrinterTable();

void ChoosePort();                 // main-menu choice 2
void ChoosePrinterType();          // 3
void ChooseInitString(bool wide);  // 4 (InitT) and 5 (InitW)
void ChooseAfterString(bool full); // 6 (AfterP) and 7 (AfterF)
