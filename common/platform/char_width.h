// How many terminal columns a character takes, from tables built into the
// program: a static program cannot count on the host's locale.
#pragma once

// What is shown in place of a character never sent: one visible cell.
constexpr char32_t NeverSentMark = 0xFFFD;

// 2 for East Asian wide and fullwidth characters and most emoji; 0 for
// combining marks, variation selectors and the zero width joiner, which
// join the character before them; 1 otherwise, unassigned ones included;
// -1 for what must never reach a terminal: C0 and C1 controls, DEL,
// surrogates, non-characters, code points past 10FFFFh, and the invisible
// characters below.
int CharWidth(char32_t c);
// CharWidth of each character below U+10000, indexed by its code: for a
// loop over a whole text to look up without a call a character.
const signed char* BmpCharWidths();
// The same, each range table looked up in turn: what CharWidth's faster
// path must agree with, which the tests check.
int CharWidthByRanges(char32_t c);
// A format character that shows nothing of its own and can hide or reorder
// text: the controls of direction, zero-width spaces and non-joiners, the
// soft hyphen, byte order mark, tags, line and paragraph separators. Text
// keeps it; it is shown as the mark.
bool Invisible(char32_t c);
