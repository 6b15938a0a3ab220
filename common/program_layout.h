// A program file is its executable image followed by a chain of appended
// blocks: a 32-bit length (counting its own 4 bytes) and a payload each.
// Integers in the blocks are little-endian.
#pragma once

#include <cstdint>
#include <string>

int32_t ReadLE32(const uint8_t* bytes);
int16_t ReadLE16(const uint8_t* bytes);
void AppendLE32(std::string& out, int32_t value);
void AppendLE16(std::string& out, int16_t value);

// Reads up to count bytes at offset; the number read (fewer past the end).
int32_t ReadAt(int handle, int64_t offset, void* buffer, int32_t count);
int64_t FileLength(int handle);

// Where the image ends by the file's own header: for ELF the furthest of the
// program header table, the section header table and every segment; for
// anything else the DOS rule of the MZ header's page counts. False when the
// header is damaged or claims more than the file holds.
bool ProgramImageLength(int handle, int64_t& length);

// The offset of appended block `block` (1 = the first), walking the lengths
// from the image end. False when a length is below 4 or runs past the end.
bool BlockOffset(int handle, int block, int64_t& offset);
