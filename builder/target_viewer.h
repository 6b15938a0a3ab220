// Where the viewer a document is built from comes from: the builder carries
// its own processor's viewer after its image; viewers for other processors
// are installed beside it, in ../lib/vird/<target>/vird.
#pragma once

#include <cstdint>
#include <string>

#include "targets.h"

struct TargetViewer {
  std::string file;   // DOS name of the file copied from
  int handle = -1;
  int64_t start = 0;  // where the viewer program file starts in it
};

// Opens the viewer for `target`. False, with one line, when it is not
// installed or is no viewer image of that target.
bool FindTargetViewer(const Target& target, TargetViewer& viewer, std::string& why);
// The same, or the build's end with that line.
TargetViewer OpenTargetViewer(const Target& target);

// The line for a target name no target has (empty: none was given).
std::string UnknownTargetLine(const std::string& typed);

// Ends the program after listing, one a line, the targets this builder can
// make and where each one's viewer comes from, when an argument is --targets.
void AnswerTargetList();
