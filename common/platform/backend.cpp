/*
 * Keeps the backend a test chose, falling back to the terminal's, and maps rows between the text
 * mode and a terminal that may have fewer rows.
 */
#include "platform/backend.h"

#include <algorithm>

#include "platform/terminal.h"
#include "platform/video.h"

namespace {
const PlatformBackend* Active = nullptr;
}

const PlatformBackend& Backend() { return Active ? *Active : TerminalBackend(); }

void UseBackend(const PlatformBackend* backend) { Active = backend; }

int TerminalRowOfTextRow(int textRow, int terminalRows) {
  int rows = TextRows();
  if (terminalRows >= rows) return textRow;
  if (textRow == rows) return terminalRows;
  // With 25 text rows on a 20-row terminal, row 25 goes to 20, rows 1-19 stay, and rows 20-24 give
  // 0.
  return textRow < terminalRows ? textRow : 0;
}

int TextRowOfTerminalRow(int terminalRow, int terminalRows) {
  int rows = TextRows();
  if (terminalRows >= rows) return std::clamp(terminalRow, 1, rows);
  return terminalRow >= terminalRows ? rows : std::max(terminalRow, 1);
}
