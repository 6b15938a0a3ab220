// The logo screen: a text file with ANSI colour sequences (ESC [ ... m, or
// typed as "$e[" ... m) turned into text and two-byte colour codes (00h and
// an attribute) for the viewer to show before the document.
#pragma once

#include <string>

#include "builder_state.h"

// The stored form of a logo text, starting with a colour code. False when a
// sequence has no closing "m"; badSequence then holds its first 10 bytes.
bool ConvertLogo(std::string text, int defaultFore, int defaultBack, std::string& stored,
                 std::string& badSequence);

// The logo block's payload for the build: empty without a logo. False after
// the bell and the message for a bad sequence; a file error ends the build.
bool BuildLogo(const BuilderState& state, std::string& stored);
