// Search, marks, copy and print in a built document, in a real terminal.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

class CommandsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    for (int i = 1; i <= 200; ++i) {
      doc += "Line " + std::to_string(i) + (i == 100 ? " xx aBc yy" : "") + (i == 150 ? std::string(70, '=') : "") + "\r\n";
    }
    tree.AddFile("doc.txt", doc);
    EXPECT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE"}).exitCode, 0);
  }
  void View(const std::string& environment = "") {
    tmux.Start("cd " + tree.Path() + " && " + environment + " ./doc.exe; sleep 60");
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Line     1:"); })) << tmux.Capture();
  }
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] {
      auto rows = Rows(tmux.Capture());
      return !rows.empty() && rows.back().find(text) != std::string::npos;
    });
  }
  std::string LinesOf(int first, int last) const {
    std::string out;
    for (int i = first; i <= last; ++i) {
      out += "Line " + std::to_string(i) + (i == 100 ? " xx aBc yy" : "") + (i == 150 ? std::string(70, '=') : "") + "\r\n";
    }
    return out;
  }
  TempTree tree;
  Tmux tmux;
  std::string doc;
};

// tmux key names for a text typed letter by letter after `prefix`.
std::string TypedKeys(const std::string& prefix, const std::string& text) {
  std::string keys = prefix;
  for (char c : text) keys += std::string(1, c) + " ";
  keys.pop_back();
  return keys;
}

}  // namespace

TEST_F(CommandsE2E, SearchMovesToTheHitAndHighlightsIt) {
  View();
  tmux.Keys("'\\' a b c Enter");
  ASSERT_TRUE(StatusShows("Line    97:")) << tmux.Capture();
  auto rows = Rows(tmux.Capture());
  EXPECT_EQ(rows[4], "Line 100 xx aBc yy");
  // Yellow on cyan, the default Find colours, on the hit alone.
  EXPECT_NE(tmux.Capture(true).find("\x1b[93m\x1b[46maBc"), std::string::npos) << tmux.Capture(true);
  tmux.Keys("F3");  // no further hit: the page stays, and the report until the next key
  EXPECT_TRUE(StatusShows("String \"ABC\" not found")) << tmux.Capture();
  EXPECT_EQ(Rows(tmux.Capture())[4], "Line 100 xx aBc yy");
  tmux.Keys("Down");
  EXPECT_TRUE(StatusShows("Line    98:"));
  tmux.Keys("Escape");
}

TEST_F(CommandsE2E, MarkedLinesCopyToAFile) {
  View();
  tmux.Keys("M-m NPage M-b M-c m o u t . t x t Enter");
  ASSERT_TRUE(WaitFor([&] { return tree.ReadHost("out.txt") == LinesOf(1, 43); })) << tree.ReadHost("out.txt");
  EXPECT_TRUE(StatusShows("Line    21:"));  // and on it goes
  tmux.Keys("Escape");
}

// The file gets the name as typed; a name that cannot be written to says
// why, naming it as the host spells it.
TEST_F(CommandsE2E, CopiesKeepTheNameTypedAndRefusalsSayWhy) {
  tree.AddDirectory("sub");
  View();
  tmux.Keys(TypedKeys("M-c f ", "Copy.TXT") + " Enter");
  ASSERT_TRUE(WaitFor([&] { return tree.ReadHost("Copy.TXT") == doc; }));
  EXPECT_FALSE(tree.HostExists("copy.txt"));
  const std::pair<std::string, std::string> refused[] = {
      {"sub", "Cannot write to sub (is a directory)"},
      {"/nonexistent/dir/x.txt", "Cannot write to /nonexistent/dir/x.txt (no such directory)"},
      {"NoDir/X.txt", "Cannot write to " + tree.Path() + "/NoDir/X.txt (no such directory)"},
  };
  for (const auto& [name, message] : refused) {
    tmux.Keys(TypedKeys("M-c f ", name) + " Enter");
    EXPECT_TRUE(WaitFor([&] { return tmux.Shows(message); })) << tmux.Capture();
    EXPECT_TRUE(StatusShows("Line     1:")) << name;  // the message goes, the viewer goes on
  }
  EXPECT_FALSE(tree.HostExists("NoDir") || tree.HostExists("nodir"));
  tmux.Keys("Escape");
}

TEST_F(CommandsE2E, PrintingGoesWhereTheDeviceVariableSays) {
  View("VIRD_LPT1=" + tree.Path() + "/printed.out");
  tmux.Keys("M-p f");
  ASSERT_TRUE(WaitFor([&] { return tree.ReadHost("printed.out") == doc + "\x0c"; }));
  tmux.Keys("M-p s");
  ASSERT_TRUE(WaitFor([&] { return tree.ReadHost("printed.out") == doc + "\x0c" + LinesOf(1, 23) + "\x0c"; }));
  tmux.Keys("Escape");
}
