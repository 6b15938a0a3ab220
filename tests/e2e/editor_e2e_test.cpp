// The settings editor in a real terminal, and the viewer obeying what it
// saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// Each test drives virdinit in a tmux pane and is skipped when tmux is missing.
class EditorE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;
  // The shell writes virdinit's exit status here once it ends; until then the file never reads
  // "0\n".
  std::string status = tree.Path() + "/status.txt";
  void Start(const std::string& options) {
    // sleep 60 keeps the pane alive after virdinit exits, so its last screen can still be
    // captured.
    tmux.Start("cd " + tree.Path() + " && " VIRD_BIN_DIR "/virdinit " + options + "; echo $? > " + status +
               "; sleep 60");
    // Quit routine is the main menu's last item, so its showing means the menu is drawn.
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Quit routine"); })) << tmux.Capture();
  }
  // Moves down to a main-menu item and takes it.
  void Pick(int item, const std::string& then = "") {
    std::string keys;
    // Item 1 needs no Down and item 14 needs thirteen; then Enter and any keys in `then`, all tmux
    // key names separated by spaces.
    for (int i = 1; i < item; ++i) keys += " Down";
    tmux.Keys(keys + " Enter" + then);
  }
  // True only after a zero exit; any other status leaves WaitFor to time out.
  bool Ended() { return WaitFor([&] { return ReadFile(status) == "0\n"; }); }
  // An xterm SGR report of the left button, typed into the pane as bytes.
  void LeftButton(bool press, int row, int col) {
    // Button 0, column before row, M for press and m for release; rows and columns count from 1.
    tmux.SendBytes("\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + (press ? "M" : "m"));
  }
};

// A captured row cell by cell (UTF-8 sequences kept together).
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  for (unsigned char c : row) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so ┌ (three bytes) stays one cell; a
    // continuation byte with no cell before it starts one.
    if ((c & 0xC0) == 0x80 && !cells.empty()) cells.back() += char(c);
    else cells.emplace_back(1, char(c));
  }
  // Padding to 80 keeps indexes valid past the blanks the capture drops, and a find that fails
  // gives 80.
  cells.resize(80, " ");
  return cells;
}

}  // namespace

TEST_F(EditorE2E, ShowsThePreviewAndTheMenuAndLeavesWithoutWriting) {
  Start("/-I");
  auto rows = Rows(tmux.Capture());
  // Rows count from 0 here, so rows[7] is the eighth row, the menu's top border.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("This would be your title line", 0), 0u);
  EXPECT_NE(rows[7].find("Pick an option]"), std::string::npos) << rows[7];
  EXPECT_NE(rows[8].find(" Subdir to save VIRD.INI : "), std::string::npos) << rows[8];
  EXPECT_NE(rows[19].find(" Highlights:   12 on 7 (unused by VIRD) "), std::string::npos) << rows[19];
  EXPECT_NE(rows[20].find(" Other hits:   14 on 0 "), std::string::npos) << rows[20];
  EXPECT_NE(rows[21].find(" Save responses "), std::string::npos);
  EXPECT_NE(rows[22].find(" Quit routine "), std::string::npos);
  tmux.Keys("Escape");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(tmux.Shows("Changes abandonned"));
  // Escape abandons, so no settings file appears.
  EXPECT_FALSE(tree.HostExists("vird.ini"));
}

