// The viewer's keys and mouse clicks, scripted on the in-memory machine
// from fuzz input: each byte picks a command, some take more bytes for
// what they type. Printing goes to the devices' redirections and copies
// into the scratch directory; no key starts a process or reaches a real
// device (the memory backend runs no shell).
#pragma once

#include <string>

#include "fuzz_support.h"

void ScriptViewerInput(FuzzInput script, const std::string& scratchDirectory);
