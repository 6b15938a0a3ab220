// What the builder knows for its one run.
#pragma once

#include <string>

#include "targets.h"

struct BuilderState {
  std::string inputFile;      // upper-cased when taken from the command line
  std::string outputFile;
  std::string logoFile;       // upper-cased
  std::string overwriteMode;  // "O" overwrite, "N" never, "" ask
  std::string dateMode = "T"; // T today, F the input file's, N none
  std::string dateStamp;
  std::string title;          // as typed
  bool debug = false;
  std::string baseName;
  int logoFore = 15, logoBack = 0;
  const Target* target = &NativeTarget();  // the processor the document is built for
};