TEST_F(EditorE2E, SavedSettingsAreWhatTheViewerThenShows) {
  tree.AddFile("vird.ini", "");  // read from here, so saved here
  Start("");
  Pick(2, " Down Enter");           // Printer definition: LPT2:
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Printer definition: LPT2:"); })) << tmux.Capture();
  Pick(3, " Enter");                // Printer type: HPLJ
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Printer type: HPLJ : Hewlett-Packard LaserJet"); }));
  Pick(4, " Down Down Enter");      // Landscape 45 lines by 106 cols
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Regular initialization string: \\027&l1O"); })) << tmux.Capture();
  Pick(9);                          // Stat colours: 15 on 1 becomes 14 on 1
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Esc=abort, Enter=stop and save"); }));
  tmux.Keys("Up Enter");            // keys typed before the prompt are dropped
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Stat colors:  14 on 1"); })) << tmux.Capture();
  Pick(14);
  ASSERT_TRUE(Ended()) << tmux.Capture();
  // The leading newline shows the message starts a row with the bare file name, since the file was
  // found in the working folder.
  EXPECT_NE(tmux.Capture().find("\nvird.ini saved"), std::string::npos) << tmux.Capture();  // as found: here
  std::string ini = tree.ReadHost("vird.ini");
  // Nine LFs and nine CRs, as nine CRLF line ends give.
  EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 9);
  EXPECT_EQ(std::count(ini.begin(), ini.end(), '\r'), 9);
  // Each pattern is framed by CRLF on both sides, so it must be a whole line and cannot be the
  // file's first.
  for (const char* line : {"\r\n[VIRD]\r\n", "\r\n/PORT=LPT2:\r\n", "\r\n/PTYPE=HPLJ\r\n", "\r\n/INITT=\\027&l1O\r\n",
                           "\r\n/INITW=NULL\r\n", "\r\n/AFTERP=\\012\r\n", "\r\n/COLOR=150 141 157 143 127\r\n"}) {
    EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
  }

  tree.AddFile("doc.txt", "some text\r\n");
  ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  Tmux viewer;
  viewer.Start("cd " + tree.Path() + " && ./doc.exe; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return viewer.Shows("some text"); })) << viewer.Capture();
  // Capture(true) keeps the escapes; the status row, starting ==, must be drawn in the saved stat
  // colours 14 on 1, as SGR 93 on 44.
  EXPECT_NE(viewer.Capture(true).find("\x1b[93m\x1b[44m=="), std::string::npos) << viewer.Capture(true);
  viewer.Keys("Escape");
}

TEST_F(EditorE2E, AColourGroupSwallowsTheWordAfterIt) {
  // /MONO follows /COLOR=150 and must be taken as part of that colour group, not as an option.
  Start("/-I /COLOR=150 /MONO");
  // Menus still drawn in colour show that /MONO did not act.
  EXPECT_NE(tmux.Capture(true).find("\x1b[97m\x1b[44m"), std::string::npos);  // colour menus
  EXPECT_TRUE(tmux.Shows("Stat colors:  0 on 0"));
  tmux.Keys("Escape");
  ASSERT_TRUE(Ended());
}

TEST_F(EditorE2E, ASaveThatCannotBeWrittenSaysSoAndTheMenuGoesOn) {
  Start("/-I");
  Pick(1);
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Save VIRD.INI where: "); }));
  std::string erase;
  // Sixty backspaces empty the prefilled field before the new folder is typed.
  for (int i = 0; i < 60; ++i) erase += " BSpace";
  tmux.Keys(erase + " /nowhere/At/all Enter");  // named as typed
  // The folder keeps its letter case and gains a trailing slash.
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Subdir to save VIRD.INI : /nowhere/At/all/ "); })) << tmux.Capture();
  Pick(14);
  // The write fails and the editor says why instead of exiting; Enter then returns to the menu.
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Cannot write /nowhere/At/all/vird.ini (no such directory)"); }))
      << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Quit routine"); }));
  tmux.Keys("Escape");
  ASSERT_TRUE(Ended());
}

TEST(EditorWithoutATerminal, SaysSoButStillHelps) {
  std::string errors;
  auto r = RunCaptured({VIRD_BIN_DIR "/virdinit", "/-I"}, "", &errors);
  // Without a terminal the editor refuses with status 1, while help and argument checks below
  // still answer.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "VIRDINIT needs a terminal: run it with its output on the screen.\n");
  auto help = RunCaptured({VIRD_BIN_DIR "/virdinit", "help"});
  // help prints the command syntax and exits 255 even without a terminal.
  EXPECT_EQ(help.exitCode, 255);
  EXPECT_EQ(help.output.rfind("VIRDINIT from the VIRD team.  Command syntax:\n", 0), 0u) << help.output;
  auto bad = RunCaptured({VIRD_BIN_DIR "/virdinit", "/-I", "/EGA"}, "", &errors);
  EXPECT_EQ(bad.exitCode, 255);
  // An unknown parameter is reported, with 255, rather than the missing terminal, so arguments are
  // checked first.
  EXPECT_EQ(errors.rfind("Unexpected parameter \"/EGA\"\n", 0), 0u) << errors;
}

