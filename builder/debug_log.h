// VIRD.DBG: what the builder did, written only with /DEBUG.
#pragma once

#include <string>

constexpr const char* DebugLogFile = "VIRD.DBG";

// Opens the log and says where DEBUG results go, or why nowhere; the
// build goes on either way.
void OpenDebugLog();
bool Debugging();
void DebugLine(const std::string& line);
