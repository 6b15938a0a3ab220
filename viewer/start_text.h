// The command line's +/text: the first page starts at the first line that
// holds the text, found as the / search finds it, so F3 goes on from there.
#pragma once

#include <string>

// Puts the text's first line at the top; when it is not found, line 1,
// and returns the one line that says so.
std::string StartAtText(const std::string& text);
