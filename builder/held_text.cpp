#include "held_text.h"

#include <utility>

#include "platform/dos_files.h"
#include "platform/scratch_file.h"

namespace {

// Enough for the index of any document but one of very long lines.
constexpr size_t HeldInMemory = size_t(32) << 20;

}  // namespace

char* HeldRoom(HeldText& held, size_t size) {
  if (held.scratch >= 0 || held.memory.size() + size > HeldInMemory) return nullptr;
  // Set aside once, so the memory never moves: only what is read into it is touched.
  held.memory.reserve(HeldInMemory);
  held.roomAt = held.memory.size();
  held.memory.resize(held.roomAt + size);
  return held.memory.data() + held.roomAt;
}

int HoldPiece(HeldText& held, std::string_view piece) {
  if (held.roomAt != std::string::npos) {
    const size_t roomAt = std::exchange(held.roomAt, std::string::npos);
    const bool inRoom = piece.data() == held.memory.data() + roomAt;
    held.memory.resize(roomAt + (inRoom ? piece.size() : 0));
    if (inRoom) return DosOk;
  }
  if (held.scratch < 0 && held.memory.size() + piece.size() <= HeldInMemory) {
    held.memory.append(piece);
    return DosOk;
  }
  if (held.scratch < 0) {
    if (int error = DosCreateScratch(held.scratch)) return error;
  }
  return WriteAll(held.scratch, piece.data(), piece.size());
}

CopyResult WriteHeld(HeldText& held, int output) {
  CopyResult r;
  r.error = WriteAll(output, held.memory);
  held.memory = std::string();
  if (held.scratch < 0) return r;
  if (!r.error) r = CopyPieces(held.scratch, 0, -1, output);
  DosClose(held.scratch);
  held.scratch = -1;
  return r;
}
