/*
 * Draws and moves the wrapped page, whose place is a line plus a row within it (State.TopLine,
 * State.TopRow). ShowWrappedLines seeks each line to its first shown row, writes rows until the
 * page is full, then marks search hits. The movement keys step a RowPlace and redraw through
 * MoveTo. CycleWrap and PlaceHitRow turn a text column into a row, so the same text stays in view.
 */
#include "wrapped_page.h"

#include <algorithm>
#include <climits>
#include <string>

#include "ShowPage.h"
#include "found_text.h"
#include "line_index.h"
#include "platform/keys.h"
#include "screen.h"
#include "screen_rows.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

void PutRowText(const std::string& text, bool utf8, int row, uint8_t attr) {
  if (utf8) PutUtf8(text, row, 1, attr, PageColumns());
  else PutText(text, row, 1, attr, 0, true);
}

// A walk for the hits on a line's rows from the cursor's on: it begins as
// far back as a hit seen on them could start.
RowCursor HitsStart(DocumentLine& line, const RowCursor& first) {
  RowCursor start = first;
  const int64_t want = RowColumn(first) - HitReach();
  // Steps back 1, 2, 4 rows and so on until a row starts at or before first's column less
  // HitReach, or row 0: with HitReach 10 and column 85 it stops at or before 75.
  for (int64_t back = 1; start.row > 0 && RowColumn(start) > want; back *= 2) {
    SeekRow(line, start, std::max<int64_t>(0, first.row - back));
  }
  return start;
}

// The first column the top row shows.
int64_t TopColumn() {
  if (State.LineCt < 1) return 1;
  DocumentLine line;
  OpenDocumentLine(line, State.TopLine, nullptr);
  RowCursor c;
  SeekRow(line, c, State.TopRow);
  return RowColumn(c);
}

void MoveTo(const RowPlace& place) {
  State.TopLine = place.line;
  State.TopRow = place.row;
  ShowPage(State.TopLine);
}

RowPlace LastPagePlace() {
  // The last line's rows are known only once every line is indexed.
  FindAllLines();
  if (State.LineCt < 1) return {};
  RowPlace place{State.LineCt, LineRows(State.LineCt) - 1};
  // From the last line's last row, PageLines 23 steps back 22 rows, so that row ends the page.
  StepRows(place, 1 - int64_t(PageLines()));
  return place;
}

}  // namespace

void ShowWrappedLines(int top, const PageWindow& window) {
  const int lastRow = PageLines() + 1;
  int row = 2;
  std::string text;
  for (int n = top; n <= State.LineCt && row <= lastRow; ++n) {
    DocumentLine line;
    OpenDocumentLine(line, n, &window);
    RowCursor c;
    SeekRow(line, c, n == top ? State.TopRow : 0);
    if (!HasRow(c)) SeekRow(line, c, c.row - 1);  // a place the line no longer reaches
    const bool marked = State.MarkTop != 0 && State.MarkTop <= n && n <= State.MarkBottom;
    const bool hits = !State.SearchText.empty();
    // The hit walk starts before the first shown row, so a hit begun on an earlier row is still
    // marked.
    RowCursor hitsFrom = hits ? HitsStart(line, c) : RowCursor{};
    LineOnRows rows{row, {}, 0};
    for (; HasRow(c) && row <= lastRow; ++row) {
      rows.starts.push_back(RowColumn(c));
      text.clear();
      TakeRow(c, &text);
      PutRowText(text, line.traits.utf8, row, marked ? State.MarkAttr : State.TextAttr);
    }
    if (!hits) continue;
    // If the page ran out mid-line, the next row's start ends the shown text; otherwise it ends at
    // the last row's start plus a page width.
    rows.end = HasRow(c) ? RowColumn(c) : rows.starts.back() + PageColumns();
    HighlightRows(hitsFrom.walk, hitsFrom.carry, hitsFrom.row == 0, rows, n == State.FoundLine);
  }
}

// As on the chopped page: PgDn moves only a whole step, Up and Down that
// cannot move draw nothing.
bool MoveByRows(int code) {
  RowPlace place{State.TopLine, State.TopRow};
  switch (code) {
    case KeyUp: if (StepRows(place, -1) != 0) MoveTo(place); return true;
    case KeyDown: if (StepRows(place, 1) != 0) MoveTo(place); return true;
    case KeyPgUp: StepRows(place, -PageMove()); MoveTo(place); return true;
    // Near the end a short step leaves the page still instead of moving partway.
    case KeyPgDn: if (StepRows(place, PageMove()) == PageMove()) MoveTo(place); return true;
    case 'u': case KeyCtrlU: StepRows(place, -HalfPageMove()); MoveTo(place); return true;
    case 'd': case KeyCtrlD: if (StepRows(place, HalfPageMove()) == HalfPageMove()) MoveTo(place); return true;
    case KeyHome: MoveTo(RowPlace{}); return true;
    case KeyEnd: MoveTo(LastPagePlace()); return true;
    case KeyLeft: case KeyRight: case KeyTab: case KeyShiftTab: case KeyCtrlLeft: case KeyCtrlRight: return true;
    default: return false;
  }
}

void CycleWrap() {
  // The column kept across the switch: the left column when chopped, otherwise the top row's first
  // column.
  const int64_t column = State.Wrap == LineWrap::Chopped ? State.LeftColumn : TopColumn();
  State.Wrap = State.Wrap == LineWrap::Chopped ? LineWrap::Width
               : State.Wrap == LineWrap::Width ? LineWrap::Words
                                               : LineWrap::Chopped;
  State.LeftColumn = 1;
  // Chopped needs no row; otherwise the top row becomes the one holding that column in the new
  // mode.
  State.TopRow = State.Wrap == LineWrap::Chopped || State.LineCt < 1 ? 0 : RowOfColumn(State.TopLine, column);
  ShowPage(State.TopLine);
}

void PlaceHitRow(int line, int64_t column) {
  RowPlace place{line, RowOfColumn(line, column)};
  // Backs up LinesAboveHit rows, so the hit sits below a little context.
  StepRows(place, -LinesAboveHit());
  State.TopLine = place.line;
  State.TopRow = place.row;
  State.LeftColumn = 1;
}

int BottomLineShown() {
  if (State.Wrap == LineWrap::Chopped) return PageBottomLine(State.TopLine);
  RowPlace place{State.TopLine, State.TopRow};
  StepRows(place, PageLines() - 1);
  return place.line;
}
