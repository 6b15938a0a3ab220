#include "ShowPage.h"
#include "commands.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "platform/video.h"
#include "search.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

// 120 numbered lines with search targets at known places.
std::string Fixture() {
  std::string doc;
  for (int i = 1; i <= 120; ++i) {
    std::string line = "line " + std::to_string(i);
    if (i == 6) line += " the aBc here";
    if (i == 7) line += " abc and abc twice";
    if (i == 9) line += " ABC upper";
    if (i == 20) line += " caf\x82 and \x90t\x82";  // café and Été in code page 437
    if (i == 30) line += " a, b c";
    if (i == 40) line = std::string(74, '.') + "tenletters";
    if (i == 100) line += " only QQQ here";
    doc += line + "\r\n";
  }
  return doc;
}

std::string OnScreen(const std::string& bytes) {
  std::string text;
  for (char c : bytes) text += Cp437Utf8(static_cast<unsigned char>(c));
  return text;
}

struct Outcome {
  int top, found, column, left;
};

class SearchTest : public ViewerTest {
 protected:
  void SetUp() override { Open(Fixture()); }
  Outcome Now() const { return {State.TopLine, State.FoundLine, State.FoundColumn, State.LeftColumn}; }
  void Search(char key, const std::string& typed) {
    ScriptTyping(typed + "\r");
    NewSearch(key == '/');
  }
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.top == b.top && a.found == b.found && a.column == b.column && a.left == b.left;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{top " << o.top << ", line " << o.found << ", col " << o.column << ", left " << o.left << "}";
}

}  // namespace

TEST_F(SearchTest, NewSearchesFoldCaseUnlessTypedWithSlash) {
  struct Case {
    char key;
    std::string typed;
    Outcome expected;
    std::string stored;
  } cases[] = {
      {'\\', "abc", {3, 6, 12, 1}, "ABC"},
      {'/', "abc", {4, 7, 8, 1}, "abc"},
      {'f', "\xc3\xa9t\xc3\xa9", {17, 20, 18, 1}, "\x90T\x90"},  // typed été; é folds to É
      {'/', "\xc3\xa9t\xc3\xa9", {1, 1, 0, 1}, "\x82t\x82"},
      {'F', "a, b c", {27, 30, 9, 1}, "A, B C"},
      {'\\', "qqq", {97, 100, 15, 1}, "QQQ"},
      {'\\', "tenletters", {37, 40, 75, 5}, "TENLETTERS"},
      {'\\', "line 2", {1, 2, 1, 1}, "LINE 2"},
  };
  for (const auto& c : cases) {
    State.TopLine = 1;
    State.LeftColumn = 20;
    State.FoundLine = 50;
    State.FoundColumn = 0;
    Search(c.key, c.typed);
    Outcome got = Now();
    if (c.expected.column == 0) {
      EXPECT_EQ(got.found, 1) << c.typed;  // a failed new search starts over
      EXPECT_EQ(Row(2), "String \"" + OnScreen(c.stored) + "\" not found");
    } else {
      EXPECT_EQ(got, c.expected) << c.typed;
    }
    EXPECT_EQ(State.SearchText, c.stored);
  }
}

TEST_F(SearchTest, AgainForwardAndBackward) {
  Search('\\', "abc");
  EXPECT_EQ(State.FoundLine, 6);
  SearchAgainForward();
  EXPECT_EQ(State.FoundLine, 7);  // two hits on line 7: the next F3 skips the second
  SearchAgainForward();
  EXPECT_EQ(State.FoundLine, 9);
  int beeps = BeepCount();
  Outcome before = Now();
  SearchAgainForward();  // no more below
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Now(), before);
  SearchAgainBackward();
  EXPECT_EQ(State.FoundLine, 7);
  SearchAgainBackward();
  EXPECT_EQ(State.FoundLine, 6);
  beeps = BeepCount();
  SearchAgainBackward();
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(State.FoundLine, 6);
}

TEST_F(SearchTest, AgainBeforeAnySearchOnlyBeeps) {
  int beeps = BeepCount();
  SearchAgainForward();
  SearchAgainBackward();
  EXPECT_EQ(BeepCount(), beeps + 2);
  EXPECT_EQ(Row(2), "");
  Search('\\', "line 1");
  EXPECT_EQ(State.FoundLine, 1);
  SearchAgainBackward();  // nothing lies before line 1
  EXPECT_EQ(Row(2), "String \"LINE 1\" not found");
  EXPECT_EQ(CellChar(25, 80), 17);  // the backward mark
}

TEST_F(SearchTest, AnEmptyAnswerChangesNothing) {
  Search('\\', "abc");
  Outcome before = Now();
  Search('\\', "");
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(State.SearchText, "ABC");
}

TEST_F(SearchTest, EscStopsALongSearchWithABeep) {
  Open(std::string(200000, 'x') + "\r\nneedle\r\n");
  ScriptKey(KeyPairOf(KeyEsc));
  int beeps = BeepCount();
  State.SearchText = "NEEDLE";
  FindText("NEEDLE", 1);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(State.FoundLine, 1);
  EXPECT_EQ(Row(2), "");  // no message
  FindText("NEEDLE", 1);
  EXPECT_EQ(State.FoundLine, 2);
}

TEST_F(SearchTest, ALineLongerThanAPieceHidesNothing) {
  std::string line(20000, '.');
  line.replace(0, 5, "start");
  line.replace(5998, 6, "across");  // over the first 6000-byte cut
  line.replace(11997, 5, "bound");
  line.replace(19997, 3, "end");
  Open("first\r\n" + line + "\r\nlast\r\n");
  struct Case {
    std::string text;
    int column;
  } cases[] = {{"START", 1}, {"ACROSS", 5999}, {"BOUND", 11998}, {"END", 19998}};
  for (const auto& c : cases) {
    State.ExactCase = false;
    State.FoundLine = 1;
    FindText(c.text, 1);
    EXPECT_EQ(State.FoundLine, 2) << c.text;
    EXPECT_EQ(State.FoundColumn, c.column) << c.text;
    State.FoundLine = 3;  // and backward from the line after it
    FindText(c.text, -int32_t(State.LineEnd[2] - State.TextBase));
    EXPECT_EQ(State.FoundLine, 2) << c.text;
    EXPECT_EQ(State.FoundColumn, c.column) << c.text;
  }
  Open(std::string(14000, 'y') + "zz");  // no line end at all
  State.FoundLine = 1;
  FindText("YZZ", 1);
  EXPECT_EQ(State.FoundColumn, 14000);
}

TEST_F(SearchTest, TheHitIsDrawnInTheFindColours) {
  Search('\\', "qqq");
  ShowPage(State.TopLine);
  EXPECT_EQ(Attrs(5).substr(2 * 13, 10), "0F3E3E3E0F");
}

// The hit lands within what the terminal shows: three lines below the top
// where the page has room for them, its end at the last column seen.
TEST_F(SearchTest, AHitIsPlacedWithinTheRowsAndColumnsSeen) {
  struct Case {
    int rows, columns;
    Outcome expected;
  } cases[] = {
      {25, 80, {37, 40, 75, 5}},  {20, 60, {37, 40, 75, 25}}, {24, 70, {37, 40, 75, 15}},
      {4, 80, {39, 40, 75, 5}},   {3, 40, {40, 40, 75, 45}},
  };
  for (const auto& c : cases) {
    ResizeTerminal(c.rows, c.columns);
    Search('\\', "tenletters");
    EXPECT_EQ(Now(), c.expected) << c.columns << "x" << c.rows;
    EXPECT_EQ(CellChar(25, c.columns), 16) << "the search mark on the last column seen";
  }
}
