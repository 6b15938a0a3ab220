// A document whose every line says where it is: "line 001", dashes, and
// "end" in its last three columns, so a screen shows which lines and
// columns it holds.
#pragma once

#include <string>

#include "support/temp_tree.h"

std::string RuledLine(int n, int width);
// Writes doc.txt of `count` such lines in the tree and builds doc.exe from
// it, titled and without a date stamp; false when the builder fails.
bool BuildRuledDocument(TempTree& tree, int count, int width, const std::string& title);
