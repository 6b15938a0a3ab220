// The in-memory backend for tests: the screen is video memory itself, input
// is a script, and time is virtual, so a 5-second wait costs nothing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

// Thrown when the program waits for input the script no longer has.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for input the script does not have") {}
};

// Starts a fresh machine: blank 25-row screen, empty script, clock at 0.
// rows and columns are the size of the pretended terminal.
void UseMemoryBackend(int rows = 25, int columns = 80, bool mouse = true);

// Input, delivered in order once the virtual clock reaches it.
void ScriptKey(KeyPair key);
void ScriptTyping(const std::string& terminalBytes);  // decoded as a terminal's
void ScriptMouse(const MouseReport& report);          // terminal cells
void ScriptPause(int ms);
// The pretended terminal takes a new size, in order with the input.
void ScriptResize(int rows, int columns);
// The program computes for this long, without a wait.
void SpendTime(int ms);
// No input comes before the program's `polls`-th look for it from now on:
// a long computation that looks for Esc now and then meets it part way.
void HoldInputForPolls(int polls);
int64_t PollCount();
bool ScriptFinished();

int64_t VirtualNowMs();
int BeepCount();
int PresentCount();
std::vector<std::string> ChildCommands();

// What the screen shows: a row's glyphs as UTF-8, and its attributes as two
// hex digits per cell.
// A row as UTF-8: cells as their glyphs, a carried character once (its wide
// pair's tail adds nothing).
std::string ScreenText(int row);
std::string ScreenAttrs(int row);
