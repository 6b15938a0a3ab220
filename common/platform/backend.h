// The seam between the emulated PC and what shows it: the user's terminal,
// or an in-memory screen with scripted input and a virtual clock for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlatformBackend {
  // Shows video memory as it is now.
  void (*present)();
  // Moves input that has arrived into the key buffer and the mouse state,
  // waiting at most timeoutMs for some to arrive (a negative one: no limit;
  // a signal may still end the wait).
  void (*pumpInput)(int timeoutMs);
  int64_t (*nowMs)();
  void (*beep)();
  // The visible area, in cells.
  int (*rows)();
  int (*columns)();
  bool (*mouseSupported)();
  void (*setMouseReporting)(bool on);
  // Hands the terminal to a child program and takes it back; its exit code,
  // or -1 when it could not be started.
  int (*runChild)(const std::vector<std::string>& argv);
  // Shows the last frame and gives the terminal back before the program's
  // last words go to standard error.
  void (*release)();
};

// The terminal backend unless a test chose another.
const PlatformBackend& Backend();
void UseBackend(const PlatformBackend* backend);

// A terminal shorter than the text mode keeps the mode's last row (the status
// line) on its own last row and drops the rows just above it.
int TerminalRowOfTextRow(int textRow, int terminalRows);  // 0: not shown
int TextRowOfTerminalRow(int terminalRow, int terminalRows);
