#pragma once

#include <string>

#include "viewer_settings.h"

// Reads a settings file whole for every program that reads one. A file
// larger than any real one (1 MB) is refused, FileTooLarge: the program
// says so with TooLargeNotice and goes on without it.
int ReadSettingsFile(const std::string& name, std::string& text);
std::string TooLargeNotice(const std::string& name);

// The settings file in a directory given empty or ending in a separator.
std::string SettingsFileIn(const std::string& saveDir);

// Writes SettingsFileIn(saveDir) in its nine-line form. The printer strings
// are code strings, written as typed unless the reading would change them;
// the port is plain text, written as a code string. Either way the readers
// get the same bytes back. Returns 0 or a DOS error; after an error the old
// file is as it was.
int WriteSettings(const std::string& saveDir, const ViewerSettings& settings, const std::string& printerType);

// What WriteSettings writes, without the file.
std::string SettingsFileText(const ViewerSettings& settings, const std::string& printerType);

// Whether the colour line can carry the pair for the role: a later group
// of 000 ends the list for the viewer.
bool SettingsFileHolds(ColorRole role, const ColorPair& pair);
