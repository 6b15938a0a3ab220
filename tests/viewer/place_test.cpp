#include <string>

#include <vector>

#include "KeyLoop.h"
#include "ShowPage.h"
#include "line_index.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "startup.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

// NumberedLines(100) holds 892 bytes; its line 23 ends after byte 198.
const std::string Hundred = NumberedLines(100);

// The status row each time the screen goes out.
std::vector<std::string> StatusRowsShown;
PlatformBackend Watched;
void (*MemoryPresent)() = nullptr;

void NoteStatusRow() {
  MemoryPresent();
  StatusRowsShown.push_back(ScreenText(25));
}

void WatchStatusRow() {
  Watched = Backend();
  MemoryPresent = Watched.present;
  Watched.present = NoteStatusRow;
  UseBackend(&Watched);
  StatusRowsShown.clear();
}

void Titled(const std::string& title) {
  State.DocTitle = title;
  State.DocDate = "";
}

}  // namespace

// The pagers' keys move as the design's keys they stand for, and half a
// page of what the terminal shows; at the ends they stop as PgDn and PgUp.
TEST_F(ViewerTest, PagerKeysMoveAndStopAtTheEnds) {
  Open(Hundred);
  struct Case {
    int rows, from, code, top;
  } cases[] = {
      {25, 50, '<', 1},       {25, 1, '<', 1},        {25, 1, '>', 80},       {25, 80, '>', 80},
      {25, 1, 'd', 12},       {25, 89, 'd', 100},     {25, 90, 'd', 90},      {25, 100, KeyCtrlD, 100},
      {25, 1, KeyCtrlD, 12},  {25, 50, 'u', 39},      {25, 12, 'u', 1},       {25, 11, KeyCtrlU, 1},
      {25, 1, 'u', 1},        {25, 50, KeyCtrlU, 39}, {25, 50, KeyCtrlB, 30}, {25, 20, KeyCtrlB, 1},
      {25, 1, KeyCtrlB, 1},   {12, 50, 'd', 55},      {12, 50, KeyCtrlU, 45}, {12, 96, 'd', 96},
      {4, 50, 'd', 51},       {4, 50, 'u', 49},  // a page of two lines moves at least one
  };
  for (const auto& c : cases) {
    ResizeTerminal(c.rows, 80);
    State.TopLine = c.from;
    int beeps = BeepCount();
    EXPECT_TRUE(DispatchCommand(c.code));
    EXPECT_EQ(State.TopLine, c.top) << c.code << " from " << c.from << " in " << c.rows << " rows";
    EXPECT_EQ(BeepCount(), beeps) << c.code;
  }
}

// The percent is taken at the end of the page's bottom line, against the
// document's bytes; only the last page shows 100%.
TEST_F(ViewerTest, TheStatusRowShowsThePercentThrough) {
  Open(Hundred);
  Titled("Notes");
  struct Case {
    int top;
    std::string percent;
  } cases[] = {{1, " 22% "}, {50, " 71% "}, {77, " 98% "}, {78, "100% "}};
  for (const auto& c : cases) {
    ShowPage(c.top);
    EXPECT_EQ(Row(25), "==Notes" + std::string(35, ' ') + c.percent + "Line " +
                           std::string(5 - std::to_string(c.top).size(), ' ') + std::to_string(c.top) +
                           ":  100 Col    1:   8===")
        << c.top;
  }
}

// "=" reports the place on the status row until the next key, also one
// that moves nothing; the title gives way first, then the words.
TEST_F(ViewerTest, EqualsReportsThePlaceUntilTheNextKey) {
  Open(Hundred);
  Titled("Notes");
  ShowPage(1);
  int beeps = BeepCount();
  DispatchCommand('=');
  EXPECT_EQ(Row(25), "Notes: 892 bytes, 100 lines, showing 1-23, 22%");
  EXPECT_EQ(BeepCount(), beeps);
  DispatchCommand(KeyUp);  // at the first line: no move, no redraw
  EXPECT_EQ(Row(25), "==Notes" + std::string(35, ' ') + " 22% Line     1:  100 Col    1:   8===");
  DispatchCommand('>');
  DispatchCommand('=');
  EXPECT_EQ(Row(25), "Notes: 892 bytes, 100 lines, showing 80-100, 100%");
  ResizeTerminal(25, 40);
  DispatchCommand('<');
  DispatchCommand('=');
  EXPECT_EQ(Row(25), "892 bytes, 100 lines, showing 1-23, 22%");
  DispatchCommand('>');
  DispatchCommand('=');
  EXPECT_EQ(Row(25), "892 bytes, 100 lines, 80-100, 100%");
}

// Past the builder's index the percent is known before the lines are
// counted, and "=" says the count is not done.
TEST_F(ViewerTest, ThePlaceIsKnownWhileLinesAreCounted) {
  const std::string text = NumberedLines(20000);
  const int64_t indexed = int64_t(NumberedLines(16000).size()), size = int64_t(text.size());
  Open(text);
  Titled("Notes");
  ASSERT_FALSE(AllLinesFound());
  State.TopLine = 15978;
  ShowPage(15978);
  const std::string percent = std::to_string(100 * indexed / size) + "%";
  EXPECT_NE(Row(25).find(" " + percent + " Line 15978:16000"), std::string::npos) << Row(25);
  DispatchCommand('=');
  EXPECT_EQ(Row(25), "Notes: " + std::to_string(size) + " bytes, 16000+ lines (still counting), showing 15978-16000, " +
                         percent);
}

// While the lines are counted the report stays and follows the count; the
// status row comes back with the next key.
TEST_F(ViewerTest, TheReportFollowsTheCountUntilTheNextKey) {
  Open(NumberedLines(20000));
  Titled("Notes");
  WatchStatusRow();
  ScriptTyping("=");
  ScriptPause(5000);
  ScriptKey(KeyPairOf(KeyEsc));
  ViewDocument();
  ASSERT_TRUE(AllLinesFound());
  size_t first = 0;
  while (first < StatusRowsShown.size() && StatusRowsShown[first].rfind("Notes: ", 0) != 0) ++first;
  ASSERT_LT(first, StatusRowsShown.size());
  EXPECT_NE(StatusRowsShown[first].find("16000+ lines (still counting)"), std::string::npos);
  const std::string& last = StatusRowsShown.back();
  EXPECT_EQ(last.rfind("Notes: ", 0), 0u) << "the report stayed until Esc";
  EXPECT_NE(last.find(" 20000 lines, showing 1-23, 0%"), std::string::npos) << last;
}
