/*
 * Drives the settings editor through the memory backend: scripted key bytes feed its fields,
 * menus, prompts and colour selector, and the tests then check screen cells, attributes, the
 * global Editor settings and files on disk. SetUp resets the backend, the global Editor and the
 * VIRD variable before each test, so the process environment is the main state left shared between
 * tests. The helpers read the screen back as trimmed rows, as a line of colour pairs, or as what a
 * terminal of a given size would show. RunUntilItWaits stops an interactive call at the point
 * where its scripted input runs out, so the screen can be checked mid-prompt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "EditField.h"
#include "code_strings.h"
#include "colors.h"
#include "editor_options.h"
#include "editor_state.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "printers.h"
#include "platform/dos_files.h"
#include "settings_file.h"
#include "support/file_faults.h"
#include "support/temp_tree.h"

namespace {

std::string Row(int row) {
  // Trailing blanks are dropped; on an all-blank row find_last_not_of gives npos, npos + 1 wraps
  // to 0, and the result is empty.
  std::string text = ScreenText(row);
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string Pairs() {
  std::string out;
  // Each pair is written as "Fore/Back " with a trailing space, e.g. "15/0 15/1 ", the same form
  // the expected strings in OptionWords use.
  for (const auto& p : Editor.Settings.Colors) out += std::to_string(p.Fore) + "/" + std::to_string(p.Back) + " ";
  return out;
}

// What a terminal of rows × columns shows, as screen bytes: the screen's
// top rows and, on its last row, the status row.
std::vector<std::string> View(int rows, int columns) {
  std::vector<std::string> view;
  // Rows are capped at 25 and columns at 80, so a 30×100 terminal yields 25 lines of 80 cells,
  // while an 18-row one yields 18 lines whose last line is the status row.
  for (int t = 1; t <= std::min(rows, 25); ++t) {
    std::string line;
    for (int col = 1; col <= std::min(columns, 80); ++col) line += char(CellChar(TextRowOfTerminalRow(t, rows), col));
    view.push_back(line);
  }
  return view;
}

// The first row of the view that begins with text (as far as it shows), or -1.
int RowStarting(const std::vector<std::string>& view, const std::string& text) {
  for (size_t i = 0; i < view.size(); ++i) {
    // The text is first cut to the row's width, so a label longer than a 40-column view still
    // matches on the part that shows; rfind from position 0 is a starts-with test.
    if (view[i].rfind(text.substr(0, view[i].size()), 0) == 0) return int(i);
  }
  return -1;
}

// Runs a menu or prompt until it waits for more than the script holds,
// leaving the screen as the user would see it then.
void RunUntilItWaits(const std::function<void()>& action) {
  try {
    action();
    // Returning means the script held enough keys for the call to finish, which these checks count
    // as a failure; the ScriptExhausted exception is the expected way out.
    ADD_FAILURE() << "it ended without waiting";
  } catch (const ScriptExhausted&) {
  }
}

class EditorTest : public ::testing::Test {
 protected:
  // Temporary directory into which tests place a VIRD.INI and from which the saved file is read
  // back.
  TempTree tree;
  void SetUp() override {
    UseMemoryBackend();
    // Editor is global, so settings left by an earlier test would otherwise leak into this one.
    Editor = EditorState{};
    // Keeps option words in the environment from reaching EditorOptionStep.
    unsetenv("VIRD");
  }
};

}  // namespace

TEST_F(EditorTest, EditFieldKeys) {
  struct Case {
    std::string defaultText;
    int width;
    std::string keys;  // terminal bytes
    std::string result;
  } cases[] = {
      {"", 10, "abc\r", "abc"},
      {"LPT1:", 10, "\r", "LPT1:"},
      {"LPT1:", 10, "\x7f\x7f" "2:\r", "LPT2:"},
      {"LPT1:", 10, "x\x1b", "LPT1:"},                    // Esc keeps the default
      {"abc", 10, "\x1b[D\x1b[D\x1b[3~\r", "ac"},          // Left, Left, Del
      {"abc", 10, "\x1b[D\x1b[D\x1b[2~X\r", "aXbc"},       // Ins stays on
      {"abc", 10, "\x1b[D\x1b[DX\r", "aXc"},               // overwrite
      {"abcd", 4, "XY\r", "abcY"},                         // the cursor stops at the last cell
      {"", 5, "\x1b[D\x7f" "a\x1b[C\x1b[Cb\r", "a  b"},   // right moves over blanks
      {"", 5, "\t\x01" "a\r", "a"},                      // other keys do nothing
      {"a longer text", 6, "\r", "a longer text"},        // unchanged: not cut to the field
      {"a longer text", 6, "\x1b[Dx\x1b[D\x1b[Ca\r", "a loxa"},  // changed: what the field shows
  };
  // The field starts with its cursor after the default text, clamped to the last cell. For "abcd"
  // with width 4, X overwrites d and the cursor stays on that cell, so Y then overwrites X, giving
  // "abcY". For "abc", Left twice reaches b and Del removes it, giving "ac".
  for (const auto& c : cases) {
    // The bytes are queued before the call, which then reads them as keys.
    ScriptTyping(c.keys);
    EXPECT_EQ(EditField(24, 10, c.defaultText, c.width, 15, 1), c.result) << c.keys;
  }
  EXPECT_EQ(CellAttr(24, 10), 0x1F);  // the cursor cell is normal again
}

TEST_F(EditorTest, EditFieldShowsTheTextAndItsCursor) {
  ScriptKey({'x', 45});
  ScriptPause(1000);
  ScriptKey(KeyPairOf(KeyEnter));
  try {
    EditField(3, 5, "ab", 6, 15, 1);
  } catch (const ScriptExhausted&) {
  }
  // The field begins at column 5, so four blanks come first, and the typed x follows "ab".
  EXPECT_EQ(Row(3), "    abx");
  // Attributes are two hex digits per cell, so offset 8 is column 5 and twelve digits cover the
  // six cells of the field's width.
  EXPECT_EQ(ScreenAttrs(3).substr(8, 12), "1F1F1F1F1F1F");
}

TEST_F(EditorTest, OptionWords) {
  struct Case {
    std::string tail;
    std::string pairs;  // the six pairs as read (defaults fill in later; -1/-1 follows Find)
    bool mono;
    std::string port, initT, ptype;
  } cases[] = {
      {"/-I", "15/0 15/1 15/7 14/3 0/0 -1/-1 ", false, "LPT1:", "", ""},
      {"/-I /COLOR=150 /MONO", "15/0 0/0 0/0 0/0 0/0 -1/-1 ", false, "LPT1:", "", ""},  // /MONO taken as a group
      {"/-I /COLOR=070 121 131 141 157", "7/0 12/1 13/1 14/1 15/7 -1/-1 ", false, "LPT1:", "", ""},
      {"/-I /COLOR=070 121 131 141 157 101", "7/0 12/1 13/1 14/1 15/7 10/1 ", false, "LPT1:", "", ""},
      {"/-I /COLOR=070 121 131 141 1x7 /MONO", "7/0 12/1 13/1 14/1 1/7 -1/-1 ", true, "LPT1:", "", ""},
      {"/-I /port=lpt2: /INITT=\\027E /ptype=hplj", "", false, "lpt2:", "\\027E", "HPLJ"},  // held as typed
      {"/-I /PCOM1: /-color", "", true, "COM1:", "", ""},
  };
  for (const auto& c : cases) {
    // Each case parses from a fresh state, so colours, port and printer strings from the previous
    // tail cannot carry over.
    Editor = EditorState{};
    EditorOptionStep(c.tail);
    // Cases whose tail sets no colours leave the pairs unchecked.
    if (!c.pairs.empty()) {
      EXPECT_EQ(Pairs(), c.pairs) << c.tail;
    }
    EXPECT_EQ(Editor.Settings.Mono, c.mono) << c.tail;
    EXPECT_EQ(Editor.Settings.Port, c.port) << c.tail;
    EXPECT_EQ(Editor.Settings.InitT, c.initT) << c.tail;
    EXPECT_EQ(Editor.PTypeName, c.ptype) << c.tail;
  }
}

// NO_COLOR makes the menus monochrome over the settings file's /-MONO, not
// over a colour word of the VIRD variable or the command line. The file's
// colours stay in every case: they are what is being edited.
TEST_F(EditorTest, NoColorBeatsOnlyTheSettingsFile) {
  unsetenv("XK");
  tree.AddFile("VIRD.INI", "/-MONO\r\n/COLOR=070 121 131 141\r\n");
  setenv("NO_COLOR", "1", 1);
  struct Case {
    std::string env, tail;
    bool mono;
  } cases[] = {{"", "", true}, {"/COLOR", "", false}, {"", "/-mono", false}, {"/COLOR", "/MONO", true}};
  for (const auto& c : cases) {
    Editor = EditorState{};
    setenv("VIRD", c.env.c_str(), 1);
    EditorOptionStep(c.tail);
    EXPECT_EQ(Editor.Settings.Mono, c.mono) << c.env << "|" << c.tail;
    // Nineteen characters cover the four pairs of the file's /COLOR=070 121 131 141: "7/0 " plus
    // three five-character pairs. In each group the last digit is the background and the digits
    // before it the foreground.
    EXPECT_EQ(Pairs().substr(0, 19), "7/0 12/1 13/1 14/1 ") << c.env << "|" << c.tail;
  }
  // The environment outlives the test, so both variables are removed for the tests that follow.
  unsetenv("NO_COLOR");
  unsetenv("VIRD");
}

TEST_F(EditorTest, PrinterTableIsReadOnce) {
  const auto& table = PrinterTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].longName, "HPLJ : Hewlett-Packard LaserJet");
  EXPECT_EQ(table[1].longName, "EPSON: Epson FX, MX, or RX");
  EXPECT_EQ(table[2].longName, "OTHER: Fill in (use \\nnn for ASCII codes)");
  ASSERT_EQ(table[0].entries.size(), 7u);
  EXPECT_EQ(table[0].entries[2].code, "\\027&l1O");
  EXPECT_EQ(table[0].entries[6].label, "Other (fill in)                ");
  EXPECT_EQ(table[1].entries[1].code, "\\018");
  EXPECT_EQ(table[2].entries[0].label, "Fill in");
  // A second call returns the same object, so the table is built once and kept.
  EXPECT_EQ(&PrinterTable(), &table);
}

TEST_F(EditorTest, PortMenuSetsThePickedPortOrTheTypedOne) {
  struct Case {
    int downs;
    std::string typed;  // into the field of the last item
    std::string port;
  } cases[] = {
      {0, "", "LPT1:"}, {1, "", "LPT2:"}, {2, "", "PRN:"}, {3, "", "COM1:"}, {4, "", "COM2:"},
      {5, "lpt3:\r", "lpt3:"}, {5, "\r", "LPT9:"},  // nothing typed keeps the port
  };
  for (const auto& c : cases) {
    Editor.Settings.Port = "LPT9:";
    // Each Down moves one item; the sixth item, reached with five downs, opens a field for a typed
    // port.
    for (int i = 0; i < c.downs; ++i) ScriptKey(KeyPairOf(KeyDown));
    ScriptKey(KeyPairOf(KeyEnter));
    ScriptTyping(c.typed);
    ChoosePort();
    EXPECT_EQ(Editor.Settings.Port, c.port) << c.downs;
    // Every scripted key must have been consumed, so nothing is left over to be read as input by
    // the next case.
    EXPECT_TRUE(ScriptFinished()) << c.downs;
  }
  Editor.Settings.Port = "LPT9:";
  ScriptKey(KeyPairOf(KeyEsc));
  ChoosePort();
  // Esc leaves the menu with the port unchanged.
  EXPECT_EQ(Editor.Settings.Port, "LPT9:");
}

TEST_F(EditorTest, PreviewPaintsEachRole) {
  Editor.Settings.Colors[TextRole] = {7, 0};
  Editor.Settings.Colors[StatRole] = {15, 1};
  Editor.Settings.Colors[MarkRole] = {0, 7};
  Editor.Settings.Colors[FindRole] = {14, 3};
  Editor.Settings.Colors[HighlightRole] = {12, 7};
  Editor.Settings.Colors[MatchRole] = {10, 1};
  Editor.EmblemText = "e";
  SampleScreen();
  EXPECT_EQ(Row(1), "This would be your title line or your mouse menu bar");
  EXPECT_EQ(Row(3), "VIRDINIT" + std::string(29, ' ') + "e" + std::string(24, ' ') + "Revised 03/10/2001");
  EXPECT_EQ(Row(17).substr(0, 27), "Found text >search example<");
  EXPECT_EQ(Row(17).substr(49, 14), "search example");  // another hit, in the match colours
  EXPECT_EQ(Row(25), "==SAMPLE.TXT                    03/10/2001     Line     1:   24 Col    1:  80===");
  struct Cell {
    int row, col;
    uint8_t attr;
  } cells[] = {{1, 1, 0x1F},  {1, 80, 0x1F}, {25, 40, 0x1F}, {2, 1, 0x07},  {10, 1, 0x70}, {15, 80, 0x70},
               {16, 1, 0x07}, {17, 12, 0x07}, {17, 13, 0x3E}, {17, 26, 0x3E}, {17, 27, 0x07}, {5, 57, 0x7C},
               {5, 64, 0x7C}, {5, 65, 0x07}, {6, 60, 0x7C}, {11, 16, 0x7C}, {11, 24, 0x70},
               {17, 49, 0x07}, {17, 50, 0x1A}, {17, 63, 0x1A}, {17, 64, 0x07}};
  // An attribute is background × 16 + foreground: TextRole 7/0 gives 0x07, StatRole 15/1 gives
  // 0x1F, MarkRole 0/7 gives 0x70, FindRole 14/3 gives 0x3E, HighlightRole 12/7 gives 0x7C and
  // MatchRole 10/1 gives 0x1A.
  for (auto c : cells) EXPECT_EQ(CellAttr(c.row, c.col), c.attr) << c.row << "," << c.col;
  EXPECT_EQ(Row(5).substr(56, 8), "VIRD.INI");
  EXPECT_EQ(Row(6).substr(59, 8), "VIRD.INI");
  EXPECT_EQ(Row(11).substr(15, 8), "VIRD.INI");
  // Where the viewer looks for it, in its order, left of the sample text.
  auto left = [](int row) {
    std::string text = Row(row).substr(0, 55);
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(Row(6).rfind("is an ASCII text file described in \"man vird\"", 0), 0u) << Row(6);
  EXPECT_EQ(left(11), "VIRD looks for VIRD.INI in this sequence:");
  EXPECT_EQ(left(12), "  (1) the current directory");
  EXPECT_EQ(left(13), "  (2) the document program's own directory");
  EXPECT_EQ(left(14), "  (3) each directory on PATH");
}

TEST_F(EditorTest, ArrowsChangeAColourAndEscPutsAllBack) {
  SampleScreen();
  Editor.Settings.Colors[TextRole] = {15, 0};
  Editor.Settings.Colors[FindRole] = {14, 3};
  ScriptTyping("\x1b[A\r");
  SelectColor(TextRole);
  EXPECT_EQ(Editor.Settings.Colors[TextRole].Fore, 14);
  // Up lowered the foreground from 15 to 14, and the preview was repainted at once as 14 on 0,
  // i.e. 0x0E.
  EXPECT_EQ(CellAttr(2, 1), 0x0E);
  EXPECT_EQ(Row(24), "Right+left=background, up+down=foreground, Esc=abort, Enter=stop and save");

  Editor.Settings.Colors[TextRole] = {0, 0};
  ScriptTyping("\x1b[A\r");
  SelectColor(TextRole);
  EXPECT_EQ(Editor.Settings.Colors[TextRole].Fore, 15);  // up from 0 wraps to 15, not 31
  Editor.Settings.Colors[TextRole] = {15, 0};
  ScriptTyping("\x1b[B\r");
  SelectColor(TextRole);
  EXPECT_EQ(Editor.Settings.Colors[TextRole].Fore, 16);  // down goes on into the blinking ones
  Editor.Settings.Colors[TextRole] = {31, 0};
  ScriptTyping("\x1b[B\r");
  SelectColor(TextRole);
  // Down from 31 wraps to 0, so the foreground cycles through 0 to 31 going down, while going up
  // from 0 it wraps only to 15.
  EXPECT_EQ(Editor.Settings.Colors[TextRole].Fore, 0);

  Editor.Settings.Colors[FindRole] = {14, 0};
  ScriptTyping("\x1b[C\r");
  SelectColor(FindRole);
  // Right from a background of 0 wraps to 7; Left then brings it back to 0, making the background
  // one step lower per Right.
  EXPECT_EQ(Editor.Settings.Colors[FindRole].Back, 7);
  EXPECT_EQ(CellAttr(17, 13), 0x7E);
  ScriptTyping("\x1b[D\r");
  SelectColor(FindRole);
  EXPECT_EQ(Editor.Settings.Colors[FindRole].Back, 0);

  int beeps = BeepCount();
  // Across this mix of arrows, a stray letter and escapes, exactly one beep is expected.
  ScriptTyping("\x1b[B\x1b[Bq\x1b[C\x1b");
  ScriptKey(KeyPairOf(KeyEsc));
  std::string before = Pairs();
  SelectColor(HighlightRole);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Pairs(), before);  // Esc: all five as they were
}

TEST_F(EditorTest, PromptsAreCutAtTheRightEdgeAndNeverScroll) {
  SampleScreen();
  for (size_t length : {79u, 80u, 81u, 200u}) {
    // Lengths either side of the 80-column width check that text beyond the edge is dropped rather
    // than wrapped.
    Prompt(25, std::string(length, 'm'));
    // An unchanged first row shows that the screen did not scroll.
    EXPECT_EQ(Row(1), "This would be your title line or your mouse menu bar") << length;
    EXPECT_EQ(Row(25).substr(0, length), std::string(std::min<size_t>(length, 80), 'm')) << length;
  }
}

TEST_F(EditorTest, BlackOnBlackOnlyWhereTheFileCanHoldIt) {
  struct Case {
    ColorRole role;
    ColorPair before, after;
    bool beep;
  } cases[] = {
      {StatRole, {0, 1}, {0, 1}, true},  // a group of 000 would end the colour list
      {HighlightRole, {0, 1}, {0, 1}, true},
      {TextRole, {0, 1}, {0, 0}, false},  // the first group is the option word's own
      {StatRole, {1, 1}, {1, 0}, false},
  };
  SampleScreen();
  // Each case presses Right once: 0/1 would become 0/0, which is refused with a beep for StatRole
  // and HighlightRole but allowed for TextRole, while 1/1 becomes 1/0 without a beep.
  for (const auto& c : cases) {
    Editor.Settings.Colors[c.role] = c.before;
    int beeps = BeepCount();
    ScriptTyping("\x1b[C\r");  // Right: background one down
    SelectColor(c.role);
    EXPECT_EQ(Editor.Settings.Colors[c.role].Fore, c.after.Fore) << c.role;
    EXPECT_EQ(Editor.Settings.Colors[c.role].Back, c.after.Back) << c.role;
    EXPECT_EQ(BeepCount(), beeps + (c.beep ? 1 : 0)) << c.role;
  }
}

TEST_F(EditorTest, WhatTheEditorSavesItReadsBackAndSavesAlike) {
  unsetenv("XK");
  // The values mix parentheses, backslash codes, percent signs, slashes and the word NULL, so each
  // must survive being written and read back.
  const std::string values[] = {"(NULL)", "a)", "\\027E &H41", "\\092027", "%HOME%", "x/?hex", "NULL"};
  for (const auto& value : values) {
    ViewerSettings s;
    s.Port = "my file.prn";
    s.InitT = s.InitW = s.AfterP = s.AfterF = value;
    // Writes to the current directory; a return of 0 counts as success.
    ASSERT_EQ(WriteSettings("", s, "EPSON"), 0);
    std::string first = SettingsFileText(s, "EPSON");
    Editor = EditorState{};
    EditorOptionStep("");
    EXPECT_EQ(Editor.Settings.Port, s.Port) << value;
    // Both sides are decoded before comparing, so a string read back in a different spelling of
    // the same codes still matches.
    EXPECT_EQ(DecodeCodeString(Editor.Settings.InitT), DecodeCodeString(value)) << value;
    std::string again = SettingsFileText(Editor.Settings, "EPSON");
    // Everything from the first newline on is compared, leaving out the first line.
    EXPECT_EQ(again.substr(again.find('\n')), first.substr(first.find('\n'))) << value;  // the time stamp aside
  }
}

TEST_F(EditorTest, AFailedSaveKeepsTheOldSettingsFile) {
  tree.AddFile("VIRD.INI", "/MONO\r\n");
  {
    // The limit holds only inside this block and is lifted when `full` goes out of scope, before
    // the retry below.
    FileSizeLimit full(50);  // less than the nine lines
    EXPECT_EQ(WriteSettings("", ViewerSettings{}, "EPSON"), DosDiskFull);
  }
  EXPECT_EQ(tree.ReadHost("VIRD.INI"), "/MONO\r\n");
  // A failed write leaves no extra file behind in the directory, only the original.
  EXPECT_EQ(FilesIn(tree.Path()), std::set<std::string>{"VIRD.INI"});
  ASSERT_EQ(WriteSettings("", ViewerSettings{}, "EPSON"), DosOk);
  // The retry without a limit replaces the file, which now contains the printer type line.
  EXPECT_NE(tree.ReadHost("VIRD.INI").find("\r\n/PTYPE=EPSON\r\n"), std::string::npos);
  EXPECT_EQ(FilesIn(tree.Path()), std::set<std::string>{"VIRD.INI"});
}

TEST_F(EditorTest, PromptsFieldsAndTheLegendShowOnEveryTerminalSize) {
  const std::string note = "Enter string, using \\nnn for special codes and NULL if desired.";
  const std::string legend = "Right+left=background, up+down=foreground, Esc=abort, Enter=stop and save";
  struct Ask {
    std::string keys;  // terminal bytes that open the prompt
    std::function<void()> run;
    std::string note, label;
    // The column where the field begins is the label's length plus one: "Enter string: " has 14
    // characters, so the field starts at column 15.
    int column;         // of the field beside the label
    std::string typed;  // empty: a legend, nothing to type
  } asks[] = {
      {"\x1b[F\r", ChoosePort, "", "Fill in printer location: ", 27, "lpt3:"},
      {"\r", [] { ChooseInitString(false); }, note, "Enter string: ", 15, "\\027E"},
      {"", [] { ChooseAfterString(false); }, note, "Enter string after partial print: ", 35, "\\012"},
      {"", [] { ChooseAfterString(true); }, note, "Enter string after full print: ", 32, "\\014"},
      {"", [] { SelectColor(TextRole); }, "", legend, 0, ""},
  };
  struct Size {
    int rows, columns;
  } sizes[] = {{25, 80}, {30, 100}, {24, 80}, {18, 80}, {24, 60}, {24, 40}};
  for (auto size : sizes) {
    for (const auto& ask : asks) {
      std::string where = std::to_string(size.rows) + "x" + std::to_string(size.columns) + " " + ask.label;
      UseMemoryBackend(size.rows, size.columns);
      Editor = EditorState{};
      SampleScreen();
      // The port case presses End and then Enter to reach the fill-in item; the other prompts open
      // with no keys or with just Enter.
      ScriptTyping(ask.keys + ask.typed);
      RunUntilItWaits(ask.run);
      std::vector<std::string> view = View(size.rows, size.columns);
      int label = RowStarting(view, ask.label);
      ASSERT_GE(label, 0) << where;
      // The last line of the view is the status row, so the label must sit above it.
      ASSERT_LT(label, int(view.size()) - 1) << where;  // not over the status row
      // The status row survives the prompt at every size.
      EXPECT_EQ(view.back().rfind("==SAMPLE.TXT", 0), 0u) << where;
      if (!ask.note.empty()) {
        EXPECT_EQ(RowStarting(view, ask.note), label - 1) << where;
      }
      if (!ask.typed.empty()) {
        // Beside the label, or under it when the terminal is too narrow.
        bool under = view[size_t(label + 1)].rfind(ask.typed, 0) == 0;
        EXPECT_TRUE(under || view[size_t(label)].find(ask.typed) != std::string::npos) << where;
      }
      if (size.rows >= 25 && size.columns >= 80) {  // as designed
        // At 25×80, view index 23 is screen row 24, the row that Row(24) reads below.
        EXPECT_EQ(label, 23) << where;
        if (!ask.typed.empty()) {
          // The label cut at column − 1 is the whole label, so the typed text must start exactly
          // where the field begins.
          EXPECT_EQ(Row(24), ask.label.substr(0, size_t(ask.column - 1)) + ask.typed) << where;
        }
      }
    }
  }
}

TEST_F(EditorTest, MenusStayWholeAboveTheStatusRow) {
  struct Menu {
    std::function<void()> run;
    std::string title;
    size_t items;
  } menus[] = {
      {ChoosePort, "Select printer port", 6},
      {ChoosePrinterType, "Select printer brand", 3},
      {[] { ChooseInitString(false); }, "Select printer initialization string", 7},
  };
  for (int rows : {25, 24, 16}) {
    for (const auto& menu : menus) {
      UseMemoryBackend(rows, 80);
      Editor = EditorState{};
      Editor.PType = 1;  // the longest list of strings
      SampleScreen();
      RunUntilItWaits(menu.run);
      std::vector<std::string> view = View(rows, 80);
      int top = -1, bottom = -1;
      for (size_t i = 0; i < view.size(); ++i) {
        // In code page 437, 0xDA is the top-left box corner and 0xC0 the bottom-left one; the menu
        // title follows the top corner.
        if (view[i].find("\xDA[" + menu.title) != std::string::npos) top = int(i);
        if (top >= 0 && int(i) > top && view[i].find('\xC0') != std::string::npos) {
          bottom = int(i);
          break;
        }
      }
      ASSERT_GE(top, 0) << rows << " " << menu.title;
      // The rows between the box's top and bottom edges equal the item count, so no item was cut
      // off.
      EXPECT_EQ(bottom - top - 1, int(menu.items)) << rows << " " << menu.title;
      // The box's bottom edge must lie above the status row.
      EXPECT_LT(bottom, int(view.size()) - 1) << rows << " " << menu.title;
    }
  }
}

// The mouse wheel arrives as Up and Down, three a notch.
TEST_F(EditorTest, EveryListMovesWithUpAndDown) {
  // Three downs and one up leave the selection two below the start; a list shorter than that stops
  // at its last item before the up.
  const std::string notchDownThenUp = "\x1b[B\x1b[B\x1b[B\x1b[A\r";
  struct List {
    std::function<void()> run;
    std::function<std::string()> result;
    std::string expected;
  } lists[] = {
      {ChoosePort, [] { return Editor.Settings.Port; }, "PRN:"},
      {ChoosePrinterType, [] { return std::to_string(Editor.PType); }, "2"},  // three items: down stops at the last
      {[] { ChooseInitString(true); }, [] { return Editor.Settings.InitW; }, "\\027&l1O"},
  };
  for (const auto& list : lists) {
    // Every list starts from the same printer type, so the init-string list is the same for each
    // run.
    Editor.PType = 1;
    ScriptTyping(notchDownThenUp);
    list.run();
    EXPECT_EQ(list.result(), list.expected);
  }
}

TEST_F(EditorTest, TheLegendKeepsItsColoursWhenThePreviewUnderItIsRepainted) {
  UseMemoryBackend(24, 80);  // the legend on row 23, inside the text colour's rows
  Editor.Settings.Colors[TextRole] = {7, 0};
  SampleScreen();
  ScriptTyping("\x1b[A");
  RunUntilItWaits([] { SelectColor(TextRole); });
  // Up lowered the text foreground from 7 to 6, so the repainted preview cell above the legend
  // shows 6 on 0.
  EXPECT_EQ(CellAttr(22, 1), 0x06);
  std::string fieldColours;
  // Seventy-three cells at 0x1F each: the legend row's colours are checked over the length of the
  // legend text.
  for (int i = 0; i < 73; ++i) fieldColours += "1F";
  EXPECT_EQ(ScreenAttrs(23).substr(0, fieldColours.size()), fieldColours);
}
