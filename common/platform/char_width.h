// How many terminal columns a character takes, from tables built into the
// program: a static program cannot count on the host's locale.
#pragma once

// 2 for East Asian wide and fullwidth characters and most emoji; 0 for
// combining marks and other zero-width characters (joiners, variation
// selectors); 1 otherwise, unassigned ones included; -1 for what must never
// reach a terminal: C0 and C1 controls, DEL, surrogates, non-characters,
// bidirectional overrides and isolates, code points past 10FFFFh.
int CharWidth(char32_t c);
