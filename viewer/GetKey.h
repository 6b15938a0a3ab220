#pragma once

#include <string>

// Waits for a key: its one or two characters (0 and the scan code for an
// extended key), "X" for a mouse button press, "" when `tenths` tenths of
// a second pass (0: 6000 seconds). Keys typed before the call are dropped.
std::string GetKey(int tenths);
// The key loop's command code of a key string: its character, or minus the
// scan code of an extended key.
int CommandCode(const std::string& key);
