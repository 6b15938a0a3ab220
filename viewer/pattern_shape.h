// What a pattern's text tells before it is compiled: the text every match
// holds, which narrows the lines the matcher has to run on, and what would
// make the pattern too costly to run.
#pragma once

#include <cstddef>
#include <string>

struct PatternShape {
  std::string literal;                        // every match holds it; empty: none known
  size_t backReference = std::string::npos;   // where the first back-reference is
  size_t size = 0;                            // atoms with their repetition counts spelled out
  size_t fault = std::string::npos;           // where the text is no pattern, if it is not
  std::string lineStarts;                     // the bytes a matching line starts with; empty: any
};

// Where the text is no pattern, the literal is left empty and the compiler
// tells what is wrong; the fault says where.
PatternShape ShapeOf(const std::string& pattern);
