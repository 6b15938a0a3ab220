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

// A logo file that ConvertLogo turns back into `stored`, whatever the
// default colours: PC characters above 127 in UTF-8, rows ended by LF.
std::string LogoFileText(const std::string& stored);

// The logo block's payload for the build: empty without a logo. False after
// the bell and the message for a bad sequence; a file error ends the build.
bool BuildLogo(const BuilderState& state, std::string& stored);
