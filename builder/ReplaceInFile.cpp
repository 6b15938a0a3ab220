#include "ReplaceInFile.h"

#include <algorithm>

#include "debug_log.h"
#include "platform/dos_files.h"
#include "program_file.h"
#include "string_ops.h"

namespace {

constexpr int64_t PieceSize = 6000;

// Writes the patched piece back where it was read.
bool WriteBack(int file, int64_t start, const std::string& piece) {
  int32_t written = 0;
  return DosSeek(file, start) == DosOk &&
         DosWrite(file, piece.data(), int32_t(piece.size()), written) == DosOk &&
         written == int32_t(piece.size());
}

}  // namespace

bool ReplaceInFile(int file, const std::string& pattern, const std::string& replacement) {
  std::string sig = pattern.substr(0, pattern.find(".."));
  DebugLine("DEBUG: Strings:  In  " + pattern);
  DebugLine("DEBUG:           Out " + replacement);
  DebugLine("DEBUG:           Sig " + sig);
  int64_t total = FileLength(file), start = 0, failedAfter = 0;
  std::string lead = sig.substr(0, 2);
  while (start < total) {
    int64_t size = std::min(PieceSize, total - start);
    DebugLine("DEBUG: Reading " + ConsoleNumber(size) + " bytes");
    std::string piece(size_t(size), '\0');
    piece.resize(size_t(ReadAt(file, start, piece.data(), int32_t(size))));
    bool reread = false;
    for (size_t at = piece.find(lead); at != std::string::npos; at = piece.find(lead, at + 1)) {
      DebugLine("DEBUG: Testing column " + ConsoleNumber(int64_t(at) + 1) + " StartPos&=" +
                ConsoleNumber(failedAfter));
      if (at + replacement.size() > piece.size()) {
        // Only a re-read that starts at the candidate can hold it whole; at
        // the very end of the file not even that, and the search ends.
        if (at == 0 || start + int64_t(at + replacement.size()) > total) return false;
        DebugLine("DEBUG: Doing ReadMore");
        start += int64_t(at);
        reread = true;
        break;
      }
      if (piece.compare(at, sig.size(), sig) == 0) {
        DebugLine("");
        DebugLine("DEBUG: Replacing " + piece.substr(at, replacement.size()));
        DebugLine("DEBUG:   with    " + replacement);
        piece.replace(at, replacement.size(), replacement);
        return WriteBack(file, start, piece);
      }
      DebugLine("Failed.  Trying next");
      failedAfter = int64_t(at) + 2;
    }
    // Pieces overlap by a byte so a signature cut at a boundary is still seen.
    if (!reread) start += start + size < total ? size - 1 : size;
  }
  return false;
}
