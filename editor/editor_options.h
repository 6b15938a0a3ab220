#pragma once

#include <string>

// The editor's option words from the settings file, the VIRD environment
// variable and the command line; help and unknown words end the program
// (exit code 255) after the usage text.
void EditorOptionStep(const std::string& commandTail);

// The usage text on standard output, whole, for --help.
void PrintEditorHelp();
