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

void ChoosePort();
void ChoosePrinterType();
void ChooseInitString(bool wide);   // InitW when wide, else InitT
void ChooseAfterString(bool full);  // AfterF when full, else AfterP
