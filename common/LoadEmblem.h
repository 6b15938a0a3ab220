#pragma once

#include <string>

#include "program_layout.h"

// Reads the emblem in appended block `block` of a program file. False when
// the block is missing, malformed (more than 5 glyphs, or cut short) or
// cannot be read.
bool ReadEmblem(const std::string& programFile, int block, Emblem& emblem);

// Loads the program's own emblem glyphs into the character set and returns
// the text that shows them; empty, with nothing changed, unless the screen
// is a colour one that can show them and output goes to it.
std::string LoadEmblem(int block, bool monochrome);
