// Where each line of the document ends. The builder's index holds the first
// lines; the line ends after them are found in the document's bytes, a piece
// at a time while the reader looks at the page, or at once when a command
// needs a line not yet found. State.LineCt counts the lines found so far.
#pragma once

#include <cstdint>
#include <vector>

// The builder's entries, as absolute file positions (see DocumentLayout).
void StartLineIndex(const std::vector<int64_t>& indexed, int64_t textBase);
// Document position (from 1) of the first byte of line k's line end, for
// 0 <= k <= State.LineCt; entry 0 is where line 1 starts less EolLength.
int64_t LineEnd(int k);
bool AllLinesFound();
// Finds lines until line k is found or the document ends.
// A pager's text still arriving is waited for, showing progress, until Esc.
void FindLinesTo(int64_t k);
// The same among the text at hand, waiting for none: for drawing a page.
void FindPresentLinesTo(int64_t k);
void FindAllLines();
// One piece further, waiting for no text; false when nothing was found.
bool FindMoreLines();
// Whether FindMoreLines has something to do now: text not yet looked at,
// or a pager's input holding more.
bool LinesToFindNow();
// The line holding document position p (the first k with LineEnd(k) >= p),
// finding lines up to it.
int LineOfPosition(int64_t p);
