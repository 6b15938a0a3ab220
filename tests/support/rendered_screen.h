// Video memory sent to a mini terminal frame after frame, as the terminal
// backend sends it, to see what a terminal would show.
#pragma once

#include <string>

#include "platform/terminal_render.h"
#include "support/mini_terminal.h"

struct RenderedScreen {
  MiniTerminal term;
  RenderState state;
  RenderedScreen(int rows, int columns) : term(rows, columns) {}
  // Sends the frame video memory makes now; returns the bytes.
  std::string Show();
  // The window takes another size: the next frame repaints it whole.
  void Resize(int rows, int columns);
};

// Every visible cell of the terminal shows what video memory holds there;
// a blank shows its background and blink only, whatever its foreground.
void ExpectShows(const RenderedScreen& s);
