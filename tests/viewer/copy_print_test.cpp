/*
 * Tests copying and printing lines from the open document, through WriteLines, through the
 * CopyPrint dialogue driven by scripted keys, and through the command keys. The fixture points
 * VIRD_LPT1 at printer.out in the temporary tree, and Printed reads that file back. Each test
 * checks the bytes written, the printer strings around them, and the messages on the screen rows.
 */
#include <cstdlib>

#include "KeyLoop.h"
#include "commands.h"
#include "copy_print.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "support/file_faults.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

class CopyPrintTest : public ViewerTest {
 protected:
  std::string printer = tree.Path() + "/printer.out";
  // The variable is set for each test and removed afterwards, so it does not reach other tests.
  void SetUp() override { setenv("VIRD_LPT1", printer.c_str(), 1); }
  void TearDown() override { unsetenv("VIRD_LPT1"); }
  std::string Printed() const { return tree.ReadHost("printer.out"); }
};

}  // namespace

TEST_F(CopyPrintTest, WritesTheChosenLinesByteForByte) {
  struct Case {
    std::string doc;
    int first, last;
    std::string bytes;
  } cases[] = {
      {"l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\n", 3, 5, "l3\r\nl4\r\nl5\r\n"},
      {"l1\nl2\nl3\n", 2, 2, "l2\n"},
      {"l1\nl2\nl3\n", 1, 3, "l1\nl2\nl3\n"},
      {"l1\r\nl2\r\nend", 1, 3, "l1\r\nl2\r\nend"},  // no final line end
      {"l1\r\nl2\r\nend", 2, 99, "l2\r\nend"},       // last clipped to the line count
      {"l1\r\nl2\r\n\x1a", 1, 2, "l1\r\nl2\r\n"},     // the end-of-file mark is no line
  };
  for (const auto& c : cases) {
    Open(c.doc);
    WriteLines(c.first, c.last, "OUT.TXT", WriteMode::Overwrite);
    EXPECT_EQ(tree.ReadHost("out.txt"), c.bytes) << c.doc;
    EXPECT_EQ(ScreenText(25).rfind("Copying " + std::to_string(c.bytes.size()) + " bytes to out.txt", 0), 0u)
        << ScreenText(25);
  }
  tree.AddFile("out.txt", "old\n");
  WriteLines(1, 1, "OUT.TXT", WriteMode::Append);
  EXPECT_EQ(tree.ReadHost("out.txt"), "old\nl1\r\n");
  WriteLines(1, 1, "OUT.TXT", WriteMode::Overwrite);
  EXPECT_EQ(tree.ReadHost("out.txt"), "l1\r\n");
}

TEST_F(CopyPrintTest, ThePrinterGetsItsStringsAroundTheLines) {
  Open("a\r\nb\r\nc\r\n");
  Settings.InitT = "<T>";
  Settings.InitW = "<W>";
  Settings.AfterP = "<P>";
  Settings.AfterF = "<F>";
  // In these cases a width of 80 takes InitT and 81 or more takes InitW. Reaching the last line
  // takes AfterF, and a shorter range takes AfterP, even when the range runs past the end.
  struct Case {
    int32_t maxLen;
    int first, last;
    std::string bytes;
  } cases[] = {
      {80, 1, 3, "<T>a\r\nb\r\nc\r\n<F>"},
      {81, 1, 3, "<W>a\r\nb\r\nc\r\n<F>"},
      {80, 2, 3, "<T>b\r\nc\r\n<P>"},
      {80, 1, 23, "<T>a\r\nb\r\nc\r\n<P>"},  // a screen past the end is still a part
      {132, 1, 1, "<W>a\r\n<P>"},
  };
  for (const auto& c : cases) {
    // The printer file is emptied before each case because the writes append.
    tree.AddFile("printer.out", "");
    State.MaxLen = c.maxLen;
    WriteLines(c.first, c.last, "LPT1:", WriteMode::Append);
    EXPECT_EQ(Printed(), c.bytes) << c.maxLen << " " << c.first << "-" << c.last;
  }
  // A device other than the configured port, or a port that is a file: no strings.
  Settings.Port = "PRINTER.TXT";
  tree.AddFile("printer.out", "");
  WriteLines(1, 1, "LPT1:", WriteMode::Append);
  EXPECT_EQ(Printed(), "a\r\n");
  tree.AddFile("printer.txt", "x");
  ScriptTyping("f");
  CopyPrint(CopyPrintMode::Print);
  EXPECT_EQ(tree.ReadHost("printer.txt"), "xa\r\nb\r\nc\r\n");
}

TEST_F(CopyPrintTest, DefaultsSendTheLinesAndAFormFeed) {
  Open("a\r\nb\r\n");
  ScriptTyping("f");
  CopyPrint(CopyPrintMode::Print);
  EXPECT_EQ(Printed(), "a\r\nb\r\n\x0c");
  PageEject();
  // A page eject adds "\x0c\r\n" after what was printed.
  EXPECT_EQ(Printed(), "a\r\nb\r\n\x0c\x0c\r\n");
}

