// The page as the terminal shows it. A terminal shorter than the text mode
// drops the rows above the status line and a narrower one the columns on
// the right, so paging and sideways scrolling go by what can be seen: no
// line or column is ever out of reach. On a full-size terminal these are
// the design's fixed figures. Read afresh for every command, so they
// follow a resize.
#pragma once

// Document lines on the page: PageStep + 3 on a full-size terminal.
int PageLines();
// Lines PgDn and PgUp move; the pages overlap by three lines.
int PageMove();
// Lines (rows, wrapped) d and u move: half the page's.
int HalfPageMove();
// The line End puts at the top: the last line stays on the page.
int LastPageTop();
// The line on the page's last row when the top line is top, also where
// that lies past the document's end.
int PageBottomLine(int top);
// Lines kept above a search hit: three, fewer on a very short page.
int LinesAboveHit();
// Document columns on a row: 80 on a full-width terminal.
int PageColumns();
// The largest left column: the longest line then ends at the right edge.
int WidestLeftColumn();
