/*
 * Tests the logo screen. ShowLogo draws a payload in the colours its codes set and puts the key
 * prompt on row 25. It returns true when a key is pressed and false on Esc. A payload without a
 * leading colour code beeps, shows an error and returns false. A /LOGO file is shown by RunViewer
 * before the document.
 */
#include "logo_screen.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "startup.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

TEST_F(ViewerTest, LogoShowsInItsColoursWithThePromptOnRow25) {
  Open(NumberedLines(3));
  // A zero byte followed by one byte sets the colour for the text after it, as the attribute
  // checks show; \r starts the next row.
  std::string payload = std::string("\0\x1E", 2) + "Welcome\r" + std::string("\0\x4F", 2) + "red\x01";
  ScriptKey({'a', 30});
  EXPECT_TRUE(ShowLogo(payload));
  EXPECT_EQ(Row(1), "Welcome");
  EXPECT_EQ(CellAttr(1, 1), 0x1E);
  EXPECT_EQ(Row(2), "red☺");
  EXPECT_EQ(CellAttr(2, 1), 0x4F);
  EXPECT_EQ(ScreenText(25), std::string(22, ' ') + "Press a key to continue, Esc to quit" + std::string(22, ' '));
  EXPECT_EQ(CellAttr(25, 1), State.StatAttr);
  ScriptKey(KeyPairOf(KeyEsc));
  EXPECT_FALSE(ShowLogo(payload));
}

TEST_F(ViewerTest, ALogoWithoutItsColourCodeEndsTheProgram) {
  Open(NumberedLines(3));
  int beeps = BeepCount();
  EXPECT_FALSE(ShowLogo("plain text"));
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Row(1), "Error in Logo screen--no initial color setting");
  // The error stays on screen: virtual time has advanced at least five seconds by the time
  // ShowLogo returns.
  EXPECT_GE(VirtualNowMs(), 5000);
}

TEST_F(ViewerTest, ABuiltLogoComesBeforeTheDocument) {
  tree.AddFile("logo.ans", "\x1b[1;37;44mHello");
  Open(NumberedLines(30), {"/DATE=NONE", "/LOGO=logo.ans"});
  ASSERT_FALSE(State.LogoData.empty());
  ScriptKey(KeyPairOf(KeyEsc));
  RunViewer();
  EXPECT_EQ(Row(1), "Hello");  // Esc at the prompt: the document is not shown
  Open(NumberedLines(30), {"/DATE=NONE", "/LOGO=logo.ans"});
  // A space at the logo prompt goes on to the document.
  ScriptKey({' ', 57});
  ScriptKey(KeyPairOf(KeyEsc));
  RunViewer();
  EXPECT_EQ(Row(2), "Line 1");
}
