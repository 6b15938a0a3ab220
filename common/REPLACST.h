#pragma once

#include <string>

// Replaces every occurrence of `find` in `text`, left to right; text that a
// replacement brought in is never searched again. An empty `find` is a bad
// argument.
void REPLACST(std::string& text, const std::string& find, const std::string& replacement,
              bool& replaced, bool& bad);
