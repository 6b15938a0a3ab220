#include "ReplaceInFile.h"

#include <algorithm>

#include "debug_log.h"
#include "file_io.h"
#include "platform/dos_files.h"
#include "string_ops.h"

namespace {

// Writes the replacement where the signature was found.
int WriteBack(int file, int64_t at, const std::string& replacement) {
  int error = DosSeek(file, at);
  return error ? error : WriteAll(file, replacement);
}

}  // namespace

int ReplaceInFile(int file, const std::string& pattern, const std::string& replacement, bool& found) {
  found = false;
  std::string sig = pattern.substr(0, pattern.find(".."));
  DebugLine("DEBUG: Strings:  In  " + pattern);
  DebugLine("DEBUG:           Out " + replacement);
  DebugLine("DEBUG:           Sig " + sig);
  int64_t total = 0, start = 0, failedAfter = 0;
  if (int error = FileLength(file, total)) return error;
  std::string lead = sig.substr(0, 2);
  while (start < total) {
    int64_t size = std::min<int64_t>(StreamPieceSize, total - start);
    DebugLine("DEBUG: Reading " + ConsoleNumber(size) + " bytes");
    std::string piece(size_t(size), '\0');
    int32_t got = 0;
    if (int error = ReadAt(file, start, piece.data(), int32_t(size), got)) return error;
    piece.resize(size_t(got));
    bool reread = false;
    for (size_t at = piece.find(lead); at != std::string::npos; at = piece.find(lead, at + 1)) {
      DebugLine("DEBUG: Testing column " + ConsoleNumber(int64_t(at) + 1) + " StartPos&=" +
                ConsoleNumber(failedAfter));
      if (at + replacement.size() > piece.size()) {
        // Only a re-read that starts at the candidate can hold it whole; at
        // the very end of the file not even that, and the search ends.
        if (at == 0 || start + int64_t(at + replacement.size()) > total) return DosOk;
        DebugLine("DEBUG: Doing ReadMore");
        start += int64_t(at);
        reread = true;
        break;
      }
      if (piece.compare(at, sig.size(), sig) == 0) {
        DebugLine("");
        DebugLine("DEBUG: Replacing " + piece.substr(at, replacement.size()));
        DebugLine("DEBUG:   with    " + replacement);
        found = true;
        return WriteBack(file, start + int64_t(at), replacement);
      }
      DebugLine("Failed.  Trying next");
      failedAfter = int64_t(at) + 2;
    }
    // Pieces overlap by a byte so a signature cut at a boundary is still seen.
    if (!reread) start += start + size < total ? size - 1 : size;
  }
  return DosOk;
}
