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

// The hits are drawn as on a chopped page whose left column is the row's
// first; the current one keeps the column the search placed it at.
void HighlightOnRow(DocumentLine& line, int n, int64_t from, int row) {
  if (from > INT_MAX || State.SearchText.empty()) return;
  const int left = State.LeftColumn, found = State.FoundColumn;
  State.LeftColumn = int(from);
  HighlightHits(line.source, line.traits, row, n == State.FoundLine);
  State.LeftColumn = left;
  State.FoundColumn = found;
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
  FindAllLines();
  if (State.LineCt < 1) return {};
  RowPlace place{State.LineCt, LineRows(State.LineCt) - 1};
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
    bool marked = State.MarkTop != 0 && State.MarkTop <= n && n <= State.MarkBottom;
    for (; HasRow(c) && row <= lastRow; ++row) {
      const int64_t from = RowColumn(c);
      text.clear();
      TakeRow(c, &text);
      PutRowText(text, line.traits.utf8, row, marked ? State.MarkAttr : State.TextAttr);
      HighlightOnRow(line, n, from, row);
    }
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
  const int64_t column = State.Wrap == LineWrap::Chopped ? State.LeftColumn : TopColumn();
  State.Wrap = State.Wrap == LineWrap::Chopped ? LineWrap::Width
               : State.Wrap == LineWrap::Width ? LineWrap::Words
                                               : LineWrap::Chopped;
  State.LeftColumn = 1;
  State.TopRow = State.Wrap == LineWrap::Chopped || State.LineCt < 1 ? 0 : RowOfColumn(State.TopLine, column);
  ShowPage(State.TopLine);
}

void PlaceHitRow(int line, int64_t column) {
  RowPlace place{line, RowOfColumn(line, column)};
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
