/*
 * Gives the builder a readable handle and length for the document. A file whose length the host
 * knows is used as opened, after a size check. Standard input and other streams are first copied
 * whole to a scratch file and marked as read to their end. Any failure ends the build.
 */
#include "document_input.h"

#include <cstring>
#include <vector>

#include "build_failure.h"
#include "file_io.h"
#include "platform/dos_files.h"
#include "platform/scratch_file.h"
#include "program_layout.h"

namespace {

const std::string Limit = std::to_string(MaxDocumentLength);

bool AllZeros(const char* bytes, size_t count) {
  // Comparing the bytes with themselves shifted by one shows they are all equal, and a zero first
  // byte makes them all zeros; an empty piece counts as zeros.
  return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

// A piece of zeros is left as a hole, which reads back as zeros, so an
// endless device of them takes no disk before it is refused.
int KeepPiece(int scratch, const char* bytes, int32_t count, int64_t at) {
  return AllZeros(bytes, size_t(count)) ? DosSeek(scratch, at + count) : WriteAll(scratch, bytes, size_t(count));
}

// Reads the source to its end into the scratch file; stops one piece past
// the longest document.
void CopyToScratch(const std::string& inputFile, int source, DocumentInput& document) {
  if (int error = DosCreateScratch(document.handle)) ScratchFailure(inputFile, error);
  std::vector<char> piece(static_cast<size_t>(StreamPieceSize));
  // Starting at a full piece makes the loop read at least once, and it ends on the first short
  // read. A length that is an exact multiple of the piece ends with a zero-byte read, kept as a
  // seek that changes nothing.
  int32_t got = StreamPieceSize;
  while (got == StreamPieceSize) {
    if (int error = DosRead(source, piece.data(), StreamPieceSize, got)) {
      FileFailure("cannot read", inputFile, error);
    }
    // Checked before the piece is kept, so at most one piece past the limit is read.
    if (document.length + got > MaxDocumentLength) {
      BuildFailure(InputShownAs(inputFile) + " is too large: more than " + Limit + " bytes, the most a document holds");
    }
    if (int error = KeepPiece(document.handle, piece.data(), got, document.length)) ScratchFailure(inputFile, error);
    document.length += got;
  }
  // Setting the length makes holes left by seeks at the end count as part of the file.
  if (int error = DosSetLength(document.handle, document.length)) ScratchFailure(inputFile, error);
  document.readToItsEnd = true;
}

}  // namespace

bool IsStandardInput(const std::string& inputFile) { return inputFile == StandardInputName; }

std::string InputShownAs(const std::string& inputFile) {
  return IsStandardInput(inputFile) ? "standard input" : ShownName(inputFile);
}

void ScratchFailure(const std::string& inputFile, int error) {
  BuildFailure("cannot copy " + InputShownAs(inputFile) + " to the temporary directory: " + DosErrorText(error));
}

DocumentInput OpenDocument(const std::string& inputFile) {
  DocumentInput document;
  if (IsStandardInput(inputFile)) {
    CopyToScratch(inputFile, DosStandardInput, document);
    return document;
  }
  int source = -1;
  if (int error = DosOpen(inputFile, DosAccess::Read, source)) FileFailure("cannot read", inputFile, error);
  if (!DosHasKnownLength(source)) {
    CopyToScratch(inputFile, source, document);
    DosClose(source);
    return document;
  }
  document.handle = source;
  if (int error = FileLength(source, document.length)) FileFailure("cannot read", inputFile, error);
  if (document.length > MaxDocumentLength) {
    BuildFailure(InputShownAs(inputFile) + " is too large: " + std::to_string(document.length) +
                 " bytes, and a document holds at most " + Limit);
  }
  return document;
}
