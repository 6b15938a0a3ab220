#pragma once

#include <string>
#include <vector>

// Splits `line` into words[1..n] (n = words.size() - 1) at `separator`.
// A word in double quotes or apostrophes keeps its blanks, loses its quotes
// and gets "Y" in quoteFlags (one letter per slot 1..n). "(" opening a word
// and ")" closing one become words of their own. Text beyond slot n goes to
// words[0].
void Tokenize(const std::string& line, char separator, std::vector<std::string>& words,
              std::string& quoteFlags);
