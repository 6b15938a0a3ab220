// What the fuzz targets share: a check that holds in any build type, a
// scratch file for code that reads files through the DOS layer, and a
// reader for inputs that hold several fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A broken invariant is a crash, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)           \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

std::string Bytes(const uint8_t* data, size_t size);

// The smallest program image: an MZ header whose page counts end it after
// its own 16 bytes. Appended blocks follow it.
extern const std::string TinyImage;

// The bytes as the only contents of a scratch file, opened for reading by
// its DOS name; the caller closes the handle.
int OpenScratchFile(const std::string& bytes);
// The same scratch file, filled with the bytes; its DOS name.
std::string FillScratchFile(const std::string& bytes);

// Fields taken from the front of an input. Past its end they read as
// zeros, so every input is a whole one.
struct FuzzInput {
  const uint8_t* at;
  size_t left;
};
uint8_t TakeByte(FuzzInput& in);
uint16_t TakeLE16(FuzzInput& in);
uint32_t TakeLE32(FuzzInput& in);
// At most count bytes: fewer when the input ends.
FuzzInput TakeBytes(FuzzInput& in, size_t count);
std::string Rest(const FuzzInput& in);
