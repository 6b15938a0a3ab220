// The processors a document can be built for: each target's name on the
// command line, how its program image says it, and how Debian names it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct Target {
  const char* name;      // as typed after /TARGET=
  uint16_t elfMachine;   // e_machine of its ELF header
  uint8_t elfClass;      // 1 for 32-bit images, 2 for 64-bit
  const char* triple;    // the Debian cross compilers' prefix
  const char* debArch;   // the Debian package architecture
};

std::span<const Target> KnownTargets();
// Null for a name no target has; names are matched without regard to case.
const Target* TargetNamed(std::string_view name);
// The target this program was built for.
const Target& NativeTarget();
// The target a program image was built for, by its ELF header; null when
// the file is no ELF image of a known target or cannot be read.
const Target* ImageTarget(int handle);
