/*
 * Scans the program's arguments for a help or version word and answers the first one found. It
 * then ends the program with exit code 0, or with an error when standard output could not be
 * written.
 */
#include "help_and_version.h"

#include <string>

#include "dos_helpers.h"
#include "platform/dos_system.h"
#include "platform/text_stream.h"

namespace {

std::string ProgramFileName() {
  std::string file = HostProgramFile();
  // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  return file.substr(file.find_last_of('\\') + 1);
}

// "virdmake (VIRD) 1.0.0".
std::string VersionLine() { return ProgramFileName() + " (VIRD) " VIRD_VERSION; }

}  // namespace

const char* VirdVersion() { return VIRD_VERSION; }

void AnswerHelpAndVersion(void (*printUsage)()) {
  for (const std::string& word : HostProgramArguments()) {
    if (word == "--help" || word == "-h") {
      printUsage();
    } else if (word == "--version") {
      StreamPrintLine(VersionLine());
    } else {
      // Other words are skipped, so only a help or version word reaches the ending below.
      continue;
    }
    if (StreamOutputFailed()) EndWithError(ProgramFileName() + ": cannot write to standard output", 1);
    SetExitCode(0);
    EndProgram();
  }
}
