// A built document opened by the viewer in this process, on the in-memory
// screen with scripted keys and a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

class ViewerTest : public ::testing::Test {
 protected:
  TempTree tree;
  ~ViewerTest() override;
  // Builds `content` into a program with the real builder and opens it.
  void Open(const std::string& content, const std::vector<std::string>& builderArgs = {"/DATE=NONE"},
            int terminalRows = 25, bool mouse = true, const std::string& options = "/-I");
  // The terminal takes another size, as after a resize: the viewer sees
  // it at its next command.
  static void ResizeTerminal(int rows, int columns);
  // Text of a screen row, trailing blanks removed.
  static std::string Row(int row);
  static std::string Attrs(int row);
};

// Numbered lines "Line 1", "Line 2", … with CR LF ends.
std::string NumberedLines(int count, const std::string& tail = "");