TEST_F(CopyPrintTest, TheDialogueAsksWhatAndWhere) {
  Open(NumberedLines(60));
  // 'x' beeps once, and Esc ends the dialogue before anything is written.
  ScriptTyping("x\x1b");  // a key that is no choice beeps; Esc stops
  int beeps = BeepCount();
  CopyPrint(CopyPrintMode::Copy);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Row(2), "COPY <F>ile or <S>creen (F, S, or Esc)?");

  State.TopLine = 3;
  MarkTopLine();
  State.TopLine = 5;
  MarkBottomLine();
  ASSERT_EQ(State.MarkBottom, 27);
  ScriptTyping("mmarked.txt\r");
  CopyPrint(CopyPrintMode::Copy);
  EXPECT_EQ(Row(2), "COPY <F>ile, <M>arked text, or <S>creen (F, M, S, or Esc)?");
  EXPECT_EQ(Row(3), "Enter file name to write to? marked.txt");
  std::string expected;
  for (int i = 3; i <= 27; ++i) expected += "Line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(tree.ReadHost("marked.txt"), expected);

  struct Case {
    std::string keys, content;
  } cases[] = {
      {"smarked.txt\ra", expected + NumberedLines(27).substr(NumberedLines(4).size())},
      {"smarked.txt\rzo", NumberedLines(27).substr(NumberedLines(4).size())},
      {"smarked.txt\r\x1b", "unchanged"},
      {"s\r", "unchanged"},
  };
  for (const auto& c : cases) {
    // The file starts as the marked copy, or as "unchanged" for the cases that must leave it
    // alone.
    tree.AddFile("marked.txt", c.content == "unchanged" ? "unchanged" : expected);
    ScriptTyping(c.keys);
    CopyPrint(CopyPrintMode::Copy);
    EXPECT_EQ(tree.ReadHost("marked.txt"), c.content) << c.keys;
  }
  EXPECT_EQ(Row(4).rfind("File already exists (A=append, O=overwrite, Esc=stop)?", 0), 0u);
}

TEST_F(CopyPrintTest, BadDestinationsSayWhyAndLoseNothing) {
  Open(NumberedLines(10));
  tree.AddDirectory("sub");
  struct Case {
    std::string name;
    std::string message;
    int row;
    std::string answer = "";  // to "File already exists"
  } cases[] = {
      {"a+b.txt", "Invalid file name; try Alt-C again with new name", 4},
      {"LPT1:", "Invalid file name; try Alt-C again with new name", 4},
      {"nodir/x.txt", "Cannot write to " + tree.Path() + "/nodir/x.txt (no such directory)", 25},
      {"sub", "Cannot write to sub (is a directory)", 25},
      {"SUB/", "Cannot write to sub/ (is a directory)", 25},
      {"/dev/full", "Cannot write to /dev/full (disk full)", 25, "o"},
  };
  // Bad names are reported on row 4 and write failures on status row 25, each with one beep.
  // /dev/full already exists, so "o" answers the overwrite question.
  for (const auto& c : cases) {
    ScriptTyping("f" + c.name + "\r" + c.answer);
    int beeps = BeepCount();
    CopyPrint(CopyPrintMode::Copy);
    EXPECT_EQ(Row(c.row).rfind(c.message, 0), 0u) << c.name << ": " << Row(c.row);
    EXPECT_EQ(BeepCount(), beeps + 1) << c.name;
  }
  EXPECT_FALSE(tree.HostExists("nodir"));
  // After a read fault the viewer still works: Down moves the top line from 1 to 2.
  InjectReadFault(1, DosNotReady);
  ScriptTyping("fread.txt\r");
  CopyPrint(CopyPrintMode::Copy);
  EXPECT_EQ(Row(25), "Cannot read DOC (device not ready)");
  DispatchCommand(KeyDown);  // the viewer goes on
  EXPECT_EQ(State.TopLine, 2);
  // A printer redirected to /dev/full is reported under the port's name.
  setenv("VIRD_LPT1", "/dev/full", 1);
  ScriptTyping("f");
  CopyPrint(CopyPrintMode::Print);
  EXPECT_EQ(Row(25), "Cannot write to LPT1: (disk full)");
  unsetenv("VIRD_LPT1");
  Settings.Port = "LPT3:";
  ScriptTyping("s");
  CopyPrint(CopyPrintMode::Print);
  EXPECT_EQ(Row(25), "Cannot write to LPT3: (device not ready)");
  PageEject();
  EXPECT_EQ(Row(25), "Cannot write to LPT3: (device not ready)");
  // From the keys, as after Alt-P, the status row comes back after the message.
  for (int key : {KeyAltP, KeyCtrlF, KeyCtrlP}) {
    if (key == KeyAltP) ScriptTyping("s");
    int beeps = BeepCount();
    DispatchCommand(key);
    EXPECT_EQ(BeepCount(), beeps + 1) << key;
    EXPECT_NE(Row(25).find("Line "), std::string::npos) << key << ": " << Row(25);
  }
}

