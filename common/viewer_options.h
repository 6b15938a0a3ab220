// The viewer's option step: its words from the settings file, the VIRD
// environment variable and the command line, read into ViewerSettings and
// the few start-up values below. Help, unexpected words and bad colours end
// the program (exit code 255) after the usage text.
#pragma once

#include <string>

#include "viewer_settings.h"

struct ViewerStartOptions {
  int MouseButtons = 0;  // in: as detected; /-MOUSE makes it 0
  bool CommandLineOnly = false;  // in: no settings file, no VIRD variable
  bool DosAllowed = true;
  int StartLine = 1;
  bool TallScreen = false;  // /EGA or /VGA
  bool Secure = false;      // see SecureWanted
  std::string Notice;       // a settings file or a port refused, in one line
  bool Patterns = false;    // /REGEX: searches start as patterns
};

void ViewerOptionStep(const std::string& programName, const std::string& commandTail, ViewerSettings& settings,
                      ViewerStartOptions& start, std::string& emblemText);

// The usage text on standard output, whole, for --help.
void PrintViewerHelp(const std::string& programName);
