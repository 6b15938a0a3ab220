// The document after the carried viewer: the logo block, the header, the
// line index and the document's bytes, all from one read of the input, so
// that the index and the text cannot disagree however the input changes (a
// look ahead may guess the header, but that one read settles it).
#pragma once

#include <cstdint>

#include "builder_state.h"
#include "document_input.h"
#include "trailing_digest.h"

// Appends at `at`, the output's current position and end, and prints what
// the index found; `digest` follows the output from its start as it is
// written. A logo that cannot be converted ends the build with its message
// shown, a file error with one line.
void AppendDocument(const BuilderState& state, const DocumentInput& document, int output, int64_t at,
                    TrailingDigest& digest);
