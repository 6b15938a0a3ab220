#include "commands.h"

#include "platform/console.h"

// Not there yet: each says so with the bell.
void NewSearch(bool) { ConsoleBeep(); }
void SearchAgainForward() { ConsoleBeep(); }
void SearchAgainBackward() { ConsoleBeep(); }
void MarkTopLine() { ConsoleBeep(); }
void MarkBottomLine() { ConsoleBeep(); }
void UnmarkAll() { ConsoleBeep(); }
void CopyPrint(const std::string&) { ConsoleBeep(); }
void PageEject() { ConsoleBeep(); }
void ShowHelp() { ConsoleBeep(); }
