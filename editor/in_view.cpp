/*
 * Works out which of the screen's rows a shorter terminal keeps in view.
 */
#include "in_view.h"

#include <algorithm>

#include "platform/video.h"
#include "screen.h"

int RowsInView() {
  int shown = VisibleRows();
  return shown >= TextRows() ? TextRows() : std::max(shown - 1, 1);
}

int PromptRow() { return std::min(TextRows() - 1, RowsInView()); }
