#pragma once

#include <string>

#include "viewer_settings.h"

// Writes saveDir + "VIRD.INI" in its nine-line form. Values are written as
// held; a blank, CR, LF or end-of-file byte in one is written as \nnn, so
// the file reads back to the same bytes. Returns 0 or a DOS error.
int WriteSettings(const std::string& saveDir, const ViewerSettings& settings, const std::string& printerType);

// What WriteSettings writes, without the file.
std::string SettingsFileText(const ViewerSettings& settings, const std::string& printerType);

// Whether the colour line can carry the pair for the role: a later group
// of 000 ends the list for the viewer.
bool SettingsFileHolds(ColorRole role, const ColorPair& pair);
