/*
 * Writes a line across the bottom row through State.MessageFormat; the notice forms add the Stat
 * colours and the bell, and a wait.
 */
#include "notice.h"

#include "GetKey.h"
#include "format_using.h"
#include "platform/console.h"
#include "screen.h"
#include "viewer_state.h"

void ShowOnStatusRow(const std::string& text) {
  // FitPage sets PageStep to the rows less five, so this row is the last.
  PutText(FormatUsing(State.MessageFormat, {text}), State.PageStep + 5, 1, uint8_t(ConsoleAttr()), 0, true);
}

void ShowNotice(const std::string& line) {
  SetRoleColors(StatRole);
  ShowOnStatusRow(line);
  ConsoleBeep();
}

void ReportNotice(const std::string& line) {
  ShowNotice(line);
  GetKey(50);
}
