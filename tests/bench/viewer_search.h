// The viewer's search as a user runs it: the search key, the text typed at
// the prompt, then Enter, timed until the result reaches the terminal.
#pragma once

#include <string>

struct ViewerSearch {
  double foldedSeconds = -1, exactSeconds = -1;  // -1: no result came
  int reachedLines = 0;                          // the status line's count, 0 when unread
};

// Two searches for a text the document does not hold: case folded (F),
// then exact (/), in one session.
ViewerSearch SearchAbsentText(const std::string& program, const std::string& text);

// A search for a pattern the document does not match: the search key,
// Ctrl-R to turn the prompt to patterns, the pattern, then Enter. The
// seconds until the result, -1 when none came.
double SearchAbsentPattern(const std::string& program, const std::string& pattern);
