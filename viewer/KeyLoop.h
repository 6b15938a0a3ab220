#pragma once

// The viewer's command loop: keys and the mouse bar until Esc; returns 0.
int KeyLoop();
// One command code, as the loop carries it out. False for Esc.
bool DispatchCommand(int code);
