#include <string>
#include <vector>

#include "KeyLoop.h"
#include "ShowPage.h"
#include "line_index.h"
#include "platform/keys.h"
#include "search.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

std::string Counted(int count, const std::string& eol = "\n") {
  std::string text;
  for (int n = 1; n <= count; ++n) text += std::to_string(n) + eol;
  return text;
}

struct LongCase {
  const char* what;
  std::string text;
  int lines;
  int64_t lastEnd;  // LineEnd(lines), a document position
};

}  // namespace

// Past the builder's 16000 entries the viewer counts as the builder does:
// a line end's first byte ends a line, and one or two bytes after the last
// line end make no line.
TEST_F(ViewerTest, LinesPastTheIndexAreCountedAsTheBuilderCounts) {
  const std::string full = Counted(16000);
  const int64_t n = int64_t(full.size());
  const std::vector<LongCase> cases{
      {"exactly the index", full, 16000, n},
      {"one line more", Counted(16001), 16001, int64_t(Counted(16001).size())},
      {"two bytes after the last end", full + "xy", 16000, n},
      {"three bytes after the last end", full + "xyz", 16001, n + 3 + 1},
      {"CR LF ends", Counted(20000, "\r\n"), 20000, int64_t(Counted(20000, "\r\n").size()) - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    EXPECT_EQ(State.LineCt, 16000);  // the rest is found later
    FindAllLines();
    EXPECT_TRUE(AllLinesFound());
    EXPECT_EQ(State.LineCt, c.lines);
    EXPECT_EQ(LineEnd(c.lines), c.lastEnd);
  }
}

TEST_F(ViewerTest, EndShowsTheLastLineOfALongDocument) {
  Open(NumberedLines(20000));
  ASSERT_TRUE(DispatchCommand(KeyEnd));
  EXPECT_EQ(State.TopLine, 19980);
  EXPECT_EQ(Row(22), "Line 20000");
  EXPECT_EQ(LineOfPosition(LineEnd(19999)), 19999);
}

TEST_F(ViewerTest, LongLineCountsWidenTheStatusAndTheTitleGivesWay) {
  Open("Twenty characters...\r\n" + NumberedLines(123456));
  FindAllLines();
  ShowPage(123438);
  // The test program's own title and date markers.
  EXPECT_EQ(Row(25), "==123456789_123456789_1234567 123456789_1234 Line 123438:123457 Col    1:  20===");
}

TEST_F(ViewerTest, SearchesReachLinesPastTheIndexBothWays) {
  Open(NumberedLines(20000));
  State.ExactCase = true;
  FindText("Line 19999", 1);  // before the lines past the index are found
  EXPECT_EQ(State.FoundLine, 19999);
  EXPECT_EQ(State.TopLine, 19996);
  FindText("Line 16001", -LineEnd(19998));
  EXPECT_EQ(State.FoundLine, 16001);
  FindText("Line 20000", LineEnd(16001));
  EXPECT_EQ(State.FoundLine, 20000);
  FindText("Line 16001", LineEnd(20000));
  EXPECT_EQ(State.FoundLine, 20000);  // nothing after the last line
}
