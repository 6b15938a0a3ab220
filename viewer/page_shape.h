// The page's size: the whole terminal window, or one of the PC's classic
// 80-column pages, which Alt-E and the start options choose.
#pragma once

enum PageShapeKind { WholeWindow, ClassicPage, ClassicTallPage };

// The text mode of the page shape (the window's size for the whole window,
// at least 40 x 10), with the page step, bars and mouse range that go
// with it.
void FitPage();
// Alt-E: the whole window, the 80 x 25 page, the tallest classic page the
// terminal shows (when that is taller), and round again.
void NextPageShape();
// After a resize the whole window follows at once: the top line kept, the
// left column brought into reach, the page drawn again.
void FollowResize();