TEST_F(EditorE2E, ASettingsFileFoundOnThePathIsSavedBackThere) {
  tree.AddFile("onpath/vird.ini", "/PORT=COM2:\r\n");
  tree.AddDirectory("work");
  // No vird.ini in work and onpath first on PATH: the editor must find the file there and offer
  // that folder for saving.
  tmux.Start("cd " + tree.Path() + "/work && PATH=" + tree.Path() + "/onpath:/usr/bin:/bin " VIRD_BIN_DIR
             "/virdinit; echo $? > " + status + "; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Quit routine"); })) << tmux.Capture();
  EXPECT_TRUE(tmux.Shows("Subdir to save VIRD.INI : " + tree.Path() + "/onpath/ "));
  Pick(14);
  ASSERT_TRUE(Ended()) << tmux.Capture();
  EXPECT_TRUE(tmux.Shows(tree.Path() + "/onpath/vird.ini saved")) << tmux.Capture();
  // The existing /PORT line is kept and the next setting follows it directly.
  EXPECT_NE(tree.ReadHost("onpath/vird.ini").find("/PORT=COM2:\r\n/PTYPE="), std::string::npos);
}

TEST_F(EditorE2E, AFolderLongerThanItsFieldIsKeptWhole) {
  // Longer than the folder field; saving must still use the whole name.
  std::string folder = "a-folder-whose-name-is-long-enough/to-pass-the-edge-of-its-field";
  tree.AddFile(folder + "/vird.ini", "");
  Start("/I" + folder + "/vird.ini");
  Pick(1);
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Save VIRD.INI where: "); }));
  // Enter accepts the field unchanged, and the save must still reach the full folder.
  tmux.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return !tmux.Shows("Save VIRD.INI where: "); }));
  Pick(14);
  ASSERT_TRUE(Ended()) << tmux.Capture();
  EXPECT_NE(tree.ReadHost(folder + "/vird.ini").find("[VIRD]"), std::string::npos) << tmux.Capture();
}

TEST_F(EditorE2E, TheMenuStaysWholeWhateverItsItemsHold) {
  std::string folder = "folder-of-fifty-one-characters-and-then-a-few-more1";
  // Sixty x's in the init string, with a long folder, fill menu items past their usual width.
  tree.AddFile(folder + "/vird.ini", "/INITT=" + std::string(60, 'x') + "\r\n");
  Start("/I" + folder + "/vird.ini");
  auto rows = Rows(tmux.Capture());
  ASSERT_EQ(rows.size(), 25u);
  std::vector<std::string> top = Cells(rows[7]), bottom = Cells(rows[23]);
  // Column of each top corner; since Cells pads to 80, a missing corner gives 80.
  int left = int(std::find(top.begin(), top.end(), "┌") - top.begin());
  int right = int(std::find(top.begin(), top.end(), "┐") - top.begin());
  ASSERT_LT(right, 80) << tmux.Capture();
  // The menu title starts right after the corner, as in ┌[Pick an option].
  EXPECT_EQ(top[size_t(left + 1)], "[");
  EXPECT_EQ(bottom[size_t(left)], "└") << tmux.Capture();
  EXPECT_EQ(bottom[size_t(right)], "┘");
  // Rows 8 to 21 hold the items; each must keep both side borders in the corner columns.
  for (int row = 8; row <= 21; ++row) {
    std::vector<std::string> cells = Cells(rows[size_t(row)]);
    EXPECT_EQ(cells[size_t(left)] + cells[size_t(right)], "││") << rows[size_t(row)];
  }
  // The relative /I folder is shown completed to a full path, so the field starts with the tree's
  // own path.
  EXPECT_NE(rows[8].find(" Subdir to save VIRD.INI : " + tree.Path().substr(0, 10)), std::string::npos) << rows[8];  // completed
  EXPECT_NE(rows[22].find(" Quit routine "), std::string::npos) << rows[22];
  tmux.Keys("Escape");
  ASSERT_TRUE(Ended());
}

