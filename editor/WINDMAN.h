// Framed windows drawn straight into video memory.
#pragma once

#include <string>

// Draws a frame around the inner rectangle top..bottom × left..right in
// border style 1-5 (any other: blanks), with an optional "[title]" in its
// top line, an optional shadow (0 none; -1, -2, -3 or less: attributes
// beside and below; positive: light-shade characters in that attribute),
// growing from the centre when grow is not 0 (grow > 0 also waits that
// many scan lines per step).
void WINDMAN(int top, int left, int bottom, int right, int style, int foreground, int background, int grow,
             int shadow, int titleForeground, const std::string& title, int page, bool fast);
