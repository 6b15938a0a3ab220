// What a program keeps for the user between runs, in the user's state
// directory: $XDG_STATE_HOME/vird, else ~/.local/state/vird. Nothing here
// ever stops a program: a file that cannot be read reads as empty, and a
// write that fails leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>

// The directory; empty when neither variable gives an absolute path.
std::string StateDirectory();
// The file `name` in it whole; empty when it is missing, unreadable, no
// plain file or longer than `limit` bytes.
std::string ReadStateFile(const std::string& name, int64_t limit);
// Replaces the file whole or not at all: the bytes go to a temporary
// beside it, synced, then renamed over it, so that of two programs
// writing at once the last rename wins. The directory is made (0700)
// when missing. False when anything failed.
bool WriteStateFile(const std::string& name, const std::string& bytes);
