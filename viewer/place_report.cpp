/*
 * Builds the = key's report for the status row and tracks in ReportHeld whether that report or the
 * ordinary status holds the row: ShowPlaceReport sets the flag, EndPlaceReport clears it and
 * redraws the status, and RefreshStatusRow redraws whichever is held.
 */
#include "place_report.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ShowPage.h"
#include "line_index.h"
#include "screen.h"
#include "text_columns.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

bool ReportHeld = false;

// The last line on the page; the top line itself in an empty document.
int BottomLine(int top) { return std::max(top, std::min(PageBottomLine(top), State.LineCt)); }

std::string Number(int64_t n) { return std::to_string(n); }

// The report without the title, from the roomiest form to the least.
constexpr int Forms = 5;

// Each form drops a part of the one before: form 0 reads like "5000 bytes, 120 lines, showing
// 1-24, 17%", form 3 like "1-24, 17%", form 4 just "17%"; a "+" marks a line count still growing.
std::string Form(int form) {
  const int top = State.TopLine, percent = PercentThrough(top);
  const bool counting = !AllLinesFound();
  const std::string shown = Number(top) + "-" + Number(BottomLine(top)), through = Number(percent) + "%";
  const std::string lines = Number(State.LineCt) + (counting ? "+" : "") + " lines";
  const std::string bytes = Number(State.TextLength) + " bytes, ";
  switch (form) {
    case 0: return bytes + lines + (counting ? " (still counting)" : "") + ", showing " + shown + ", " + through;
    case 1: return bytes + lines + ", " + shown + ", " + through;
    case 2: return lines + ", " + shown + ", " + through;
    case 3: return shown + ", " + through;
    default: return through;
  }
}

// The title gives way first, then the words, then the figures one by one.
std::string ReportText(int width) {
  std::string text = Form(0);
  // Two columns are kept for ": "; the title appears only beside the fullest form, cut to the room
  // left, and a narrower row falls to the shorter forms without it.
  const int titleRoom = width - TextColumns(text) - 2;
  if (!State.DocTitle.empty() && titleRoom > 0) {
    return CutToColumns(State.DocTitle, std::string::npos, titleRoom) + ": " + text;
  }
  for (int form = 0; form < Forms; ++form) {
    text = Form(form);
    if (TextColumns(text) <= width) return text;
  }
  return CutToColumns(text, std::string::npos, width);
}

}  // namespace

int PercentThrough(int top) {
  const int bottom = BottomLine(top);
  // An empty text counts as all through; otherwise the bytes through the bottom line's line end
  // are capped at 99 percent so 100 shows only on the last page, e.g. 250 of 1000 bytes gives 25.
  if (State.TextLength <= 0 || (bottom >= State.LineCt && AllLinesFound())) return 100;
  const int64_t through = std::min(State.TextLength, LineEnd(std::min(bottom, State.LineCt)) - 1 + State.EolLength);
  return int(std::min<int64_t>(99, through * 100 / State.TextLength));
}

void ShowPlaceReport() {
  ReportHeld = true;
  const int width = PageColumns();
  std::string text = ReportText(width);
  // Padding to the full width covers whatever the row held beyond the report.
  text += std::string(size_t(width - TextColumns(text)), ' ');
  const int row = State.PageStep + 5;
  if (ReadsAsUtf8(text)) PutUtf8(text, row, 1, State.StatAttr, width);
  else PutText(text, row, 1, State.StatAttr, 0, true);
}

void EndPlaceReport() {
  if (!ReportHeld) return;
  ReportHeld = false;
  ShowStatus(State.TopLine);
}

void RefreshStatusRow() {
  if (ReportHeld) ShowPlaceReport();
  else ShowStatus(State.TopLine);
}