TEST_F(CopyPrintTest, AFailedCopyLeavesEveryFileAsItWas) {
  Open(NumberedLines(500));
  tree.AddFile("old.txt", "old lines\r\n");
  const std::set<std::string> files = FilesIn(tree.Path());
  // Each case runs under a size limit of 1000 bytes, which 500 numbered lines exceed. The limit is
  // scoped so it is lifted before the checks. After each failure the set of files and the bytes of
  // old.txt must be exactly as before.
  struct Case {
    std::string keys;  // after the F at the first question
    const char* what;
  } cases[] = {
      {"new.txt\r", "a new file is not left half written"},
      {"old.txt\ro", "an old file is not lost to a copy over it"},
      {"old.txt\ra", "an appended file gets its old length back"},
  };
  for (const auto& c : cases) {
    ScriptTyping("f" + c.keys);
    {
      FileSizeLimit full(1000);
      CopyPrint(CopyPrintMode::Copy);
    }
    EXPECT_NE(Row(25).find("(disk full)"), std::string::npos) << c.what << ": " << Row(25);
    EXPECT_EQ(FilesIn(tree.Path()), files) << c.what;
    EXPECT_EQ(tree.ReadHost("old.txt"), "old lines\r\n") << c.what;
  }
  Settings.Port = "PRINTED.TXT";  // a port that is a file: appended to, made when missing
  ScriptTyping("f");
  {
    FileSizeLimit full(1000);
    CopyPrint(CopyPrintMode::Print);
  }
  EXPECT_EQ(FilesIn(tree.Path()), files) << "a printout that fails is not left";
  // Without the limit, the overwrite of old.txt writes all 500 lines.
  ScriptTyping("fold.txt\ro");
  CopyPrint(CopyPrintMode::Copy);
  EXPECT_EQ(tree.ReadHost("old.txt"), NumberedLines(500)) << "without the limit the copy goes through";
}

// The screen is the lines in view: fewer on a terminal with fewer rows.
TEST_F(CopyPrintTest, PrintingTheScreenTakesTheLinesInView) {
  Open(NumberedLines(100));
  State.TopLine = 10;
  struct Case {
    int rows, columns, last;
  } cases[] = {{25, 80, 32}, {20, 60, 27}, {24, 80, 31}};
  for (const auto& c : cases) {
    ResizeTerminal(c.rows, c.columns);
    size_t before = Printed().size();
    ScriptTyping("s");
    CopyPrint(CopyPrintMode::Print);
    std::string lines = NumberedLines(c.last).substr(NumberedLines(9).size());
    EXPECT_EQ(Printed().substr(before), lines + "\x0c") << c.columns << "x" << c.rows;
  }
  // A screen that reaches past a short document is still a partial page.
  Open("a\r\nb\r\n");
  Settings.AfterP = "<P>";
  Settings.AfterF = "<F>";
  ResizeTerminal(20, 60);
  size_t before = Printed().size();
  ScriptTyping("s");
  CopyPrint(CopyPrintMode::Print);
  // Only a and b exist, yet the screen is still a part, so AfterP follows the lines.
  EXPECT_EQ(Printed().substr(before), "a\r\nb\r\n<P>");
}

TEST_F(ViewerTest, MarkingMovesOneEnd) {
  Open(NumberedLines(100));
  struct Case {
    int top, bottom;  // marks before; 0 0 for none
    int topLine;
    bool markTop;
    int newTop, newBottom;
  } cases[] = {
      {0, 0, 10, true, 10, 10},   {0, 0, 10, false, 32, 32},  {10, 20, 30, true, 20, 30},
      {10, 20, 1, true, 1, 20},   {10, 20, 40, false, 10, 62}, {30, 40, 1, false, 23, 30},
      {0, 0, 95, false, 100, 100},
  };
  for (auto c : cases) {
    State.MarkTop = c.top;
    State.MarkBottom = c.bottom;
    State.TopLine = c.topLine;
    c.markTop ? MarkTopLine() : MarkBottomLine();
    EXPECT_EQ(State.MarkTop, c.newTop) << c.top << "-" << c.bottom << " at " << c.topLine;
    EXPECT_EQ(State.MarkBottom, c.newBottom) << c.top << "-" << c.bottom << " at " << c.topLine;
  }
  // UnmarkAll clears both ends to zero.
  UnmarkAll();
  EXPECT_EQ(State.MarkTop + State.MarkBottom, 0);
}

TEST_F(CopyPrintTest, PrnIsTheFirstPrinterPort) {
  Open("a\r\n");
  Settings.Port = "PRN:";
  ScriptTyping("f");
  CopyPrint(CopyPrintMode::Print);
  // With no VIRD_PRN set, PRN: writes through VIRD_LPT1. Once VIRD_PRN names a file, the output
  // goes there instead.
  EXPECT_EQ(Printed(), "a\r\n\x0c");  // through VIRD_LPT1
  std::string own = tree.Path() + "/prn.out";
  setenv("VIRD_PRN", own.c_str(), 1);
  ScriptTyping("f");
  CopyPrint(CopyPrintMode::Print);
  unsetenv("VIRD_PRN");
  EXPECT_EQ(tree.ReadHost("prn.out"), "a\r\n\x0c");
}
