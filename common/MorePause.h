#pragma once

#include <string>

// The pause between screenfuls of a help text: prints the message (with
// " -- press any key, Esc to abort" unless it starts with a NUL byte) and
// waits for a key. Esc ends the program with exit code 255. Nothing at all
// when output is not the screen. A loaded emblem is dropped, since the
// help that follows may use those character codes.
void MorePause(const std::string& message, bool clear, bool mono, std::string& emblemText);
