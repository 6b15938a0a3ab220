/*
 * Tests the help screen and the more-pause prompt. ShowHelp and MorePause wait for scripted keys,
 * mouse clicks or pauses. When the script runs out while they still wait, ScriptExhausted is
 * thrown, and the tests use this to stop on a chosen page. The checks read screen rows back, and
 * in small windows they follow the help page by page.
 */
#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "MorePause.h"
#include "commands.h"
#include "page_shape.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "support/stdout_terminal.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

TEST_F(ViewerTest, HelpListsTheKeysAndTheState) {
  Open(NumberedLines(50));
  ScriptKey({' ', 57});
  // The scripted key is there for the help's closing prompt.
  ShowHelp();
  EXPECT_EQ(Row(1).rfind("VIRD file viewer, written by the VIRD developers ", 0), 0u) << Row(1);
  EXPECT_EQ(Row(2), "  Up        move up one line              Alt-J or Alt-G start a shell");
  EXPECT_EQ(Row(8), "  d/Ctrl-D  move down half a screen       \\ / F  forward search text (/ exact)");
  EXPECT_EQ(Row(14), "  Shift-Tab move 8 columns to the left    Alt-E  whole window/80x25/43-50 lines");
  EXPECT_EQ(Row(17), "  =         show where you are in doc     Alt-V  verify document unchanged");
  EXPECT_EQ(Row(18), "  F1/h      get this help screen          q Space b j k n N  pager keys too");
  EXPECT_EQ(Row(19), "  Esc       leave program                 Ctrl-F page eject on printer");
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(Row(21), "No lines are marked at this point.");
  EXPECT_EQ(Row(22), "No search word in the queue.");
  EXPECT_EQ(Row(23), "Press a key to return to document");

  State.MarkTop = 10;
  State.MarkBottom = 20;
  State.SearchText = "ABC";
  State.FoundLine = 37;
  State.SearchHit = true;
  // The help ends on this click in the same way as on a key.
  ScriptMouse({0, true, false, false, 3, 3});  // a click ends it like a key
  ShowHelp();
  EXPECT_EQ(Row(21), "Lines marked:  10 to 20");
  EXPECT_EQ(Row(22), "Last search text was \"ABC\", found at line 37");
  EXPECT_EQ(Row(23), "  Pressing F3 will search for next occurrence of it, F9 for prior.");
  EXPECT_EQ(Row(24), "Press a key to return to document");

  State.SearchHit = false;
  ScriptKey({' ', 57});
  ShowHelp();
  // With SearchHit false, the search line reads "not found" instead of a line number.
  EXPECT_EQ(Row(22), "Last search text was \"ABC\", not found");
}

namespace {

// Every key entry of the help, as the keys and their meaning.
const std::pair<std::string, std::string> HelpEntries[] = {
    {"Up", "move up one line"},
    {"Down", "move down one line"},
    {"Home/End", "move to top/bottom of doc"},
    {"< >", "move to first/last line"},
    {"PgUp/PgDn", "move screen's worth in doc"},
    {"Ctrl-B", "move a screen back"},
    {"d/Ctrl-D", "move down half a screen"},
    {"u/Ctrl-U", "move up half a screen"},
    {"+/-/G/#", "go to given line number"},
    {"Right", "move right one column"},
    {"Left", "move left one column"},
    {"Tab", "move 8 columns to the right"},
    {"Shift-Tab", "move 8 columns to the left"},
    {"Ctrl-Right", "move to far right of doc"},
    {"Ctrl-Left", "move to far left of document"},
    {"=", "show where you are in doc"},
    {"F1/h", "get this help screen"},
    {"Esc", "leave program"},
    {"Alt-J or Alt-G", "start a shell"},
    {"Alt-M", "mark top line for copy/print"},
    {"Alt-B", "mark bottom line for copy/print"},
    {"Alt-U", "unmark all lines"},
    {"Alt-C or Alt-D", "copy marked/all lines"},
    {"Alt-P", "print marked/all lines"},
    {"\\ / F", "forward search text (/ exact)"},
    {"?", "backward search text (exact)"},
    {"F3", "forward search for same text"},
    {"F9", "backward search for same text"},
    {"Ctrl-R", "text/pattern at search prompt"},
    {"Up/Down", "earlier answers at a prompt"},
    {"Alt-E", "whole window/80x25/43-50 lines"},
    {"Alt-W", "wrap at width/at words/off"},
    {"Alt-R", "show ruler line"},
    {"Alt-V", "verify document unchanged"},
    {"q Space b j k n N", "pager keys too"},
    {"Ctrl-F", "page eject on printer"},
};

// Splits on whitespace into a set, so order and repeats do not matter.
std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The rows of each page of the help, up to its prompt, reached by a key
// for each page before it.
std::vector<std::vector<std::string>> HelpPages(int rows) {
  // To reach page n, the help is run again with n pause-and-key pairs scripted. It then throws
  // ScriptExhausted while waiting on page n, and the screen still shows that page.
  std::vector<std::vector<std::string>> pages;
  for (bool last = false; !last;) {
    for (size_t i = 0; i < pages.size(); ++i) {
      ScriptPause(100);
      ScriptKey({' ', 57});
    }
    try {
      // If ShowHelp returns, it found a key where none was scripted for this page.
      ShowHelp();
      ADD_FAILURE() << "the help ended without a key";
      return pages;
    } catch (const ScriptExhausted&) {
    }
    std::vector<std::string> page;
    for (int r = 1; r <= rows; ++r) {
      std::string row = ScreenText(r);
      // An all-blank row becomes empty, because npos plus 1 wraps to 0.
      row.erase(row.find_last_not_of(' ') + 1);
      last = row == "Press a key to return to document";
      if (last || row == "Press a key for more, Esc to return") break;
      page.push_back(row);
      // Reaching the last row without a prompt means the page overran the window.
      EXPECT_LT(r, rows) << "no prompt on the page";
    }
    pages.push_back(page);
  }
  return pages;
}

}  // namespace

