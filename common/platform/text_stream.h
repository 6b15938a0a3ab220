// The console of a program that only prints lines and asks questions (the
// builder): standard output and input, whether they are a terminal or files.
// Every line the programs print or say on standard error passes here. On a
// terminal a UTF-8 character printed shows as itself, one that shows
// nothing of its own as the mark the screen shows, and every other byte as
// its code page 437 glyph, so no file name, title or logo byte can act as a
// control or hide text; to a file or pipe the bytes go unchanged.
#pragma once

#include <string>

void StreamPrint(const std::string& text);
void StreamPrintLine(const std::string& text);
// Whether a write to standard output has failed (a full disk, a closed pipe).
bool StreamOutputFailed();
// The bell: rings on a terminal, the byte 7 elsewhere.
void StreamBell();
// One line to standard error, shown like StreamPrint's when that is a
// terminal.
void StreamError(const std::string& line);
// Clears the screen when standard output is a terminal; nothing otherwise.
void StreamClearScreen();
// A line from standard input without its line end; false at end of input.
// Nothing past the line is taken, so what follows stays for the next reader;
// its spelling is kept for the file names it may hold.
bool StreamReadLine(std::string& line);
// One key from the terminal without waiting for Enter (Esc is 27, keys
// without a character give 0), or one byte of standard input when that is
// not a terminal; -1 at end of input.
int StreamReadKey();
// One key from the program's controlling terminal whatever standard input
// is, for a question asked while standard input carries something else;
// -1 when the program has no terminal.
int StreamReadTerminalKey();
// Blanks the cursor's row and the `rows` - 1 rows above it and leaves the
// cursor at the start of the top one; nothing when output is not a terminal.
void StreamBlankRows(int rows);
