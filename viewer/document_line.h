// A document line by its number, ready to be walked: from the page's window
// when the window holds all of it, else read from the program file piece by
// piece. What a long line needs a whole pass for (its traits, its width) is
// kept for the lines seen last, so that redrawing one costs no such pass.
#pragma once

#include <cstdint>
#include <string>

#include "line_source.h"

struct PageWindow {
  std::string bytes;
  int64_t fileAt = 0;  // file offset of bytes[0]
};

struct DocumentLine {
  int number = 0;
  LineSource source;
  LineTraits traits;
};

// window may be null: the line is read from the file.
void OpenDocumentLine(DocumentLine& line, int n, const PageWindow* window);
int64_t DocumentLineWidth(DocumentLine& line);
// A new document: nothing kept of the last one.
void ForgetDocumentLines();
