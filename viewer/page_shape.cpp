/*
 * Chooses the text mode's rows and columns from State.PageShape, and resets each setting that
 * depends on them. NextPageShape and FollowResize change or follow the shape, then go through
 * FitPage.
 */
#include "page_shape.h"

#include <algorithm>

#include "ShowPage.h"
#include "key_bar.h"
#include "keyboard_mouse.h"
#include "platform/backend.h"
#include "platform/video.h"
#include "screen.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

constexpr int LeastRows = 10, LeastColumns = 40;

// 50, 43 or 25 rows: the tallest classic mode the screen can show.
int TallRows() { return IsVgaBios() ? 50 : HasEga() ? 43 : 25; }

}  // namespace

void FitPage() {
  int rows = 25, columns = 80;
  if (State.PageShape == ClassicTallPage) rows = TallRows();
  if (State.PageShape == WholeWindow) {
    // The terminal's own size, held to at least 10 x 40 and at most the largest text mode.
    rows = std::clamp(Backend().rows(), LeastRows, MaxTextRows);
    columns = std::clamp(Backend().columns(), LeastColumns, MaxTextColumns);
  }
  SetTextMode(rows, columns);
  State.PageStep = rows - 5;
  State.KeyBar = KeyBarFor(State.MouseButtons != 0, columns);
  State.MessageFormat = "\\" + std::string(size_t(columns - 2), ' ') + "\\";
  State.RulerColumn = 0;  // the ruler is made again for the new width
  // The mouse range counts eight units a cell, so 80 x 25 gives 0 to 639 by 0 to 199.
  if (State.MouseButtons != 0) MouseRange(0, 0, columns * 8 - 1, rows * 8 - 1);
}

void NextPageShape() {
  // The classic page goes on to the tall one only when TallRows gives more than 25; otherwise it
  // goes back to the whole window.
  State.PageShape = State.PageShape == WholeWindow ? ClassicPage
                    : State.PageShape == ClassicPage && TallRows() > 25 ? ClassicTallPage
                                                                       : WholeWindow;
  FitPage();
}

void FollowResize() {
  if (State.PageShape != WholeWindow) return;  // the terminal shows what fits
  FitPage();
  State.LeftColumn = std::min(State.LeftColumn, WidestLeftColumn());
  ShowPage(State.TopLine);
}
