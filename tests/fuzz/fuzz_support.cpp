#include "fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/dos_files.h"

const std::string TinyImage("MZ\x10\x00\x01\x00\0\0\0\0\0\0\0\0\0\0", 16);

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

int OpenScratchFile(const std::string& bytes) {
  // In memory, so nothing is left behind; opened anew by name each time.
  static const int fd = memfd_create("vird-fuzz", MFD_CLOEXEC);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  FUZZ_CHECK(fd >= 0 && ftruncate(fd, 0) == 0);
  FUZZ_CHECK(pwrite(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
  int handle = -1;
  FUZZ_CHECK(DosOpen(name, DosAccess::Read, handle) == DosOk);
  return handle;
}
