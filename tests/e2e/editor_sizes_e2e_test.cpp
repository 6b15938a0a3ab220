// The settings editor in terminals of the sizes people have: every prompt,
// entry field and key legend where the user can see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

const std::string Legend = "Right+left=background, up+down=foreground, Esc=abort, Enter=stop and save";
const std::string Note = "Enter string, using \\nnn for special codes and NULL if desired.";

class EditorSizesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    tree.AddFile("vird.ini", "");  // read from here, so saved here
  }
  TempTree tree;
  Tmux tmux;
  std::string status = tree.Path() + "/status.txt";
  void Start(int rows, int columns = 80) {
    tmux.Start("cd " + tree.Path() + " && " VIRD_BIN_DIR "/virdinit; echo $? > " + status + "; sleep 60", rows,
               columns);
    ASSERT_TRUE(WaitFor([&] { return tmux.Shows("Quit routine"); })) << tmux.Capture();
  }
  // Moves down to a main-menu item and takes it.
  void Pick(int item, const std::string& then = "") {
    std::string keys;
    for (int i = 1; i < item; ++i) keys += " Down";
    tmux.Keys(keys + " Enter" + then);
  }
  std::vector<std::string> Screen() const { return Rows(tmux.Capture()); }
  // The screen has `rows` rows and terminal row `row` holds `text` from
  // column `column` (of an ASCII start of the row).
  bool At(size_t rows, size_t row, size_t column, const std::string& text) const {
    auto shown = Screen();
    if (shown.size() != rows) return false;
    std::string line = shown[row - 1];
    line.resize(std::max(line.size(), column - 1 + text.size()), ' ');  // the capture drops trailing blanks
    return line.compare(column - 1, text.size(), text) == 0;
  }
  bool ShowsAt(size_t rows, size_t row, size_t column, const std::string& text) const {
    return WaitFor([&] { return At(rows, row, column, text); });
  }
  // An entry field follows a new size at the next key; tmux may tell the
  // program of the size a little after the resize, so the key (F1, which
  // a field ignores) is pressed again until the prompt shows.
  bool ShowsAfterAKey(size_t rows, size_t row, size_t column, const std::string& text) const {
    return WaitFor([&] {
      tmux.Keys("F1");
      return At(rows, row, column, text);
    });
  }
  // Esc leaves a prompt or the legend and changes nothing. Its text must
  // go before another key is sent: an Esc read together with the next key
  // is an Alt key.
  void Leave(const std::string& shown) {
    tmux.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return !tmux.Shows(shown) && tmux.Shows("Quit routine"); })) << tmux.Capture();
  }

  // Every prompt with its field, and the legend, on the row above the
  // status row; the port menu whole above the prompt row.
  void EveryPromptShows(int rows, int portMenuTop) {
    struct Ask {
      int item;
      std::string menuKeys, note, label;
      size_t column;  // of the field
      std::string typed;
    } asks[] = {
        {1, "", "", "Save VIRD.INI where: ", 23, "here/"},
        {2, " End Enter", "", "Fill in printer location: ", 27, "lpt3:"},
        {4, " Enter", Note, "Enter string: ", 15, "\\027E"},
        {6, "", Note, "Enter string after partial print: ", 35, "\\012"},
        {7, "", Note, "Enter string after full print: ", 32, "\\014"},
        {9, "", "", Legend, 1, ""},
    };
    Start(rows);
    size_t last = size_t(rows), promptRow = last - 1;
    Pick(2);
    ASSERT_TRUE(ShowsAt(last, size_t(portMenuTop), 9, "┌[Select printer port]")) << tmux.Capture();
    EXPECT_TRUE(ShowsAt(last, size_t(portMenuTop) + 7, 9, "└")) << tmux.Capture();
    Leave("[Select printer port]");
    for (const auto& ask : asks) {
      Pick(ask.item, ask.menuKeys);
      ASSERT_TRUE(ShowsAt(last, promptRow, 1, ask.label)) << ask.label << "\n" << tmux.Capture();
      if (!ask.typed.empty()) tmux.Keys("-l " + ShellQuote(ask.typed));
      EXPECT_TRUE(ShowsAt(last, promptRow, ask.column, ask.typed)) << ask.label << "\n" << tmux.Capture();
      if (!ask.note.empty()) {
        EXPECT_TRUE(ShowsAt(last, promptRow - 1, 1, ask.note)) << tmux.Capture();
      }
      EXPECT_TRUE(ShowsAt(last, last, 1, "==SAMPLE.TXT")) << tmux.Capture();
      Leave(ask.label);
    }
    Pick(14);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(status) == "0\n"; }));
    // Leaving, the terminal scrolled once to give the shell an empty row.
    EXPECT_TRUE(ShowsAt(last, last - 1, 1, "vird.ini saved")) << tmux.Capture();
    EXPECT_NE(tree.ReadHost("vird.ini").find("[VIRD]"), std::string::npos);
  }
};

}  // namespace

TEST_F(EditorSizesE2E, At80x24EveryPromptFieldAndLegendShows) { EveryPromptShows(24, 16); }

TEST_F(EditorSizesE2E, At80x25TheLayoutIsAsDesigned) { EveryPromptShows(25, 17); }

TEST_F(EditorSizesE2E, PromptsFollowTheTerminalWhenItIsResized) {
  const std::string save = "Save VIRD.INI where: ";
  Start(25);
  Pick(1);
  ASSERT_TRUE(ShowsAt(25, 24, 1, save)) << tmux.Capture();
  tmux.Run("resize-window -t 0 -y 24");
  ASSERT_TRUE(ShowsAfterAKey(24, 23, 1, save)) << tmux.Capture();
  tmux.Keys("-l a");
  ASSERT_TRUE(ShowsAt(24, 23, 1, save + " a")) << tmux.Capture();
  EXPECT_TRUE(At(24, 24, 1, "==SAMPLE.TXT")) << tmux.Capture();
  tmux.Run("resize-window -t 0 -y 25");
  ASSERT_TRUE(ShowsAfterAKey(25, 24, 1, save + " a")) << tmux.Capture();
  EXPECT_EQ(Screen()[22].find(save), std::string::npos) << tmux.Capture();  // the preview is back above it
  Leave(save);

  Pick(9);
  ASSERT_TRUE(ShowsAt(25, 24, 1, Legend)) << tmux.Capture();
  tmux.Run("resize-window -t 0 -y 24");
  ASSERT_TRUE(ShowsAt(24, 23, 1, Legend)) << tmux.Capture();
  Leave(Legend);

  // Too narrow for label and field side by side: the field starts at the
  // left edge under its label, so what is typed shows.
  Pick(2, " End Enter");
  ASSERT_TRUE(ShowsAt(24, 23, 1, "Fill in printer location: ")) << tmux.Capture();
  tmux.Run("resize-window -t 0 -x 50");
  // Till the program hears of the new size, tmux shows its last screen
  // re-wrapped to the new width, where the label may land on row 22 as
  // well; the empty field under it is the program's own.
  ASSERT_TRUE(WaitFor([&] {
    tmux.Keys("F1");
    return At(24, 22, 1, "Fill in printer location: ") && At(24, 23, 1, std::string(49, ' '));
  })) << tmux.Capture();
  tmux.Keys("-l lpt3:");
  EXPECT_TRUE(ShowsAt(24, 23, 1, "lpt3:")) << tmux.Capture();
  tmux.Keys("Enter");
  EXPECT_TRUE(WaitFor([&] { return tmux.Shows("Printer definition: lpt3:"); })) << tmux.Capture();
}
