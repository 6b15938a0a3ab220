// A built document opens again where its reader left it, in tmux: the
// place is kept in the state directory of the test's own tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

std::string Numbered(int count, const std::string& tail) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + tail + "\r\n";
  return text;
}

// Wider than the page, so that it moves sideways.
const std::string Tail = " of the document " + std::string(100, '.');

// Each test builds doc.exe in a scratch tree, then starts it in tmux with HOME and the state
// directory pointing into that tree, so a stored place is read back from files the test can
// inspect and spoil.
class ReadingPlaceE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    Build(Numbered(500, Tail));
  }
  void Build(const std::string& text) {
    tree.AddFile("doc.txt", text);
    // /OVERWRITE lets the rebuild later in a test replace doc.exe without stopping at the
    // overwrite question.
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/OVERWRITE"}).exitCode, 0);
  }
  // The document on its first page, its state in the tree unless
  // `environment` says otherwise.
  void View(const std::string& words = "", const std::string& environment = "") {
    // VIRD and COMSPEC are removed so the caller's settings do not reach the viewer; `environment`
    // comes after HOME and XDG_STATE_HOME, so it can override them, as the empty XDG_STATE_HOME
    // does below.
    tmux.Start("env -u VIRD -u COMSPEC HOME=" + tree.Path() + "/home XDG_STATE_HOME=" + tree.Path() + "/state " +
               environment + " " + tree.Path() + "/doc.exe /-I " + words);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("== [F1=Help]") && tmux.Shows("Line "); })) << tmux.Capture();
  }
  // Keys, then Esc; returns once the program has ended.
  void Leave(const std::string& keys = "") {
    if (!keys.empty()) tmux.Keys(keys);
    tmux.Keys("Escape");
    // Unlike the other tests, the command has no trailing sleep, so the pane has no pid once the
    // viewer ends; after that, its place has been written.
    ASSERT_TRUE(WaitFor([&] { return tmux.Display("#{pid}").empty(); }));
  }
  // Whether the first document row starts with `text`, once it is drawn.
  bool OnTop(const std::string& text) {
    return WaitFor([&] {
      auto rows = Rows(tmux.Capture());
      // Row 0 is the top bar, so row 1 is the first document row; rfind at position 0 is a prefix
      // test.
      return rows.size() > 1 && rows[1].rfind(text, 0) == 0;
    });
  }
  TempTree tree;
  Tmux tmux;
};

}  // namespace

TEST_F(ReadingPlaceE2E, ADocumentOpensAgainWhereItWasLeft) {
  View();
  // Each PageDown moves the top by 20 (1, 21, 41), Down makes it 42, and two Rights start the row
  // at column 3: "ne 42 of the document".
  tmux.Keys("PageDown PageDown Down Right Right");
  EXPECT_TRUE(OnTop("ne 42 of the document")) << tmux.Capture();
  Leave();
  EXPECT_NE(tree.ReadHost("state/vird/places").find(" top=42 left=3 "), std::string::npos);
  View();
  EXPECT_TRUE(OnTop("ne 42 of the document")) << tmux.Capture();
  Leave("Home");
  View();
  EXPECT_TRUE(OnTop("ne 1 of the document")) << tmux.Capture();
  Leave();
}

TEST_F(ReadingPlaceE2E, AStartGivenOtherTextOrNoRememberingOpensAsBefore) {
  View();
  // The stored place is now top 21, the line each case compares against.
  Leave("PageDown");
  struct Case {
    const char* name;
    std::string words, environment;
    std::string top, next;  // the first line shown, and by the next plain run
  } cases[] = {
      {"/-REMEMBER", "/-REMEMBER", "", "Line 1 of", "Line 21 of"},
      {"/-REMEMBER in the VIRD variable", "", "VIRD=/-REMEMBER", "Line 1 of", "Line 21 of"},
      {"secure mode", "", "VIRD_SECURE=1", "Line 1 of", "Line 21 of"},
      {"/REMEMBER after /-REMEMBER", "/-REMEMBER /REMEMBER", "", "Line 21 of", "Line 21 of"},
      {"a start line on the command line", "/300", "", "Line 300 of", "Line 300 of"},
  };
  // The plain run after each case stores the place it opened at, so it carries into the next case
  // unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View(c.words, c.environment);
    EXPECT_TRUE(OnTop(c.top + " the document")) << tmux.Capture();
    Leave();
    View();
    EXPECT_TRUE(OnTop(c.next + " the document")) << tmux.Capture();
    Leave();
  }
  Build(Numbered(500, " of the text " + std::string(100, '.')));  // rebuilt with other text
  View();
  EXPECT_TRUE(OnTop("Line 1 of the text")) << tmux.Capture();
  Leave();
}

TEST_F(ReadingPlaceE2E, ADamagedOrUnwritableStateFileLeavesTheViewerAsItWas) {
  struct Case {
    const char* name;
    void (*spoil)(TempTree&);
    bool replaced;  // by a good file on leaving
  } cases[] = {
      {"a damaged file", [](TempTree& t) { t.AddFile("state/vird/places", "VIRD places 1\nplace %%%\n\xff\xfe\n"); }, true},
      {"a file cut short", [](TempTree& t) { t.AddFile("state/vird/places", "VIRD pla"); }, true},
      {"a directory where the file goes", [](TempTree& t) { t.AddDirectory("state/vird/places/x"); }, false},
      {"a file where the directory goes", [](TempTree& t) { t.AddFile("state/vird", "not a directory"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own spoiled state, not the file the previous case left.
    std::filesystem::remove_all(tree.Path() + "/state");
    c.spoil(tree);
    View();
    EXPECT_TRUE(OnTop("Line 1 of the document")) << tmux.Capture();
    Leave("PageDown");
    if (c.replaced) {
      EXPECT_NE(ReadFile(tree.Path() + "/state/vird/places").find(" top=21 "), std::string::npos);
    }
  }
}

TEST_F(ReadingPlaceE2E, WithoutXdgStateHomeThePlaceIsKeptInTheHomeBeforeTheShellToo) {
  View("", "XDG_STATE_HOME= SHELL=/bin/sh");
  // M-j starts a shell; the place must already be written while that shell runs.
  tmux.Keys("PageDown M-j");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Type EXIT to return"); })) << tmux.Capture();
  const std::string places = tree.Path() + "/home/.local/state/vird/places";
  ASSERT_TRUE(WaitFor([&] { return ReadFile(places).find(" top=21 ") != std::string::npos; }));
  struct stat st {};
  ASSERT_EQ(stat((tree.Path() + "/home/.local/state/vird").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  tmux.Keys("exit Enter");
  ASSERT_TRUE(WaitFor([&] { return tmux.Shows("== [F1=Help]"); }));
  Leave();
  // With XDG_STATE_HOME empty, nothing is made under the tree's state directory.
  EXPECT_FALSE(tree.HostExists("state"));
}
