// A built document whose file was cut, lengthened or altered is told in
// one line, with exit code 1, before anything is shown or written: in a
// real terminal and by the pager rule.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "program_layout.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

// A long name, so a message that cut it would show.
const std::string Name = "an-interrupted-download-of-the-numbers.exe";
// Past the index's 16000 lines, so a cut among the lines the viewer finds
// for itself is caught too.
constexpr int LineCount = 20000;
// The 16-byte header and 16001 four-byte words that follow it in the built program; with the text
// and integrity record this fixes where the document header starts.
constexpr size_t Blocks = 16 + 4 * (16000 + 1);  // header, length, index

// Commas are inserted every three digits from the right, working leftward so earlier insertions
// don't shift later positions: 1234567 gives "1234,567", then "1,234,567".
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
  return digits;
}

// Lowest byte first, so 1000 (0x3E8) becomes E8 03 00 00.
std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
  return s;
}

class DamagedDocumentsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int n = 1; n <= LineCount; ++n) text += std::to_string(n) + "\n";
    tree.AddFile("numbers.txt", text);
    auto built = RunCaptured({VIRD_BIN_DIR "/virdmake", "numbers.txt", "/DATE=NONE"});
    ASSERT_EQ(built.exitCode, 0) << built.output;
    whole = tree.ReadHost("numbers.exe");
    // The program's own code comes before the document, so the header's offset is whatever remains
    // once the integrity record, the text and the fixed blocks are taken off the end.
    header = whole.size() - IntegrityRecordSize - text.size() - Blocks;
  }
  // Copies the undamaged file and overwrites exactly bytes.size() bytes at `at`, leaving the
  // length unchanged.
  std::string Patched(size_t at, const std::string& bytes) const { return std::string(whole).replace(at, bytes.size(), bytes); }
  // Every line end after the first entry set to one position.
  std::string IndexAllAt(int32_t position) const {
    std::string entries;
    for (int k = 1; k <= 16000; ++k) entries += Le32(position);
    // Writing starts 20 bytes past the header, so the four bytes right after the 16-byte header
    // stay as built.
    return Patched(header + 20, entries);
  }

  struct Case {
    std::string what, bytes, says;
  };
  // What each damage says after "this document is damaged: ".
  std::vector<Case> Cases() const {
    // Each message measures the damaged size against the size the blocks promise, which for most
    // cases is the undamaged file's size.
    const std::string all = Grouped(whole.size());
    return {
        {"cut among the lines past the index", whole.substr(0, whole.size() - 1000),
         "its file ends inside its text, " + Grouped(whole.size() - 1000) + " of " + all},
        {"cut inside the index", whole.substr(0, header + 4000),
         "its file ends inside its line index, " + Grouped(header + 4000) + " of " + all},
        {"cut inside the header", whole.substr(0, header + 6),
         "its file ends inside its document header, " + Grouped(header + 6) + " of at least " + Grouped(header + 16)},
        {"bytes appended", whole + "20001\n",
         "its file is longer than its blocks say, " + Grouped(whole.size() + 6) + " of " + all},
        {"cut inside the integrity record", whole.substr(0, whole.size() - 10),
         "its file ends inside its integrity record, " + Grouped(whole.size() - 10) + " of " + all},
        {"an integrity record without its tag", Patched(whole.size() - IntegrityRecordSize, "VIRDSUMX"),
         "its integrity record is damaged, " + all + " of " + all},
        {"a line count the index does not have", Patched(header + 4, std::string("\x7f\x3e", 2)),
         "its header and its line index disagree, " + all},
        {"a line end the index does not have", Patched(header + 10, "\r\n"),
         "its header and its line index disagree, " + all + " of " + all},
        {"a length the index does not allow", Patched(header + 12, Le32(1000)),
         "its header and its line index disagree, " + all + " of " + Grouped(header + Blocks + 1000)},
        {"line ends that stand still", IndexAllAt(2), "its line index is out of order, " + all + " of " + all},
        {"line ends all zero", IndexAllAt(0), "its line index is out of order, " + all + " of " + all},
    };
  }
  // The damaged program in the tree; the line it must say.
  std::string Damage(const Case& c) {
    // Each case overwrites the same name, so no damage from an earlier case remains.
    tree.AddFile(Name, c.bytes);
    chmod(Program().c_str(), 0755);
    // Every message names the program, then the damage, and ends with "bytes present".
    return Name + ": this document is damaged: " + c.says + " bytes present";
  }
  std::string Program() const { return tree.Path() + "/" + Name; }
  std::string File(const std::string& name) const { return ReadFile(tree.Path() + "/" + name); }

  TempTree tree;
  std::string whole;
  size_t header = 0;
};

}  // namespace

TEST_F(DamagedDocumentsE2E, ThePagerRuleWritesNothing) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string line = Damage(c);
    std::string errors;
    // With output captured rather than on a terminal, the damage must be reported on standard
    // error alone, with standard output empty.
    ProcessResult r = RunCaptured({Program()}, "", &errors);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(errors, line + "\n");
  }
}

TEST_F(DamagedDocumentsE2E, ATerminalShowsTheLineAndIsLeftAlone) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string line = Damage(c);
    // Leftover files from the previous case would let the wait below succeed early and compare
    // stale settings.
    for (const char* name : {"before", "status", "after"}) unlink((tree.Path() + "/" + name).c_str());
    Tmux tmux;
    // `stty -g` before and after records the terminal settings, so a viewer that changed modes and
    // didn't restore them is caught; the sleep keeps the pane open for capture.
    tmux.Start("cd " + ShellQuote(tree.Path()) + " && stty -g > before; ./" + Name +
                   "; echo $? > status; stty -g > after; sleep 60",
               25, 200);
    // The "after" file is written only once the program has exited and its status has been saved.
    ASSERT_TRUE(WaitFor([&] { return !File("after").empty(); })) << tmux.Capture();
    EXPECT_EQ(File("status"), "1\n");
    EXPECT_EQ(File("after"), File("before"));
    std::vector<std::string> shown;
    for (const auto& row : Rows(tmux.Capture())) {
      if (!row.empty()) shown.push_back(row);
    }
    // Empty rows are dropped, so any other visible text on the screen fails this check.
    EXPECT_EQ(shown, std::vector<std::string>{line}) << "one line, the screen otherwise untouched";
    // Cursor shown, no mouse reporting and no alternate screen: the program must not have left any
    // terminal mode switched on.
    EXPECT_EQ(tmux.Display("#{cursor_flag} #{mouse_any_flag} #{mouse_button_flag} #{alternate_on}"), "1 0 0 0\n");
  }
}
