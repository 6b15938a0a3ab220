// The reading place in process: kept when the reader leaves, back at the
// next start of the same document.
#include <filesystem>

#include "platform/keys.h"
#include "platform/memory_backend.h"
#include "prompt_history.h"
#include "reading_place.h"
#include "startup.h"
#include "viewer/viewer_fixture.h"
#include "viewer_state.h"

namespace {

const std::string Document = NumberedLines(300, " " + std::string(150, '.') + "|");

void Press(int key, int times = 1) {
  for (int i = 0; i < times; ++i) ScriptKey(KeyPairOf(key));
}

// A search looks for Esc and drops other keys: the next come after it.
void Search(const std::string& typed) {
  ScriptTyping(typed);
  ScriptPause(100);
}

void ForgetAnswers() {
  PromptHistory(PromptKind::Search).clear();
  PromptHistory(PromptKind::GoTo).clear();
}

}  // namespace

class ReadingPlace : public ViewerTest {
 protected:
  // A go-to, an exact search found again, four columns right, then Esc.
  void ReadAndLeave() {
    Open(Document);
    ScriptTyping("G200\r");
    Search("/ine 13\r");
    Press(KeyF3);
    ScriptPause(100);
    Press(KeyRight, 4);
    Press(KeyEsc);
    ASSERT_EQ(ViewDocument(), 0);
    ASSERT_EQ(State.FoundLine, 130);
    // The prompts' answers, kept as on the way to the shell.
    RememberAnswer(PromptKind::GoTo, "200");
    RememberAnswer(PromptKind::Search, "ine 13");
    KeepReadingPlace();
    ForgetAnswers();
  }
  std::string PlacesFile() const { return tree.Path() + "/state/vird/places"; }
};

TEST_F(ReadingPlace, TheNextStartOpensWhereTheReaderLeft) {
  ReadAndLeave();
  EXPECT_EQ(State.TopLine, 127);
  Open(Document);
  Press(KeyF3);  // goes on from the place, not from line 1
  ScriptPause(100);
  Press(KeyDown);
  Press(KeyRight, 2);  // the hit brought the left column back to 1
  Press(KeyEsc);
  ViewDocument();
  EXPECT_EQ(State.FoundLine, 130);
  EXPECT_EQ(State.SearchText, "ine 13");
  EXPECT_TRUE(State.ExactCase);
  EXPECT_EQ(PromptHistory(PromptKind::Search), std::vector<std::string>{"ine 13"});
  EXPECT_EQ(PromptHistory(PromptKind::GoTo), std::vector<std::string>{"200"});
  Open(Document);
  Press(KeyEsc);
  ViewDocument();
  EXPECT_EQ(State.TopLine, 128);
  EXPECT_EQ(State.LeftColumn, 3);
  EXPECT_EQ(Row(2).rfind("ne 128 ....", 0), 0u) << Row(2);
}

TEST_F(ReadingPlace, AGivenStartOrAnotherTextOrNoRememberingOpensAsBefore) {
  struct Case {
    const char* name;
    std::string content, options;
    int top;
    std::string search;
    bool remembering;
  } cases[] = {
      {"the same length, other text", NumberedLines(300, " " + std::string(150, ',') + "|"), "/-I", 1, "", true},
      {"one line more", Document + "Line 301\r\n", "/-I", 1, "", true},
      {"/-REMEMBER", Document, "/-I /-REMEMBER", 1, "", false},
      {"/-REMEMBER, then /REMEMBER", Document, "/-I /-REMEMBER /REMEMBER", 127, "ine 13", true},
      {"secure mode", Document, "/-I /SECURE", 1, "", false},
      {"a start line given", Document, "/-I /5", 5, "ine 13", true},
  };
  ReadAndLeave();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kept = tree.ReadHost("state/vird/places");
    Open(c.content, {"/DATE=NONE"}, 25, true, c.options);
    Press(KeyEsc);
    ViewDocument();
    EXPECT_EQ(State.TopLine, c.top);
    EXPECT_EQ(State.LeftColumn, c.top == 127 ? 5 : 1);
    EXPECT_EQ(State.SearchText, c.search);
    EXPECT_EQ(PromptHistory(PromptKind::GoTo).size(), c.remembering ? 1u : 0u);
    if (!c.remembering) {
      EXPECT_EQ(tree.ReadHost("state/vird/places"), kept);
    }
    ForgetAnswers();
  }
}

TEST_F(ReadingPlace, ADamagedOrUnwritableStateFileNeverStopsTheViewer) {
  ReadAndLeave();
  const std::string kept = tree.ReadHost("state/vird/places");
  tree.AddFile("state/vird/places", std::string(kept.size(), '\xff'));
  Open(Document);
  Press(KeyDown, 2);
  Press(KeyEsc);
  EXPECT_EQ(ViewDocument(), 0);
  EXPECT_EQ(State.TopLine, 3);  // read as empty, then written afresh
  EXPECT_NE(tree.ReadHost("state/vird/places").find(" top=3 "), std::string::npos);
  std::filesystem::remove_all(tree.Path() + "/state");
  tree.AddFile("state/vird", "a file where the directory should be");
  Open(Document);
  Press(KeyDown);
  Press(KeyEsc);
  EXPECT_EQ(ViewDocument(), 0);
  EXPECT_EQ(State.TopLine, 2);
  EXPECT_EQ(tree.ReadHost("state/vird"), "a file where the directory should be");
}
