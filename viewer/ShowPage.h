// Drawing the viewer's screen: key bar or ruler, the page, the status line.
#pragma once

#include <string>

// Draws everything for the given top line.
void ShowPage(int top);
// The status row alone, as the line count grows.
void ShowStatus(int top);
// The 89-character pattern the ruler row is cut from.
std::string MakeRulerTemplate();
// The ruler row for a left column, `width` columns wide.
std::string RulerFor(int leftColumn, int width);
// The status row's text, as wide as the page.
std::string StatusText(int top);
