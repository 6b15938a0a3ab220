/*
 * Writes numbered lines of a fixed width into a temporary tree and builds a document from them
 * with the virdmake builder.
 */
#include "support/ruled_document.h"

#include <cstdio>

#include "support/process.h"

std::string RuledLine(int n, int width) {
  char number[24];
  std::snprintf(number, sizeof number, "line %03d", n);
  return number + std::string(size_t(width) - 11, '-') + "end";
}

bool BuildRuledDocument(TempTree& tree, int count, int width, const std::string& title) {
  std::string doc;
  // Lines end in CR LF.
  for (int n = 1; n <= count; ++n) doc += RuledLine(n, width) + "\r\n";
  tree.AddFile("doc.txt", doc);
  return RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=" + title}).exitCode == 0;
}
