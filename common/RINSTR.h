#pragma once

#include <string>

// The 1-based start of the last occurrence of `find` in `text`, 0 if none.
void RINSTR(const std::string& text, const std::string& find, int& position);
