// Reading and writing by position over the DOS file layer. Every routine
// returns a DOS error number (0 when all went well), so that a failed read
// is never taken for the end of a file.
#pragma once

#include <cstdint>
#include <string>

// A file read from one end to the other goes in pieces this large: few
// calls, and a piece still fits the processor's cache while it is looked at.
constexpr int32_t StreamPieceSize = 1 << 20;

// got < count only at the end of the file.
int ReadAt(int handle, int64_t offset, void* buffer, int32_t count, int32_t& got);
int FileLength(int handle, int64_t& length);
// A short write counts as a full disk.
int WriteAll(int handle, const void* data, size_t size);
int WriteAll(int handle, const std::string& bytes);
// A small file whole: a settings file, a logo. One longer than `limit`
// bytes is not read (a sparse file may claim gigabytes): FileTooLarge.
constexpr int FileTooLarge = -1;
int ReadWholeFile(const std::string& name, std::string& text, int64_t limit);

// Copies `count` bytes of source from `from` (count < 0: to the end of the
// file) to the output's current position: by the host where it can, else
// by large reads and writes after one seek.
struct CopyResult {
  int error = 0;
  bool reading = false;  // the failure was a read of the source
  int64_t copied = 0;
};
CopyResult CopyPieces(int source, int64_t from, int64_t count, int output);

// A file replaced whole or not at all: its bytes go to a temporary beside
// it, which takes its place only once they are all on the disk. A signal
// that ends the program on the way removes the temporary. A device or pipe
// cannot be replaced and is written in place (`temporary` empty).
struct Replacement {
  std::string target, temporary;
  int handle = -1;
};
int BeginReplacement(const std::string& target, Replacement& r, bool executable = false);
// Flushed, closed, in the target's place; on an error the target is as it was.
int FinishReplacement(Replacement& r);
// Closed and removed; the target as it was.
void AbandonReplacement(Replacement& r);

// The file layer's one-line report of an error: "<what>: <error in words>".
std::string FileErrorReport(const std::string& what, int error);
