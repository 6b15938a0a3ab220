// One form of a searched text looked for in the document's lines as they
// are stored: first for the few bytes that fold to its rarest bytes, then,
// at each such place, by the fold of that place's line.
#pragma once

#include <cstddef>
#include <string>

#include "search_stop.h"

// The lines a form can match in: lines shown decoded, lines shown byte by
// byte, or either (ASCII, which both hold alike).
enum class FormLines { Any, Utf8, Pc };

// The offset of the first (last, when last is set) place in text, which
// holds whole lines cut at eol ('\0': one line), where a line of the form's
// kind holds the form, each line folded by its own rule when fold is set;
// npos for none, or when the search was stopped.
size_t FindForm(const char* text, size_t size, char eol, const std::string& form, FormLines lines, bool fold, bool last,
                SearchStop* stop);

// The first byte beyond ASCII from `at` on (size: none).
size_t SkipAscii(const char* text, size_t at, size_t size);
