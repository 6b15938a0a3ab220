/*
 * Runs the viewer in its order. StartViewer resets the mouse, clears the screen, copies the parsed
 * options into State through OptionStep and saves the console colours. RunViewer shows any logo,
 * then ViewDocument picks the top line and runs the key loop, and ExitSequence restores the
 * console. StartNotice and StartText carry results from OptionStep to ViewDocument, so StartViewer
 * must run first.
 */
#include "startup.h"

#include <algorithm>

#include "GETCOLOR.h"
#include "KeyLoop.h"
#include "ShowPage.h"
#include "dos_helpers.h"
#include "file_io.h"
#include "format_using.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "logo_screen.h"
#include "marker_fields.h"
#include "notice.h"
#include "page_shape.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/video.h"
#include "reading_place.h"
#include "screen.h"
#include "start_text.h"
#include "viewer_options.h"
#include "viewer_state.h"

namespace {

// A refusal of the option step, shown on the first page's status row.
std::string StartNotice;
std::string StartText;  // +/text, or empty

uint8_t AttrOf(ColorRole role) { return MakeAttr(Settings.Colors[role].Fore, Settings.Colors[role].Back); }

// Options, then the fields the markers and the colours decide.
void OptionStep(const std::string& commandTail) {
  ViewerStartOptions start;
  // MouseButtons goes in and comes back, so the option step can switch the mouse off.
  start.MouseButtons = State.MouseButtons;
  ViewerOptionStep(State.ProgramName, commandTail, Settings, start, State.EmblemText);
  State.MouseButtons = start.MouseButtons;
  if (State.MouseButtons == 0) MouseUnused();
  State.DosAllowed = start.DosAllowed;
  State.Secure = start.Secure;
  State.PatternPrompt = start.Patterns;
  StartNotice = start.Notice;
  // A start line below 1 becomes 1.
  State.StartLine = std::max(1, start.StartLine);
  StartText = start.StartText;
  State.StartGiven = start.StartGiven;
  State.Remember = start.Remember;
  // TallScreen wins when both classic shapes are asked for.
  State.PageShape = start.TallScreen ? ClassicTallPage : start.ClassicPage ? ClassicPage : WholeWindow;
  State.Wrap = start.Wrap;
  State.WrapGiven = start.WrapGiven;
  if (!State.Pager) {
    State.DocTitle = TitleMarkerContent();
    State.DocDate = DateMarkerContent();
  }
  State.RulerTemplate = MakeRulerTemplate();
  State.RulerOn = 0;
  State.RulerColumn = 0;
  State.TextAttr = AttrOf(TextRole);
  State.StatAttr = AttrOf(StatRole);
  State.MarkAttr = AttrOf(MarkRole);
  State.FindAttr = AttrOf(FindRole);
  State.MatchAttr = AttrOf(MatchRole);
  SetMonochromeDisplay(Settings.Mono);
}

}  // namespace

int ViewDocument() {
  State.LeftColumn = 1;
  State.FoundLine = 1;
  SetRoleColors(TextRole);
  RestoreReadingPlace();
  if (State.StartLine > 1) FindLinesTo(State.StartLine);  // the first page waits for no text
  State.TopLine = std::min(State.StartLine, std::max(1, State.LineCt));
  if (!StartText.empty()) {
    std::string missing = StartAtText(StartText);
    // A refusal from the option step keeps the status row over the not-found line.
    if (StartNotice.empty()) StartNotice = missing;
  }
  // The cursor would only stand over the key bar; prompts show it.
  ShowCursor(false);
  ShowPage(State.TopLine);
  if (!StartNotice.empty()) ShowNotice(StartNotice);
  int result = KeyLoop();
  KeepReadingPlace();
  return result;
}

void ExitSequence() {
  ConsoleColor(State.SavedFore, State.SavedBack);
  ConsoleLocate(TextRows(), 1);
  ClearToEndOfLine();
  ConsoleLocate(TextRows() - 1, 1);
  ShowCursor(true);
  // Only an emblem changed the character set, so only then are standard glyphs loaded.
  if (!State.EmblemText.empty()) LoadStandardGlyphs();
  if (State.MouseButtons != 0) MouseHide();
}

void EndViewerWithError(const std::string& line) { EndWithError(State.ProgramName + ": " + line, 1); }

void EndOnReadError(int error) {
  // The console is restored before the error line is written.
  ExitSequence();
  EndViewerWithError(FileErrorReport("cannot read its program file", error));
}

void ReadViewerOptions(const std::string& commandTail) {
  ViewerStartOptions start;
  start.CommandLineOnly = true;
  // Nothing in start is copied into State; only the option step's own output counts here.
  ViewerOptionStep(State.ProgramName, commandTail, Settings, start, State.EmblemText);
}

void StartViewer(const std::string& commandTail) {
  MouseReset(State.MouseButtons);
  ConsoleClear();
  if (State.ProgramName == "VIRD") {
    ConsolePrintLine("VIRD file viewer                  Revised 03/10/2001    Reading file...");
  }
  OptionStep(commandTail);
  // Fitted after the options, because they choose the page shape.
  FitPage();
  if (State.MouseButtons != 0) MouseMoveTo(1, 6);
  GETCOLOR(State.SavedFore, State.SavedBack);
}

void RunViewer() {
  // A false result from ShowLogo skips the document, yet ExitSequence still runs.
  if (State.LogoData.empty() || ShowLogo(State.LogoData)) {
    FitPage();  // the logo has the 80 x 25 page
    ViewDocument();
  }
  ExitSequence();
}

