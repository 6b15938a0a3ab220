// The viewer's option step: its words from the settings file, the VIRD
// environment variable and the command line, read into ViewerSettings and
// the few start-up values below. Help, unexpected words and bad colours end
// the program (exit code 255) after the usage text.
#pragma once

#include <string>

#include "viewer_settings.h"

// How a line wider than the page shows: cut at the right edge (and scrolled
// sideways), or over as many rows as it needs, broken at the width or at blanks.
enum class LineWrap { Chopped, Width, Words };

struct ViewerStartOptions {
  int MouseButtons = 0;  // in: as detected; /-MOUSE makes it 0
  bool CommandLineOnly = false;  // in: no settings file, no VIRD variable
  bool DosAllowed = true;
  int StartLine = 1;
  bool TallScreen = false;  // /EGA or /VGA
  bool ClassicPage = false;  // /25: the PC's 80 x 25 page, not the whole window
  bool Secure = false;      // see SecureWanted
  std::string Notice;       // a settings file or a port refused, in one line
  std::string StartText;    // +/text: start at the first line holding it
  bool StartGiven = false;  // the command line named a start place (/N, +N or +/text)
  bool Remember = true;     // /-REMEMBER: no reading place read or kept
  LineWrap Wrap = LineWrap::Chopped;
  bool WrapGiven = false;   // the command line chose the wrap (/WRAP, /WRAP=WORDS, /-WRAP)
  bool Patterns = false;    // /REGEX: searches start as patterns
};

void ViewerOptionStep(const std::string& programName, const std::string& commandTail, ViewerSettings& settings,
                      ViewerStartOptions& start, std::string& emblemText);

// The usage text on standard output, whole, for --help.
void PrintViewerHelp(const std::string& programName);
