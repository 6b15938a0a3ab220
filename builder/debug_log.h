// VIRD.DBG: what the builder did, written only with /DEBUG.
#pragma once

#include <string>

constexpr const char* DebugLogFile = "VIRD.DBG";

void OpenDebugLog();
bool Debugging();
void DebugLine(const std::string& line);
