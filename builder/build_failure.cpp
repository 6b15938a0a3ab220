/*
 * Holds the output being written so that every early end abandons it first. BuildFailure and
 * FileFailure then print one line and exit with 1, and BuildStopped exits with its given code.
 */
#include "build_failure.h"

#include "document_input.h"
#include "dos_helpers.h"
#include "platform/dos_files.h"

namespace {

Replacement Output;

// A negative handle means there is nothing to abandon.
void DropOutput() {
  if (Output.handle >= 0) AbandonReplacement(Output);
}

}  // namespace

void SetBuildOutput(const Replacement& output) { Output = output; }

void BuildFailure(const std::string& line) {
  DropOutput();
  EndWithError("VIRDMAKE: " + line, 1);
}

void FileFailure(const std::string& verb, const std::string& name, int error) {
  BuildFailure(verb + " " + InputShownAs(name) + ": " + DosErrorCause(name, error));
}

void BuildStopped(int code) {
  DropOutput();
  SetExitCode(code);
  EndProgram();
}
