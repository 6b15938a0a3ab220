/*
 * Tests the viewer's pattern search from end to end. ShapeOf is checked first for what it derives
 * from a pattern: the literal, the line-start bytes, the back-reference position and the
 * spelled-out size. A fixture then opens a 60-line CR LF document and drives searches through
 * scripted typing and NewSearch, reading results from the shared State. Each search needs
 * State.PatternPrompt set before typing, since it decides whether the answer is read as a pattern
 * or as text. Later cases cover code page 437 text, line ends, errors, Esc, highlighting, prompt
 * history and Ctrl+R.
 */
#include "KeyLoop.h"
#include "ShowPage.h"
#include "commands.h"
#include "pattern_shape.h"
#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "prompt_history.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

// The literal is a run of bytes that every match must contain, so lines without it can be passed
// over; an empty literal means no narrowing. For example, "a{2,3}bcd" yields "abcd", since at
// least one a must stand right before bcd.
TEST(PatternShape, TheLiteralEveryMatchHolds) {
  struct Case {
    std::string pattern, literal;
  } cases[] = {
      {"Free.*Foundation", "Foundation"},
      {"abc", "abc"},
      {"^[0-9]+ [a-z]+$", " "},
      {"^[0-9]+[a-z]+$", ""},
      {"cat|dog", ""},              // either branch may match
      {"(cat|dog)food", "food"},
      {"colou?r", "colo"},          // an optional part ends the run
      {"(ab)?cd", "cd"},
      {"x(abcd)*y", "x"},
      {"x(abc)y", "abc"},
      {"ab+c", "ab"},               // the last b goes on with c: "bc" as long
      {"é+xy", "éxy"},              // a character is all its bytes
      {"a\\.b\\*", "a.b*"},
      {"[Ff]ree", "ree"},
      {"[]x]yz", "yz"},
      {"[[:alpha:]]+ing", "ing"},
      {"\\bword\\b", "word"},
      {"a{2,3}bcd", "abcd"},
      {"ab)c", "ab)c"},             // a lone ')' is a character
      {"(ab", ""},                  // no pattern: nothing to narrow with
      {"a{2", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.pattern).literal, c.literal) << c.pattern;
}

