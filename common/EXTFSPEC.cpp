/*
 * Completes a typed DOS file name into a full path and a status. The name is upper-cased and its
 * characters checked (slashes become backslashes), the drive is taken off, the current directory
 * is put in front unless the name starts at the root, and each directory part is walked with "."
 * and ".." applied. What is left is the file part: nothing gives "*.*", an existing directory
 * gives "dir\*.*", anything else gets the default extension when it has no dot. A negative status
 * stops the work, while a positive one still yields a path.
 */
#include "EXTFSPEC.h"

#include <cstring>

#include "dos_helpers.h"
#include "string_ops.h"

namespace {

bool Has(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// Checks every character; "/" counts as "\".
bool CleanCharacters(std::string& name) {
  // An empty name fails here.
  bool clean = !name.empty();
  for (char& c : name) {
    auto code = static_cast<unsigned char>(c);
    // Control bytes, DEL and the listed punctuation make the name invalid, but the loop goes on so
    // every slash is still turned into a backslash.
    if (code < 32 || code == 127 || std::strchr("+,;<=>[]|\"", c)) clean = false;
    if (c == '/') c = '\\';
  }
  return clean;
}

// A colon at index 1 marks a drive letter. The drive is selected and then restored only to test
// that it exists; with the helpers shown, where CurrentDrive is always "C", any other letter ends
// as FspecNoSuchDrive.
void TakeDrive(std::string& name, std::string& drive, int& status) {
  drive = CurrentDrive();
  size_t colon = name.find(':');
  if (colon == 1) {
    drive = name.substr(0, 1);
    name.erase(0, 2);
    if (drive != CurrentDrive()) {
      std::string previous = CurrentDrive();
      SetDrive(drive);
      if (CurrentDrive() != drive) status = FspecNoSuchDrive;
      SetDrive(previous);
    }
  } else if (colon != std::string::npos) {
    status = FspecInvalidName;
  }
  // A second colon after the drive prefix, as in "C:A:B", is invalid.
  if (Has(name, ':')) status = FspecInvalidName;
}

// Needs `full` to end in a backslash with another before it: "C:\A\B\" becomes "C:\A\".
void DropLastDirectory(std::string& full) {
  full.pop_back();
  while (full.back() != '\\') full.pop_back();
}

// Moves each leading "part\" of `name` onto `full` and leaves the last part in `name`. A trailing
// "." or ".." is given a backslash so it is walked as a directory, which leaves an empty file
// part. An empty part (two backslashes) is invalid, and so is ".." at the root "C:\", where the
// size is 3.
void WalkDirectories(std::string& name, std::string& full, int& status) {
  while (status >= 0) {
    if (name == "." || name == "..") name += '\\';
    size_t slash = name.find('\\');
    if (slash == std::string::npos) return;
    if (slash == 0) {
      status = FspecInvalidName;
      return;
    }
    std::string part = name.substr(0, slash);
    name.erase(0, slash + 1);
    if (part == "..") {
      if (full.size() <= 3) status = FspecInvalidName;
      else DropLastDirectory(full);
    } else if (part != ".") {
      full += part + "\\";
    }
  }
}

// The root (size 3) always counts as present; for longer paths the trailing backslash is dropped
// before the test.
bool ParentMissing(const std::string& full) {
  return full.size() > 3 && !DirectoryExists(full.substr(0, full.size() - 1));
}

}  // namespace

void EXTFSPEC(const std::string& typed, const std::string& defaultExtension,
              std::string& fullPath, int& status) {
  std::string name = UpperCaseName(typed), ext = UpperCaseName(defaultExtension);
  fullPath.clear();
  status = FspecValid;
  // A default extension of ".txt" is reduced to "TXT".
  ext = ext.substr(ext.rfind('.', 0) == 0 ? 1 : 0);
  if (!CleanCharacters(name)) {
    status = FspecInvalidName;
    return;
  }
  std::string drive;
  TakeDrive(name, drive, status);
  // The drive is kept in the path even when the drive check failed.
  fullPath = drive + ":\\";
  if (status < 0) return;

  if (name.rfind('\\', 0) == 0) {
    name.erase(0, 1);
  } else if (status == FspecValid) {
    // Only when the status is still valid, so a missing drive gets no directory looked up. The
    // directory's first character is dropped, and a one-character directory adds nothing.
    std::string dir = CurrentDirectory(drive);
    if (dir.size() > 1) fullPath += dir.substr(1) + "\\";
  }
  WalkDirectories(name, fullPath, status);
  if (status < 0) return;

  const std::string& filePart = name;
  std::string withExtension = filePart + (Has(filePart, '.') ? "" : "." + ext);
  if (filePart.empty()) {
    if (ParentMissing(fullPath)) status = FspecNoSuchDirectory;
    fullPath += "*.*";
  } else if (status != FspecValid) {
    fullPath += withExtension;
  } else if (DirectoryExists(fullPath + filePart)) {
    fullPath += filePart + "\\*.*";
  } else {
    if (ParentMissing(fullPath)) status = FspecNoSuchDirectory;
    fullPath += withExtension;
  }
}