TEST_F(EditorE2E, ALongMessageOnTheLastRowIsCutAndNothingScrolls) {
  Start("/-I");
  Pick(1);
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Save VIRD.INI where: "); }));
  // A 54-character folder makes the message 13 + 54 + 9 + 37 = 113 characters, too long for an
  // 80-column row.
  std::string erase, folder = "/nowhere/" + std::string(45, 'n');
  for (int i = 0; i < 60; ++i) erase += " BSpace";
  tmux.Keys(erase + " " + folder + " Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Subdir to save VIRD.INI : /nowhere/nnn"); })) << tmux.Capture();
  Pick(14);
  std::string message = "Cannot write " + folder + "/vird.ini (no such directory); nothing is lost";
  // The first 60 characters are enough to know the message is drawn.
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows(message.substr(0, 60)); })) << tmux.Capture();
  auto rows = Rows(tmux.Capture());
  ASSERT_EQ(rows.size(), 25u);
  // The title is still on row 0, so writing the last row did not scroll the screen.
  EXPECT_EQ(rows[0].rfind("This would be your title line", 0), 0u) << tmux.Capture();
  // The last row holds exactly the first 80 characters; the rest is cut.
  EXPECT_EQ(rows[24], message.substr(0, 80));
  tmux.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Quit routine"); }));
  tmux.Keys("Escape");
  ASSERT_TRUE(Ended());
}

TEST_F(EditorE2E, BlackOnBlackIsRefusedWhereTheFileCannotHoldIt) {
  tree.AddFile("vird.ini", "");
  Start("");
  Pick(9);  // Stat, 15 on 1
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Esc=abort, Enter=stop and save"); }));
  std::string keys;
  // Fifteen Ups take the foreground from 15 to 0; the Right after them must leave the background
  // at 1, as the check below shows.
  for (int i = 0; i < 15; ++i) keys += " Up";
  tmux.Keys(keys + " Right Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Stat colors:  0 on 1"); })) << tmux.Capture();
  Pick(14);
  ASSERT_TRUE(Ended()) << tmux.Capture();
  // 0 on 1 is written as 001 in the second slot, where 14 on 1 was written as 141.
  EXPECT_NE(tree.ReadHost("vird.ini").find("\r\n/COLOR=150 001 157 143 127\r\n"), std::string::npos);
  tree.AddFile("doc.txt", "some text\r\n");
  ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  // Run without a terminal, the built document prints its text unchanged and exits 0.
  auto viewed = RunCaptured({tree.Path() + "/doc.exe"});
  EXPECT_EQ(viewed.exitCode, 0) << viewed.output;
  EXPECT_EQ(viewed.output, "some text\r\n");
}

TEST_F(EditorE2E, AClickInASubMenuChoosesNothingInTheMenuBehindIt) {
  struct Case {
    int row;  // of the brand menu; the main menu has Save and Quit there
    std::string type;
  } cases[] = {{21, "EPSON: Epson FX, MX, or RX"}, {22, "OTHER: Fill in"}};
  tree.AddFile("vird.ini", "");
  Start("");
  for (const auto& c : cases) {
    Pick(3);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Select printer brand"); })) << tmux.Capture();
    // The press picks the brand at column 30 of that row.
    LeftButton(true, c.row, 30);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Printer type: " + c.type); })) << tmux.Capture();
    LeftButton(false, c.row, 30);  // held till the main menu is back
    // The menu took nothing from the release: it is still there, and the
    // next pick (after the release, in order) opens the brand menu again.
    Pick(3);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Select printer brand"); })) << tmux.Capture();
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return !tmux.Shows("Select printer brand"); })) << tmux.Capture();
    // virdinit is still running and has saved nothing: the release chose neither Save nor Quit.
    EXPECT_EQ(ReadFile(status), "");
    EXPECT_EQ(tree.ReadHost("vird.ini"), "");
  }
  // Escape from the main menu abandons, so Ended needs status 0 and no save.
  tmux.Keys("Escape");
  ASSERT_TRUE(Ended());
}

