/*
 * Looks targets up in a fixed table, either by command-line name with case ignored through
 * UpperChar or by the ELF header of an open program image.
 */
#include "targets.h"

#include <cstring>

#include "file_io.h"
#include "string_ops.h"

namespace {

constexpr Target Targets[] = {
    {"linux-x86_64", 62, 2, "x86_64-linux-gnu", "amd64"},
    {"linux-aarch64", 183, 2, "aarch64-linux-gnu", "arm64"},
    {"linux-armhf", 40, 1, "arm-linux-gnueabihf", "armhf"},
    {"linux-riscv64", 243, 2, "riscv64-linux-gnu", "riscv64"},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(uint8_t(a[i])) != UpperChar(uint8_t(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::span<const Target> KnownTargets() { return Targets; }

const Target* TargetNamed(std::string_view name) {
  for (const Target& t : Targets) {
    if (SameName(name, t.name)) return &t;
  }
  return nullptr;
}

// VIRD_NATIVE_TARGET must name an entry of Targets, since the lookup's result is dereferenced
// without a check.
const Target& NativeTarget() { return *TargetNamed(VIRD_NATIVE_TARGET); }

const Target* ImageTarget(int handle) {
  uint8_t h[20] = {};
  int32_t got = 0;
  if (ReadAt(handle, 0, h, sizeof h, got) || got < int32_t(sizeof h) || std::memcmp(h, "\x7F" "ELF", 4) != 0) {
    return nullptr;
  }
  // e_machine is read little-endian from bytes 18-19 and the class from byte 4. A failed read,
  // fewer than 20 bytes or no ELF magic has already returned null.
  const uint16_t machine = uint16_t(h[18] | h[19] << 8);
  for (const Target& t : Targets) {
    if (t.elfMachine == machine && t.elfClass == h[4]) return &t;
  }
  return nullptr;
}
