#pragma once

#include <string>

#include "program_layout.h"

// Opens the program file (the running program's own) and reads what the
// builder appended: the logo, the document header and the line index made
// absolute. Anything but Whole comes with a one-line reason.
DocumentState OpenDocument(const std::string& programFile, std::string& error);

// Writes the document's bytes to standard output unchanged, as a pager
// does when its output is not a terminal. False, with the file layer's
// report, when a read or a write fails.
bool CopyDocumentText(std::string& report);
