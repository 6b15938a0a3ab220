#pragma once

// The viewer's command loop: keys and the mouse bar until Esc; returns 0.
int KeyLoop();
// One command code, as the loop carries it out. False for Esc.
bool DispatchCommand(int code);
// The command a left click at a column of the top row stands for (0: none).
int MouseBarCode(int column);
// 50, 43 or 25 rows: the tallest mode the screen can show.
void SetTallScreen();
