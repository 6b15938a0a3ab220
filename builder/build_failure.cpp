#include "build_failure.h"

#include "dos_helpers.h"
#include "file_io.h"

namespace {
std::string Output;
}

void SetBuildOutput(const std::string& name) { Output = name; }

void BuildFailure(const std::string& line) {
  if (!Output.empty()) {
    int ignored = 0;
    DeleteFile(Output, ignored);
  }
  EndWithError("VIRDMAKE: " + line, 1);
}

void FileFailure(const std::string& what, int error) { BuildFailure(FileErrorReport(what, error)); }
