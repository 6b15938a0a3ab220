// Searching a built document in a real terminal: the text is typed as the
// terminal sends it, UTF-8 included, and the hit shows in the find colours
// over exactly its cells.
#include <gtest/gtest.h>

#include <regex>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class SearchUtf8E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempTree tree;
  Tmux tmux;

  void View(const std::string& content) {
    tree.AddFile("doc.txt", content);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/TITLE=Cities", "/OVERWRITE"}).exitCode,
              0);
    tmux.Start(tree.Path() + "/doc.exe; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
  }
  // A new search with one of the search keys, the text typed as UTF-8.
  // Keys other than Esc are dropped while a search runs, so it returns
  // once the search has ended and the prompt has gone.
  void Search(const std::string& key, const std::string& typed) {
    tmux.Keys(key);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Search for what character string?"); })) << tmux.Capture();
    tmux.SendBytes(typed);
    tmux.Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return !tmux.Shows("Search for what"); })) << tmux.Capture();
  }
  std::string Status() const {
    auto rows = Rows(tmux.Capture());
    return rows.empty() ? "" : rows.back();
  }
  bool TopLineIs(int line) const {
    std::string number = std::to_string(line);
    std::string want = "Line " + std::string(5 - number.size(), ' ') + number + ":";
    return WaitFor([&] { return Status().find(want) != std::string::npos; });
  }
  // The attributes change right before the hit and right after it.
  bool Highlighted(const std::string& hit) const {
    std::regex around("\x1b\\[[0-9;]*m" + hit + "\x1b\\[");
    return WaitFor([&] { return std::regex_search(tmux.Capture(true), around); });
  }
};

// Targets on lines 10, 20, …: a hit puts its line three below the top.
std::string Cities() {
  const char* targets[] = {"in Zürich am See", "nach Москва hier", "η σοφια του", "\t東京 tower", "small zürich now", "end"};
  std::string doc;
  for (int i = 1; i <= 70; ++i) {
    doc += "row " + std::to_string(i);
    if (i % 10 == 0 && i / 10 <= 6) doc += std::string(" ") + targets[i / 10 - 1];
    doc += "\r\n";
  }
  return doc;
}

}  // namespace

TEST_F(SearchUtf8E2E, FindsTypedUtf8InItsOwnCaseRulesAndHighlightsIt) {
  View(Cities());
  struct Step {
    std::string key, typed;
    int top;
    std::string hit;  // as the page shows it
  } steps[] = {
      {"f", "zürich", 7, "Zürich"},   {"F", "москва", 17, "Москва"}, {"\\\\", "ΣΟΦΙΑ", 27, "σοφια"},
      {"f", "東京", 37, "東京"},      {"/", "zürich", 47, "zürich"},  {"/", "Москва", 17, "Москва"},
  };
  for (const auto& step : steps) {
    Search(step.key, step.typed);
    EXPECT_TRUE(TopLineIs(step.top)) << step.typed << ": " << Status();
    EXPECT_TRUE(Highlighted(step.hit)) << step.typed << ":\n" << tmux.Capture(true);
  }
  tmux.Keys("Home");
  Search("/", "МОСКВА");  // the case kept: no line has it, so the page stays
  tmux.Keys("Down");      // taken after the search: line 2 on top shows it did not move
  EXPECT_TRUE(TopLineIs(2)) << Status();
}

TEST_F(SearchUtf8E2E, AgainForwardAndBackwardKeepTheFolding) {
  View(Cities());
  Search("f", "ZÜRICH");
  ASSERT_TRUE(TopLineIs(7)) << Status();
  tmux.Keys("F3");
  EXPECT_TRUE(TopLineIs(47)) << Status();
  EXPECT_TRUE(Highlighted("zürich"));
  tmux.Keys("F9");
  EXPECT_TRUE(TopLineIs(7)) << Status();
  EXPECT_TRUE(Highlighted("Zürich"));
  tmux.Keys("n");
  EXPECT_TRUE(TopLineIs(47)) << Status();
}

// A document in the PC character set keeps the code page 850 folding: ä
// typed finds Ä (8Eh) there, and a character the set lacks finds nothing.
TEST_F(SearchUtf8E2E, APcDocumentFoldsAsBefore) {
  std::string doc;
  for (int i = 1; i <= 30; ++i) doc += "row " + std::to_string(i) + (i == 12 ? " \x8Epfel und Birnen" : "") + "\r\n";
  View(doc);
  Search("f", "äPFEL");
  EXPECT_TRUE(TopLineIs(9)) << Status();
  EXPECT_TRUE(Highlighted("Äpfel"));
  Search("f", "東京");  // not in the PC set: nothing matches, the page stays
  tmux.Keys("Down");
  EXPECT_TRUE(TopLineIs(10)) << Status();
}

// Korean text without line ends: one line where every third byte is the
// code page 437 byte of Ω, each a place to look at closely. The line is
// still searched in one pass; "not found" stays on the status row.
TEST_F(SearchUtf8E2E, ALineOfNearHitsIsSearchedInOnePass) {
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "가";
  struct Case {
    const char* name;
    std::string tail;
  } cases[] = {{"absent", ""}, {"at the line's end", "Ω"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View(line + c.tail);
    Search("f", "ω");
    if (c.tail.empty()) {
      EXPECT_TRUE(WaitFor([&] { return tmux.Display("#{window_bell_flag}") == "1\n"; })) << tmux.Capture();
      EXPECT_TRUE(WaitFor([&] { return Status().find("String \"Ω\" not found") != std::string::npos; })) << Status();
    } else {
      EXPECT_TRUE(WaitFor([&] {
        auto rows = Rows(tmux.Capture());
        return rows.size() > 1 && rows[1].size() > 5 && rows[1].compare(rows[1].size() - 5, 5, "가Ω") == 0;
      })) << tmux.Capture();
      // The find colours start right before the hit, which ends the row.
      const std::regex marked("\x1b\\[[0-9;]*mΩ");
      EXPECT_TRUE(WaitFor([&] { return std::regex_search(tmux.Capture(true), marked); })) << tmux.Capture(true);
    }
  }
}
