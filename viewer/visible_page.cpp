#include "visible_page.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "screen.h"
#include "viewer_state.h"

namespace {

constexpr int Overlap = 3;  // lines the next page repeats

}  // namespace

// The key bar and the status line take two of the rows seen.
int PageLines() { return std::max(1, std::min(State.PageStep + Overlap, VisibleRows() - 2)); }

int PageMove() { return std::max(1, PageLines() - Overlap); }

int HalfPageMove() { return std::max(1, PageLines() / 2); }

// A page too short for the overlap still ends with the last line.
int LastPageTop() { return std::max(1, State.LineCt - std::min(PageMove(), PageLines() - 1)); }

int PageBottomLine(int top) { return int(std::min<int64_t>(int64_t(top) + PageLines() - 1, INT_MAX)); }

int LinesAboveHit() { return std::min(Overlap, PageLines() - 1); }

int PageColumns() { return VisibleColumns(); }

int WidestLeftColumn() { return std::max(1, State.MaxLen - PageColumns() + 1); }
