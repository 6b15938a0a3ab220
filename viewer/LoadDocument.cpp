#include "LoadDocument.h"

#include "platform/dos_files.h"
#include "platform/text_stream.h"
#include "program_file.h"
#include "viewer_state.h"

namespace {

constexpr int32_t PieceSize = 6000;
constexpr int HeaderSize = 12;

bool Fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

bool ReadLogoBlock(int file, int64_t& pos, int64_t fileLength, std::string& error) {
  uint8_t len[4];
  if (ReadAt(file, pos, len, 4) != 4) return Fail(error, "the logo block is missing");
  int32_t length = ReadLE32(len);
  if (length < 4 || pos + length > fileLength) return Fail(error, "the logo block runs past the end of the file");
  State.LogoData.assign(size_t(length - 4), '\0');
  if (ReadAt(file, pos + 4, State.LogoData.data(), length - 4) != length - 4) {
    return Fail(error, "the logo block cannot be read");
  }
  pos += length;
  return true;
}

bool ReadHeader(int file, int64_t pos, int64_t fileLength, std::string& error) {
  uint8_t h[HeaderSize];
  if (ReadAt(file, pos, h, HeaderSize) != HeaderSize) return Fail(error, "the document header is missing");
  State.LineCt = ReadLE16(h + 4);
  State.MaxLen = ReadLE32(h + 6);
  if (State.LineCt < 0 || State.LineCt > MaxLines) {
    return Fail(error, "its line count " + std::to_string(State.LineCt) + " is out of range");
  }
  if (State.MaxLen < 0) return Fail(error, "its longest line has a negative length");
  State.EOL = std::string(reinterpret_cast<const char*>(h + 10), 2);
  State.EOL.erase(State.EOL.find_last_not_of(' ') + 1);
  State.EolLength = int(State.EOL.size());
  State.EolFirst = State.EOL.substr(0, 1);
  int64_t indexBytes = 4 * int64_t(State.LineCt + 1);
  if (pos + HeaderSize + indexBytes > fileLength) return Fail(error, "its line index runs past the end of the file");
  State.TextBase = int32_t(pos + HeaderSize + indexBytes);
  return true;
}

// Every entry made absolute; they never go back and never point beyond
// the file's end (plus a missing final line end).
bool ReadIndex(int file, int64_t pos, int64_t fileLength, std::string& error) {
  std::vector<uint8_t> raw(size_t(4 * (State.LineCt + 1)));
  if (ReadAt(file, pos + HeaderSize, raw.data(), int32_t(raw.size())) != int32_t(raw.size())) {
    return Fail(error, "its line index cannot be read");
  }
  for (int k = 0; k <= State.LineCt; ++k) {
    int64_t entry = int64_t(ReadLE32(&raw[size_t(4 * k)])) + State.TextBase;
    bool backwards = k > 0 && entry < State.LineEnd[size_t(k - 1)];
    if (backwards || entry < State.TextBase - 1 || entry > fileLength + 2) {
      return Fail(error, "its line index is out of order");
    }
    State.LineEnd[size_t(k)] = int32_t(entry);
  }
  return true;
}

}  // namespace

bool OpenDocument(const std::string& programFile, std::string& error) {
  int file = -1;
  if (programFile.empty() || DosOpen(programFile, DosAccess::Read, file) != DosOk) {
    return Fail(error, "it cannot open its own program file");
  }
  State.ProgramFile = file;
  int64_t fileLength = FileLength(file), pos = 0;
  if (!ProgramImageLength(file, pos)) return Fail(error, "its program header is damaged");
  if (!BlockOffset(file, 2, pos)) return Fail(error, "no document is attached to it");
  return ReadLogoBlock(file, pos, fileLength, error) && ReadHeader(file, pos, fileLength, error) &&
         ReadIndex(file, pos, fileLength, error);
}

void CopyDocumentText() {
  std::string piece(PieceSize, '\0');
  for (int64_t at = State.TextBase;;) {
    int32_t got = ReadAt(State.ProgramFile, at, piece.data(), PieceSize);
    if (got <= 0) break;
    StreamWrite(piece.data(), size_t(got));
    at += got;
  }
  StreamPrint("");
}
