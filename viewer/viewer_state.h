// The viewer's program-wide state: one record, read and written by every
// part of the viewer under these names.
#pragma once

#include <cstdint>
#include <string>

#include "program_layout.h"
#include "viewer_options.h"
#include "viewer_settings.h"

struct ViewerState {
  std::string ProgramName;  // from the name marker
  std::string DocTitle;     // from the title marker, at most 44
  std::string DocDate;      // from the date marker; empty: no date shown
  int MouseButtons = 0;     // 0: no mouse, or switched off
  int PageStep = 20;        // screen rows less 5
  std::string KeyBar;
  std::string MessageFormat = "\\" + std::string(78, ' ') + "\\";
  int SavedFore = 7, SavedBack = 0;  // console colours restored at exit
  std::string EmblemText;            // non-empty: the character set was changed
  int LineCt = 0;           // lines found so far (see line_index.h)
  int64_t TextBase = 0;     // file offset of the document's first byte
  int64_t TextLength = 0;   // the document's bytes
  IntegrityRecord Integrity;  // the built document's, checked on demand
  std::string EOL;
  int EolLength = 0;
  std::string EolFirst;
  int32_t MaxLen = 0;
  int StartLine = 1;
  int TopLine = 1;
  int LeftColumn = 1;
  int MarkTop = 0, MarkBottom = 0;  // MarkTop 0: nothing marked
  int FoundLine = 1;
  int FoundColumn = 0;
  std::string SearchText;
  bool ExactCase = false;
  bool SearchHit = false;  // SearchText was found (at FoundLine)
  int RulerOn = 0;
  int RulerColumn = 0;
  std::string RulerTemplate;
  std::string RulerLine;
  uint8_t TextAttr = 0x07, StatAttr = 0x70, MarkAttr = 0x70, FindAttr = 0x0F;
  bool DosAllowed = true;
  bool Secure = false;       // no shell, no copy to a file
  int ProgramFile = -1;      // the program file, open for reading by position
  std::string LogoData;      // the logo block's payload; empty without a logo
  bool Remember = true;      // the reading place is kept between runs (/-REMEMBER: not)
  bool StartGiven = false;   // the command line gave a start place: it beats the kept one
  int PageShape = 0;         // a PageShapeKind: the whole window, or a classic page
  LineWrap Wrap = LineWrap::Chopped;  // Alt-W, /WRAP
  bool WrapGiven = false;    // the command line chose the wrap: it beats the kept one
  int64_t TopRow = 0;        // wrapped: the top line's first row shown (0: its first)
  bool PatternSearch = false;  // SearchText is a pattern, not a text
  bool PatternPrompt = false;  // the search prompt opens for a pattern (/REGEX, Ctrl-R)
  std::string StatusNotice;    // shown on the status row until the next key
  uint8_t MatchAttr = 0x0E;    // the search's hits other than the current one
  bool Pager = false;        // a file or standard input shown by the bare viewer, no built document
};

extern ViewerState State;
extern ViewerSettings Settings;

// The console's print colours from a role's pair.
void SetRoleColors(ColorRole role);