// Values typed into the editor or read from a settings file, saved, and
// sent by a built document to its printer: the bytes are those the user
// meant. The port is plain text; the strings are code strings.
TEST_F(EditorE2E, SavedValuesReachThePrinterAsMeant) {
  struct Entry {
    int item;
    std::string menuKeys, label, typed;
  };
  struct Session {
    std::string ini;
    std::vector<Entry> entries;
    std::string printer;  // where the print goes
    std::string full, screen;  // what the printer gets around the document
  };
  std::string all, allCode;
  // all holds every byte value in order; allCode writes the same bytes as a code string, with
  // space, CR, LF and 26 as \0 plus the decimal number (space becomes \032) and the rest as
  // themselves.
  for (int b = 0; b < 256; ++b) {
    all += char(b);
    allCode += b == ' ' || b == '\r' || b == '\n' || b == 26 ? "\\0" + std::to_string(b) : std::string(1, char(b));
  }
  const std::string initT = "  Regular initialization string: ", afterP = "String after partial page: ";
  // Session 1 reads /AFTERF with every byte from the file and types (NULL), after which nothing
  // precedes the text; in session 2, \027E &H41 gives ESC, E, space, A; \092027 gives a backslash
  // then the text 027, not ESC; \038H41 gives &H41 as text, so a code's result is not read again;
  // session 3 names a plain file with a space as the port.
  const Session sessions[] = {
      {"/AFTERF=" + allCode + "\r\n",
       {{4, "Enter", initT, "(NULL)"}, {6, "", afterP, "a)"}},
       "printed.out", "|" + all, "|a)"},
      {"",
       {{4, "Enter", initT, "\\027E &H41"}, {6, "", afterP, "x\\092027"},
        {7, "", "String after full page:    ", "\\038H41 b"}},
       "printed.out", "\x1b" "E A|&H41 b", "\x1b" "E A|x\\027"},
      {"", {{2, "End Enter", "Printer definition: ", "my file.prn"}}, "my file.prn", "|", "|"},
  };
  tree.AddFile("doc.txt", "some text\r\n");
  ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  // The | in a pattern marks where the document's text goes.
  auto around = [](const std::string& pattern) {
    size_t bar = pattern.find('|');
    return pattern.substr(0, bar) + "some text\r\n" + pattern.substr(bar + 1);
  };
  for (const auto& session : sessions) {
    // Old status and printer output are removed so a session cannot pass on the previous one's
    // files.
    std::remove(status.c_str());
    std::remove((tree.Path() + "/" + session.printer).c_str());
    tree.AddFile("vird.ini", session.ini);
    Start("");
    for (const auto& e : session.entries) {
      Pick(e.item, e.menuKeys.empty() ? "" : " " + e.menuKeys);
      ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Enter string") || tmux.Shows("Fill in printer location"); }));
      // -l sends the text literally instead of as tmux key names.
      tmux.Keys("-l " + ShellQuote(e.typed));
      tmux.Keys("Enter");
      // The menu then shows the value as typed, after its label.
      ASSERT_TRUE(WaitFor([&] { return tmux.Shows(e.label + e.typed); })) << tmux.Capture();
    }
    Pick(14);
    ASSERT_TRUE(Ended()) << tmux.Capture();
    Tmux viewer;
    // VIRD_LPT1 sends the default port's output to printed.out in the tree.
    viewer.Start("cd " + tree.Path() + " && VIRD_LPT1=printed.out ./doc.exe; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return viewer.Shows("some text"); })) << viewer.Capture() << tree.ReadHost("vird.ini");
    // Alt-P then f prints the full document.
    viewer.Keys("M-p f");
    std::string full = around(session.full);
    EXPECT_TRUE(WaitFor([&] { return tree.ReadHost(session.printer) == full; }))
        << tree.ReadHost(session.printer) << "\n" << tree.ReadHost("vird.ini");
    viewer.Keys("M-p s");
    // The screen print is appended after the full print in the same file.
    std::string both = full + around(session.screen);
    EXPECT_TRUE(WaitFor([&] { return tree.ReadHost(session.printer) == both; })) << tree.ReadHost(session.printer);
    viewer.Keys("Escape");
  }
}
