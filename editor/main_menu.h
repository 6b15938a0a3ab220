// The editor's start-up and its main menu.
#pragma once

#include <string>

// Emblem, mouse, defaults, options, save directory, menu colours, preview.
void StartEditor(const std::string& commandTail);
// The fourteen-item menu until the user saves or leaves; ends the program.
[[noreturn]] void RunMainMenu();
