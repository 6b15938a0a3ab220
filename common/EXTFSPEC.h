#pragma once

#include <string>

// How a completed file name came out.
enum ExtFspecStatus : int {
  FspecValid = 0,
  FspecNoSuchDrive = 1,
  FspecNoSuchDirectory = 2,
  FspecInvalidName = -1,
};

// Checks a file name as the user typed it and completes it to a full DOS path:
// drive, directory, name and the default extension when the name has none;
// an existing directory becomes directory\*.*. Names are kept whole, as the
// host keeps them, and upper-cased without breaking them (UpperCaseName).
void EXTFSPEC(const std::string& typed, const std::string& defaultExtension,
              std::string& fullPath, int& status);
