/*
 * Resolves the foreign processors named at build time into Target records and gives, for each
 * target, its built viewer's path, the qemu user-mode emulator that runs it, and a check of a
 * program file's ELF header against it.
 */
#include "support/foreign_targets.h"

#include <unistd.h>

#include "support/tmux.h"

std::vector<const Target*> ForeignTargets() {
  std::vector<const Target*> targets;
  const std::string list = VIRD_FOREIGN_TARGETS;  // names joined by ","
  // Splits on commas; an empty list gives no targets.
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    targets.push_back(TargetNamed(list.substr(at, end - at)));
    at = end + 1;
  }
  return targets;
}

std::string ForeignViewer(const Target& target) {
  return std::string(VIRD_BUILD_DIR "/lib/vird/") + target.name + "/vird";
}

std::string QemuFor(const Target& target) {
  const std::string triple = target.triple;
  // The triple's first field names the emulator: "aarch64-linux-gnu" gives
  // /usr/bin/qemu-aarch64-static.
  const std::string qemu = "/usr/bin/qemu-" + triple.substr(0, triple.find('-')) + "-static";
  return access(qemu.c_str(), X_OK) == 0 ? qemu : "";
}

bool ElfIsOf(const std::string& file, const Target& target) {
  const std::string h = ReadFile(file).substr(0, 20);
  // Bytes 0–3 hold the ELF magic, byte 4 the class, and bytes 18–19 the machine, read
  // little-endian; a file shorter than 20 bytes never matches.
  return h.size() == 20 && h.compare(0, 4, "\x7F" "ELF") == 0 && uint8_t(h[4]) == target.elfClass &&
         (uint8_t(h[18]) | uint8_t(h[19]) << 8) == target.elfMachine;
}