// Lines that cannot start a match are passed over without the matcher.
TEST(PatternShape, TheBytesAMatchingLineStartsWith) {
  // lineStarts lists the bytes a line must begin with for an anchored pattern; an empty string
  // means any line may start a match. "^[a-c-]z" expands the range a-c and keeps the trailing '-'
  // as a character, giving "abc-".
  struct Case {
    std::string pattern, starts;
  } cases[] = {
      {"^[0-9]+ [a-z]+$", "0123456789"},
      {"^x?y", ""},          // optional: any
      {"^[^0-9]", ""},       // negated: any
      {"^[[:digit:]]", ""},  // a class: not followed
      {"^[a-c-]z", "abc-"},
      {"^ab|c", ""},         // the ^ holds for one branch only
      {"^(ab)", ""},
      {"^éa", ""},             // its PC line starts with another byte
      {"a^b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.pattern).lineStarts, c.starts) << c.pattern;
}

// backReference is the byte offset where the first back-reference begins: in "(a)b\\1" the
// backslash stands at index 4, and it is npos when there is none. size multiplies nested repeat
// counts, so 100 times 100 gives 10000.
TEST(PatternShape, FindsBackReferencesAndSpelledOutSize) {
  EXPECT_EQ(ShapeOf("(a)b\\1").backReference, 4u);
  EXPECT_EQ(ShapeOf("a\\.b").backReference, std::string::npos);
  EXPECT_EQ(ShapeOf("(a{100}){100}").size, 10000u);
  EXPECT_GT(ShapeOf("((a{1000}){1000}){1000}").size, 100000u);
}

// CR LF lines: a pattern's ^ and $ meet each line's own start and end.
std::string Document() {
  std::string doc;
  for (int i = 1; i <= 60; ++i) {
    std::string line = "line " + std::to_string(i);
    if (i == 5) line = "Free Software Foundation";
    if (i == 8) line = "123 xyz";
    if (i == 9) line = "free software foundation";
    if (i == 12) line = "Ünïcode straße 42";
    if (i == 15) line = "abbbc and ac and abc";
    if (i == 40) line = "456 xyz";
    doc += line + "\r\n";
  }
  return doc;
}

// Each test starts on Document() with the prompt reading answers as patterns.
class PatternSearchTest : public ViewerTest {
 protected:
  void SetUp() override {
    Open(Document());
    State.PatternPrompt = true;
  }
  // The answer and Enter are scripted before NewSearch reads the prompt. '/' asks for exact case;
  // '?' searches backward ignoring case; any other key searches forward ignoring case.
  static void Search(char key, const std::string& typed) {
    ScriptTyping(typed + "\r");
    NewSearch(key == '/', key == '?');
  }
  // Cells of a row from column `from` on, as the fixture spells attributes.
  static std::string AttrsAt(int row, int from, int count) {
    return Attrs(row).substr(size_t(2 * (from - 1)), size_t(2 * count));
  }
};

TEST_F(PatternSearchTest, FindsLinesThatMatch) {
  struct Case {
    char key;
    std::string pattern;
    int line, column;
  } cases[] = {
      {'/', "Free.*Foundation", 5, 1},
      {'\\', "free.*FOUNDATION", 5, 1},   // ignoring case
      {'/', "free.*foundation", 9, 1},
      {'/', "^[0-9]+ [a-z]+$", 8, 1},
      {'/', "[a-z]+$", 5, 16},
      {'f', "ÜNÏ", 12, 1},                // letters beyond ASCII fold too
      {'/', "straße [0-9]", 12, 9},
      {'/', "ab{2,}c", 15, 1},
      {'/', "a(b|x)c", 15, 18},
      {'/', "^line 4[0-9]$", 41, 1},
  };
  for (const auto& c : cases) {
    Search(c.key, c.pattern);
    EXPECT_TRUE(State.SearchHit) << c.pattern;
    EXPECT_EQ(State.FoundLine, c.line) << c.pattern;
    EXPECT_EQ(State.FoundColumn, c.column) << c.pattern;
    EXPECT_EQ(State.SearchText, c.pattern) << "a pattern is kept as typed";
  }
}

// A new backward search starts from the page shown, not from the last hit. With the page at 30 to
// 52, "^line [0-9]+$" finds 52 itself, and "^[0-9]+ " then finds 40 rather than 8.
TEST_F(PatternSearchTest, AgainForwardAndBackwardAndFromThePage) {
  Search('/', "^[0-9]+ ");
  EXPECT_EQ(State.FoundLine, 8);
  SearchAgainForward();
  EXPECT_EQ(State.FoundLine, 40);
  SearchAgainBackward();
  EXPECT_EQ(State.FoundLine, 8);
  State.TopLine = 30;  // the page shows lines 30 to 52
  Search('?', "^line [0-9]+$");
  EXPECT_EQ(State.FoundLine, 52);
  Search('?', "^[0-9]+ ");
  EXPECT_EQ(State.FoundLine, 40);
}

// Patterns typed in UTF-8 are matched against the code page 437 characters the bytes stand for,
// with 0x82 as é. Each character is one column, so "f. au" starts at column 3 of "café au lait".
TEST_F(ViewerTest, PatternsMatchCodePage437LinesAsTheirCharacters) {
  Open("one\r\ncaf\x82 au lait\r\nna\x8Fve\r\n\x82te\r\n");
  State.PatternPrompt = true;
  struct Case {
    bool exact;
    std::string pattern;
    int line, column;
  } cases[] = {
      {true, "café", 2, 1},
      {false, "CAFÉ AU", 2, 1},
      {true, "f. au", 2, 3},     // one character, one byte
      {true, "aÅ", 3, 2},
      {true, "^na.ve$", 3, 1},
      {true, "^éte", 4, 1},
  };
  for (const auto& c : cases) {
    ScriptTyping(c.pattern + "\r");
    NewSearch(c.exact);
    EXPECT_EQ(State.FoundLine, c.line) << c.pattern;
    EXPECT_EQ(State.FoundColumn, c.column) << c.pattern;
  }
}

// Patterns with nothing to narrow by are matched over many lines at once:
// a match still never takes in a line end.
TEST_F(ViewerTest, APatternNeverMatchesAcrossALineEnd) {
  Open("alpha\nbeta\ngamma 12\n");
  State.PatternPrompt = true;
  struct Case {
    std::string pattern;
    int line, column;  // line 0: not found
  } cases[] = {
      {"[h][a][^[:alpha:]][b][e]", 0, 0},
      {"[h][a].[b][e]", 0, 0},
      {"[a]$", 1, 5},
      {"[b][e][t][a]$", 2, 1},
      {"[a] [0-9]+$", 3, 5},
  };
  for (const auto& c : cases) {
    // FoundLine is cleared so a miss cannot pass on the previous case's line.
    State.FoundLine = 0;
    ScriptTyping(c.pattern + "\r");
    NewSearch(true);
    EXPECT_EQ(State.SearchHit ? State.FoundLine : 0, c.line) << c.pattern;
    if (c.line) {
      EXPECT_EQ(State.FoundColumn, c.column) << c.pattern;
    }
  }
}

// A good search sets the state first. Each bad pattern must beep once, print its error on row 25
// and leave SearchText and FoundLine as that search left them. Back-references are refused here
// even though ShapeOf locates them.
TEST_F(PatternSearchTest, AnInvalidPatternIsToldAndChangesNothing) {
  Search('/', "ab+c");
  const int found = State.FoundLine;
  struct Case {
    std::string pattern, message;
  } cases[] = {
      {"(ab", "Pattern error: Unmatched ( or \\( at \"(ab\""},
      {"x[a-", "Pattern error: Unmatched [, [^, [:, [., or [= at \"[a-\""},
      {"a{2", "Pattern error: Unmatched \\{ at \"{2\""},
      {"(a)\\1", "Pattern error: back-references are not searched for, at \"\\1\""},
      {"((a{1000}){1000}){1000}", "Pattern error: its repeats make it too large"},
  };
  for (const auto& c : cases) {
    const int beeps = BeepCount();
    Search('/', c.pattern);
    EXPECT_EQ(BeepCount(), beeps + 1) << c.pattern;
    EXPECT_EQ(Row(25).substr(0, c.message.size()), c.message) << c.pattern;
    EXPECT_EQ(State.SearchText, "ab+c");
    EXPECT_EQ(State.FoundLine, found);
    // Clearing the notice lets each case read only its own message on row 25.
    State.StatusNotice.clear();
  }
}

TEST_F(ViewerTest, EscAbandonsASlowPattern) {
  std::string doc;
  for (int i = 0; i < 20000; ++i) doc += "some words that never end in a number\r\n";
  Open(doc + "7\r\n");
  State.PatternPrompt = true;
  ScriptTyping("^([a-z]+ )*[0-9]$\r");
  NewSearch(true);
  ASSERT_TRUE(State.SearchHit) << "found when no Esc comes";
  State.SearchHit = false;
  State.FoundLine = State.TopLine = 1;
  ScriptKey(KeyPairOf(KeyEsc));
  HoldInputForPolls(3);
  const int beeps = BeepCount();
  const int64_t start = PollCount();
  SearchAgainForward();
  EXPECT_EQ(PollCount() - start, 3) << "stopped at the look that met Esc";
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_FALSE(State.SearchHit);
  EXPECT_EQ(State.TopLine, 1);
}


// text, find and other hold the fixture's attribute spellings for plain text, the current hit and
// the other hits on the page. A text search for "AB" marks two cells per hit, while the pattern
// "ab+c" covers all of "abbbc".
TEST_F(PatternSearchTest, EveryHitOnThePageIsHighlighted) {
  const std::string text = "0F", find = "3E", other = "0E";
  struct Case {
    bool pattern;
    char key;
    std::string typed;
  } cases[] = {{false, '\\', "AB"}, {true, '/', "ab+c"}};
  for (const auto& c : cases) {
    State.PatternPrompt = c.pattern;
    Search(c.key, c.typed);
    ShowPage(State.TopLine);
    ASSERT_EQ(State.FoundLine, 15) << c.typed;
    // The first document line shown sits on screen row 2, so line L is on row L - TopLine + 2.
    const int row = 15 - State.TopLine + 2;
    // "abbbc and ac and abc": the first hit is the current one.
    const std::string hits = c.pattern ? find + find + find + find + find + text : find + find + text;
    EXPECT_EQ(AttrsAt(row, 1, c.pattern ? 6 : 3), hits) << c.typed;
    EXPECT_EQ(AttrsAt(row, 18, c.pattern ? 4 : 3), c.pattern ? other + other + other + text : other + other + text)
        << c.typed;
  }
  State.SearchText.clear();  // no search: nothing is highlighted
  ShowPage(State.TopLine);
  EXPECT_EQ(AttrsAt(15 - State.TopLine + 2, 1, 3), text + text + text);
}

// With no more script after the search, KeyLoop throws ScriptExhausted once the page is redrawn,
// and the not-found notice must still be on row 25. The next key, 'j', clears it, and Esc leaves
// the loop without the script running out.
TEST_F(PatternSearchTest, NotFoundStaysOnTheStatusRowUntilTheNextKey) {
  State.PatternPrompt = false;
  const std::string status = Row(25);
  ScriptTyping("/nowhere\r");
  EXPECT_THROW(KeyLoop(), ScriptExhausted);
  EXPECT_EQ(Row(25).substr(0, 26), "String \"nowhere\" not found") << "after the page was drawn again";
  ScriptTyping("j\x1b");
  KeyLoop();
  EXPECT_EQ(Row(25).find("not found"), std::string::npos);
}

TEST_F(PatternSearchTest, UpAndDownBringBackEarlierAnswers) {
  // Both histories are cleared so that only this test's answers count.
  PromptHistory(PromptKind::Search).clear();
  PromptHistory(PromptKind::GoTo).clear();
  Search('/', "123");
  Search('/', "xyz");
  ScriptTyping("\x1b[A\x1b[A\r");  // two back: the first answer
  NewSearch(true);
  EXPECT_EQ(State.SearchText, "123");
  EXPECT_EQ(State.FoundLine, 8);
  ScriptTyping("li\x1b[A\x1b[Bne 4\r");  // down past the newest: the line being typed
  NewSearch(true);
  EXPECT_EQ(State.SearchText, "line 4");
  // Reusing "123" moves it to the newest end rather than keeping a second copy, so the list runs
  // oldest to newest.
  EXPECT_EQ(PromptHistory(PromptKind::Search), (std::vector<std::string>{"xyz", "123", "line 4"}));
  // The go-to prompt keeps a history of its own: Up there brings back "33", not a search answer.
  ScriptTyping("33\r");
  DispatchCommand('G');
  State.TopLine = 1;
  ScriptTyping("\x1b[A\r");
  DispatchCommand('G');
  EXPECT_EQ(State.TopLine, 33);
}

// "\x12" is Ctrl+R. Each press flips the prompt between text and pattern, so two presses return to
// the starting mode, and PatternSearch records the mode the answer was read in. SearchHit is reset
// so that a line of 0 shows a miss.
TEST_F(PatternSearchTest, CtrlRTurnsThePromptBetweenTextAndPattern) {
  struct Case {
    bool startAsPattern;
    std::string typed;
    bool pattern;
    int line;
  } cases[] = {
      {true, "ab+c", true, 15},
      {true, "\x12" "ab+c", false, 0},          // as text: not found
      {false, "\x12" "ab+c", true, 15},
      {false, "\x12\x12" "456", false, 40},
  };
  for (const auto& c : cases) {
    State.PatternPrompt = c.startAsPattern;
    State.SearchHit = false;
    Search('/', c.typed);
    EXPECT_EQ(State.PatternSearch, c.pattern) << c.typed;
    EXPECT_EQ(State.SearchHit ? State.FoundLine : 0, c.line) << c.typed;
  }
}

TEST_F(ViewerTest, RegexOptionStartsSearchesAsPatterns) {
  // The option string "/REGEX" starts the prompt as a pattern prompt, and a plain Open returns to
  // text.
  Open(Document(), {"/DATE=NONE"}, 25, true, "/-I /REGEX");
  EXPECT_TRUE(State.PatternPrompt);
  Open(Document());
  EXPECT_FALSE(State.PatternPrompt);
}

}  // namespace
