// The document's bytes read while its index is being filled: in the output
// they follow the index, so they wait, in memory up to a bound and past it
// in a nameless scratch file.
#pragma once

#include <string>
#include <string_view>

#include "file_io.h"

struct HeldText {
  std::string memory;
  int scratch = -1;                       // the bytes past the bound, once there are any
  size_t roomAt = std::string::npos;      // where the room last given starts in memory
};

// Room for the next piece at the end of the memory, for it to be read into
// without a copy; nullptr once the bound would be passed.
char* HeldRoom(HeldText& held, size_t size);
// The next piece, read into the room given last or elsewhere; a DOS error
// number of the scratch file.
int HoldPiece(HeldText& held, std::string_view piece);
// Every held byte, in order, to the output's current position; the held
// bytes are let go.
CopyResult WriteHeld(HeldText& held, int output);
