/*
 * Replaces every match, moving forward past each inserted text.
 */
#include "REPLACST.h"

void REPLACST(std::string& text, const std::string& find, const std::string& replacement,
              bool& replaced, bool& bad) {
  replaced = false;
  bad = find.empty();
  if (bad || find == replacement) return;
  // Searching resumes after the replacement, so a replacement that holds `find` cannot loop: "a"
  // to "aa" in "aa" gives "aaaa".
  for (size_t p = text.find(find); p != std::string::npos;
       p = text.find(find, p + replacement.size())) {
    text.replace(p, find.size(), replacement);
    replaced = true;
  }
}
