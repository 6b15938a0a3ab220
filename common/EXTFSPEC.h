#pragma once

#include <string>

// Status of a completed file specification.
enum ExtFspecStatus : int {
  FspecValid = 0,
  FspecNoSuchDrive = 1,
  FspecNoSuchDirectory = 2,
  FspecInvalidName = -1,
};

// Checks a user's file specification and completes it to a full DOS path in
// 8.3 form: drive, directory, name and the default extension when the name
// has none; an existing directory becomes directory\*.*.
void EXTFSPEC(const std::string& specification, const std::string& defaultExtension,
              std::string& fullPath, int& status);
