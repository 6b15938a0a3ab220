// The commands the key loop hands over: search (search.cpp), marking
// (line_marks.cpp), copy and print (copy_print.cpp) and help (help.cpp).
#pragma once

#include <string>

// A new search, forward from the start or backward from the page.
void NewSearch(bool exactCase, bool backward = false);
void SearchAgainForward();
void SearchAgainBackward();
void MarkTopLine();
void MarkBottomLine();
void UnmarkAll();
enum class CopyPrintMode { Copy, Print };
void CopyPrint(CopyPrintMode mode);
void PageEject();
void ShowHelp();
