#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EmblemGlyph {
  uint8_t code;
  uint8_t rows[16];
};

// Reads the emblem in appended block `block` of a program file. False when
// the block is missing or malformed (more than 5 glyphs, or cut short).
bool ReadEmblem(const std::string& programFile, int block, std::vector<EmblemGlyph>& glyphs,
                std::string& display);

// Loads the program's own emblem glyphs into the character set and returns
// the text that shows them; empty, with nothing changed, unless the screen
// is a colour one that can show them and output goes to it.
std::string LoadEmblem(int block, bool monochrome);
