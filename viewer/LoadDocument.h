#pragma once

#include <string>

// Opens the program file (the running program's own) and reads what the
// builder appended: the logo, the document header and the line index made
// absolute. False, with a one-line reason, when the file is not a sound
// self-viewing program.
bool OpenDocument(const std::string& programFile, std::string& error);

// Writes the document's bytes to standard output unchanged, as a pager
// does when its output is not a terminal. False, with the file layer's
// report, when a read or a write fails.
bool CopyDocumentText(std::string& report);
