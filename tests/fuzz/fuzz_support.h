// What the fuzz targets share: a check that holds in any build type, and a
// scratch file for code that reads files through the DOS layer.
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
