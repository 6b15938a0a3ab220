/*
 * Runs the +/text search as an exact-case search from document position 1.
 */
#include "start_text.h"

#include "search.h"
#include "viewer_state.h"

std::string StartAtText(const std::string& text) {
  State.ExactCase = true;
  State.SearchText = text;
  // Cleared before the search, so only a hit during it counts.
  State.SearchHit = false;
  FindText(text, 1);
  if (!State.SearchHit) {
    State.TopLine = 1;
    return "\"" + text + "\" not found: starting at line 1";
  }
  State.TopLine = State.FoundLine;
  return "";
}
