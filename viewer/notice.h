// One line on the status row: what a command did, or why it did nothing.
#pragma once

#include <string>

// Over the whole row in the console's colours, cut or padded to 80 columns.
void ShowOnStatusRow(const std::string& text);
// In the Stat colours, with the bell; it stays until the page is drawn again.
void ShowNotice(const std::string& line);
// The same, left to be read: until a key or five seconds.
void ReportNotice(const std::string& line);
