// The viewer's start-up, viewing and exit, in their order.
#pragma once

#include <string>

// The option step alone, for a viewer that shows no screen: the command
// line's words only, so that no settings file or VIRD variable changes
// what goes to standard output. Messages go to standard error, a usage
// text asked for to standard output.
void ReadViewerOptions(const std::string& commandTail);
// Mouse, clear screen, options, bars, saved colours.
void StartViewer(const std::string& commandTail);
// The logo screen if there is one, the document, then the exit sequence.
void RunViewer();
// The first page, then the key loop until Esc; returns the loop's result.
int ViewDocument();
// Colours back, last row blanked, cursor on the row above it, standard
// glyphs back, mouse pointer hidden. The last page stays on the screen.
void ExitSequence();
// One line on standard error, after the program's name; exit code 1.
[[noreturn]] void EndViewerWithError(const std::string& line);
// A read of the program file that failed while viewing: no message covers
// it, so the viewing ends with the file layer's report.
[[noreturn]] void EndOnReadError(int error);