// In any window the help shows whole words on every row, a page at a time
// when it is taller than the window, and every key entry on one row.
TEST_F(ViewerTest, HelpFitsTheWindowAPageAtATime) {
  // A 10x40 window and a 20x60 window need more than one page, while 25x80 and 50x120 fit on one.
  struct Case {
    int rows, columns;
    bool onePage;
  } cases[] = {{10, 40, false}, {20, 60, false}, {25, 80, true}, {50, 120, true}};
  Open(NumberedLines(50));
  State.MarkTop = 10;
  State.MarkBottom = 20;
  State.SearchText = "ABC";
  State.FoundLine = 37;
  State.SearchHit = true;
  // Every word on a help row must come from this text. A word broken across two rows leaves
  // fragments that are not in the set.
  std::string all = "VIRD file viewer, written by the VIRD developers and made by the VIRD team "
                    "No lines are marked at this point. Lines marked: 10 to 20 "
                    "Last search text was \"ABC\", found at line 37 "
                    "Pressing F3 will search for next occurrence of it, F9 for prior.";
  for (const auto& [key, meaning] : HelpEntries) all += " " + key + " " + meaning;
  const std::set<std::string> words = Words(all);
  for (const auto& c : cases) {
    ResizeTerminal(c.rows, c.columns);
    FitPage();
    const auto pages = HelpPages(c.rows);
    EXPECT_EQ(pages.size() == 1, c.onePage) << c.columns << "x" << c.rows << ": " << pages.size() << " pages";
    std::vector<std::string> rows;
    for (const auto& page : pages) rows.insert(rows.end(), page.begin(), page.end());
    for (const auto& row : rows) {
      for (const auto& word : Words(row)) EXPECT_TRUE(words.count(word)) << c.columns << ": \"" << word << "\" in " << row;
    }
    for (const auto& [key, meaning] : HelpEntries) {
      // The key and a following blank must appear before its meaning on the same row.
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
        size_t at = row.find(meaning);
        return at != std::string::npos && row.find(key + " ") < at;
      })) << c.columns << ": " << key;
    }
  }
  ResizeTerminal(10, 40);
  FitPage();
  ScriptPause(100);
  ScriptKey(KeyPairOf(KeyEsc));  // Esc on the first page goes back to the document
  ShowHelp();
  // ScriptFinished confirms that Esc ended the help on its first page without waiting for more.
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(ViewerTest, HelpShowsTheEmblemOnlyIn25Rows) {
  Open(NumberedLines(50), {"/DATE=NONE"}, 50);
  State.EmblemText = "x";
  State.PageStep = 45;
  ScriptKey({' ', 57});
  {
    StdoutOnTerminal terminal;
    ShowHelp();
  }
  // The help cleared the emblem text, and row 1 shows the full author line.
  EXPECT_EQ(State.EmblemText, "");
  EXPECT_EQ(Row(1), "VIRD file viewer, written by the VIRD developers  and made by the VIRD team");
}

// Runs a pause with standard output on a terminal; false when it was still
// waiting when the script ran out.
bool Pause(const std::string& message, bool clear, std::string& emblem) {
  // Standard output is a terminal only inside this function, because MorePause stays silent when
  // it is not.
  StdoutOnTerminal terminal;
  try {
    MorePause(message, clear, false, emblem);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

TEST_F(ViewerTest, MorePauseWaitsOnTheScreenAndIsSilentElsewhere) {
  Open(NumberedLines(3));
  std::string emblem = "e";
  ConsoleColor(7, 1);
  ConsoleClear();
  // Output is not a terminal here, so nothing is shown and the emblem is kept.
  MorePause("-- more --", true, false, emblem);  // output is not a terminal here
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(emblem, "e");

  ScriptKey({' ', 57});
  ConsoleLocate(3, 1);
  EXPECT_TRUE(Pause("-- more --", false, emblem));
  EXPECT_EQ(emblem, "");  // what follows may use the emblem's codes
  EXPECT_EQ(Row(3), "");  // the prompt row is blanked again
  // The colour set before the pause, 7 on 1, is back.
  EXPECT_EQ(ConsoleAttr(), 0x17);

  ConsoleLocate(5, 1);
  // No key is scripted, so the pause is still waiting when the script runs out.
  EXPECT_FALSE(Pause(std::string(1, '\0') + "plain", false, emblem));
  EXPECT_EQ(Row(5), " plain");  // the NUL shows as a blank
}

TEST_F(ViewerTest, MorePausePromptColours) {
  Open(NumberedLines(3));
  std::string emblem;
  struct Case {
    int back;
    uint8_t attr;
  } cases[] = {{7, 0x0F}, {1, 0x1F}, {0, 0x0F}};
  // The prompt is bright white on the current background. On background 7 it falls back to black,
  // so background 7 gives 0x0F and background 1 gives 0x1F.
  for (auto c : cases) {
    ConsoleColor(0, c.back);
    ConsoleLocate(10, 1);
    EXPECT_FALSE(Pause("-- more --", false, emblem));
    EXPECT_EQ(Row(10), "-- more -- -- press any key, Esc to abort");
    EXPECT_EQ(CellAttr(10, 1), c.attr) << c.back;
  }
}
