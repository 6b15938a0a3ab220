#pragma once

#include <cstdint>
#include <string>

// Looks for text (already upper-cased for a search that ignores case) in
// the document: forward from document position start when start >= 0,
// backward over positions 1 to -start otherwise. A hit moves the page to it.
void FindText(const std::string& text, int64_t start);
