// Reading and writing by position over the DOS file layer. Every routine
// returns a DOS error number (0 when all went well), so that a failed read
// is never taken for the end of a file.
#pragma once

#include <cstdint>
#include <string>

// got < count only at the end of the file.
int ReadAt(int handle, int64_t offset, void* buffer, int32_t count, int32_t& got);
int FileLength(int handle, int64_t& length);
// A short write counts as a full disk.
int WriteAll(int handle, const void* data, size_t size);
int WriteAll(int handle, const std::string& bytes);
// A small file whole: a settings file, a logo.
int ReadWholeFile(const std::string& name, std::string& text);

// Copies `count` bytes of source from `from` (count < 0: to the end of the
// file) to the output's current position, a piece at a time.
struct CopyResult {
  int error = 0;
  bool reading = false;  // the failure was a read of the source
  int64_t copied = 0;
};
CopyResult CopyPieces(int source, int64_t from, int64_t count, int output);

// The file layer's one-line report of an error: "<what>: <error in words>".
std::string FileErrorReport(const std::string& what, int error);
