// The commands the key loop hands over: search, marking, copy and print,
// and help.
#pragma once

#include <string>

void NewSearch(bool exactCase);
void SearchAgainForward();
void SearchAgainBackward();
void MarkTopLine();
void MarkBottomLine();
void UnmarkAll();
void CopyPrint(const std::string& what);  // "COPY" or "PRINT"
void PageEject();
void ShowHelp();
