// A look at the rest of the input ahead of the copy, by reads that leave
// its place as it was: the longest line the copy will find unless the input
// changes meanwhile. A long input is looked at in two halves side by side.
#pragma once

#include <cstdint>

#include "indexer.h"

// Scans the input from where `scan`, whose index is complete, stands up to
// `length`, through `buffer` (StreamPieceSize bytes); false when a read
// fails or the input ends early.
bool LookAhead(LineScan& scan, int handle, int64_t length, char* buffer);
