// The team's emblem: three redefined glyphs and the text that shows them,
// carried as the first appended block of the viewer and the editor.
#pragma once

#include <string>

// The whole block, its 4-byte length first (62 bytes).
std::string ShippedEmblemBlock();
