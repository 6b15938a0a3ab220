/*
 * Finds the last match by searching forward in both strings reversed.
 */
#include "RINSTR.h"

#include "string_ops.h"

void RINSTR(const std::string& text, const std::string& find, int& position) {
  std::string reversedText = text, reversedFind = find;
  ReverseString(reversedText);
  ReverseString(reversedFind);
  size_t q = reversedText.find(reversedFind);
  // A match q bytes from the reversed end starts at size - findSize - q + 1: "ab" in "abcab" gives
  // q = 0 and 5 - 2 - 0 + 1 = 4. An empty `find` gives size + 1.
  position = q == std::string::npos ? 0 : int(text.size() - find.size() - q) + 1;
}
