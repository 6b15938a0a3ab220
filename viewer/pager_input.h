// The bare viewer as a pager: it shows a file named on its command line or
// its standard input in place of a built document, finding the traits the
// builder would have found. Input that can be read only once (a pipe) is
// kept in a nameless scratch file as it arrives: the page shows what is
// there, more is read while the reader looks, and a command that needs
// text not yet read waits for it.
#pragma once

#include <cstdint>
#include <string>

// The file word (the first word that starts with none of / + -, or "-")
// or, without one, standard input when it is no terminal. False when
// there is neither; a file that cannot be opened ends the program.
bool OpenPagerInput();
// The scratch file for input read once; before the screen is used.
void KeepArrivingText();
// Whether more text may still arrive, and whether some is there to read.
bool TextArriving();
bool TextWaiting();
// Reads what has arrived; with `wait`, until some does or the input ends,
// showing the count of lines on the status row, Esc abandoning the wait.
// True when the text grew or the input ended.
bool MoreText(bool wait);
// Makes sure the document holds position p, or the input has ended; false
// when Esc abandoned the wait.
bool AwaitText(int64_t p);
// Arms the next wait for keys to end when text arrives.
void WakeOnArrivingText();
// The pager rule for input read once: to standard output as it arrives.
bool CopyArrivingText(std::string& report);
