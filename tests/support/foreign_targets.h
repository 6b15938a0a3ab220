// The other processors this build made viewers for, and how the tests run
// their programs here: under qemu's user mode.
#pragma once

#include <string>
#include <vector>

#include "targets.h"

std::vector<const Target*> ForeignTargets();
// The built viewer for a target, in build/lib/vird.
std::string ForeignViewer(const Target& target);
// The qemu that runs the target's programs; empty when it is not installed.
std::string QemuFor(const Target& target);
// The ELF machine and class a program file's header gives.
bool ElfIsOf(const std::string& file, const Target& target);
