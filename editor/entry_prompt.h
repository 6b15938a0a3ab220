// A question answered in an entry field on the prompt row, kept in view
// whatever the terminal's size.
#pragma once

#include <string>

struct EntryPrompt {
  std::string note;   // a line above the label, or empty
  std::string label;  // at column 1
  int column, width;  // of the field beside the label
};

// What EditField returns. On a terminal too narrow for label and field
// side by side, the label goes on the row above and the field starts at
// the left edge; a change of size moves the prompt on the next key.
std::string AskEntry(const EntryPrompt& prompt, const std::string& defaultText);
