#include "MorePause.h"
#include "commands.h"
#include "platform/console.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "support/stdout_terminal.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

TEST_F(ViewerTest, HelpListsTheKeysAndTheState) {
  Open(NumberedLines(50));
  ScriptKey({' ', 57});
  ShowHelp();
  EXPECT_EQ(Row(1).rfind("VIRD file viewer, written by the VIRD developers ", 0), 0u) << Row(1);
  EXPECT_EQ(Row(2), "  Up        move up one line              Alt-J or Alt-G start a shell");
  EXPECT_EQ(Row(8), "  Left      move left one column          \\ / F  forward search text (/ exact)");
  EXPECT_EQ(Row(13), "  F1        get this help screen          q Space b j k n N  pager keys too");
  EXPECT_EQ(Row(14), "  Esc       leave program                 Ctrl-F page eject on printer");
  EXPECT_EQ(Row(15), "");
  EXPECT_EQ(Row(16), "No lines are marked at this point.");
  EXPECT_EQ(Row(17), "No search word in the queue.");
  EXPECT_EQ(Row(18), "Press a key to return to document");

  State.MarkTop = 10;
  State.MarkBottom = 20;
  State.SearchText = "ABC";
  State.FoundLine = 37;
  State.SearchHit = true;
  ScriptMouse({0, true, false, false, 3, 3});  // a click ends it like a key
  ShowHelp();
  EXPECT_EQ(Row(16), "Lines marked:  10 to 20");
  EXPECT_EQ(Row(17), "Last search text was \"ABC\", found at line 37");
  EXPECT_EQ(Row(18), "  Pressing F3 will search for next occurrence of it, F9 for prior.");

  State.SearchHit = false;
  ScriptKey({' ', 57});
  ShowHelp();
  EXPECT_EQ(Row(17), "Last search text was \"ABC\", not found");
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
  EXPECT_EQ(State.EmblemText, "");
  EXPECT_EQ(Row(1), "VIRD file viewer, written by the VIRD developers  and made by the VIRD team");
}

// Runs a pause with standard output on a terminal; false when it was still
// waiting when the script ran out.
bool Pause(const std::string& message, bool clear, std::string& emblem) {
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
  MorePause("-- more --", true, false, emblem);  // output is not a terminal here
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(emblem, "e");

  ScriptKey({' ', 57});
  ConsoleLocate(3, 1);
  EXPECT_TRUE(Pause("-- more --", false, emblem));
  EXPECT_EQ(emblem, "");  // what follows may use the emblem's codes
  EXPECT_EQ(Row(3), "");  // the prompt row is blanked again
  EXPECT_EQ(ConsoleAttr(), 0x17);

  ConsoleLocate(5, 1);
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
  for (auto c : cases) {
    ConsoleColor(0, c.back);
    ConsoleLocate(10, 1);
    EXPECT_FALSE(Pause("-- more --", false, emblem));
    EXPECT_EQ(Row(10), "-- more -- -- press any key, Esc to abort");
    EXPECT_EQ(CellAttr(10, 1), c.attr) << c.back;
  }
}
