/*
 * Shared helpers for the fuzz targets. One scratch file lives in memory and is reused for every
 * input; each call refills it and reopens it through the DOS layer. A cursor takes little-endian
 * fields from the front of an input, and each Take call moves the shared FuzzInput forward, so
 * fields must be taken in the order the input lays them out.
 */
#include "fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos_files.h"

const std::string TinyImage("MZ\x10\x00\x01\x00\0\0\0\0\0\0\0\0\0\0", 16);

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::string FillScratchFile(const std::string& bytes) {
  // In memory, so nothing is left behind; opened anew by name each time.
  static const int fd = memfd_create("vird-fuzz", MFD_CLOEXEC);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  // Truncating first drops any bytes that a longer earlier input left past this one's end.
  FUZZ_CHECK(fd >= 0 && ftruncate(fd, 0) == 0);
  FUZZ_CHECK(pwrite(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
  return name;
}

int OpenScratchFile(const std::string& bytes) {
  int handle = -1;
  FUZZ_CHECK(DosOpen(FillScratchFile(bytes), DosAccess::Read, handle) == DosOk);
  return handle;
}

uint8_t TakeByte(FuzzInput& in) {
  if (in.left == 0) return 0;
  --in.left;
  return *in.at++;
}

uint16_t TakeLE16(FuzzInput& in) {
  uint16_t low = TakeByte(in);
  return uint16_t(low | TakeByte(in) << 8);
}

uint32_t TakeLE32(FuzzInput& in) {
  // The low half comes first: bytes 01 02 03 04 give 0x04030201.
  uint32_t low = TakeLE16(in);
  return low | uint32_t(TakeLE16(in)) << 16;
}

FuzzInput TakeBytes(FuzzInput& in, size_t count) {
  FuzzInput part{in.at, std::min(count, in.left)};
  in.at += part.left;
  in.left -= part.left;
  return part;
}

std::string Rest(const FuzzInput& in) { return Bytes(in.at, in.left); }
