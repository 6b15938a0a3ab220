// The bare viewer as a pager: `vird FILE` and `COMMAND | vird` show the
// text with every command of a built document; a pipe is read as its
// writer writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/process.h"
#include "support/temp_tree.h"
#include "support/tmux.h"

namespace {

const std::string Vird = VIRD_BIN_DIR "/vird";

std::string Numbered(int first, int last, const std::string& end = "\n") {
  std::string text;
  for (int i = first; i <= last; ++i) text += "Line " + std::to_string(i) + (i == 150 ? " with a needle" : "") + end;
  return text;
}

class PagerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // `command` in the tree; its exit status goes to the file "after".
  void Start(const std::string& command) const {
    tmux.Start("cd " + tree.Path() + " && " + command + "; echo \"status $?\" > after; sleep 60");
  }
  bool RowShows(size_t row, const std::string& text) const { return tmux.AwaitRow(row, text) == text; }
  bool StatusShows(const std::string& text) const {
    return WaitFor([&] {
      auto rows = Rows(tmux.Capture());
      return !rows.empty() && rows.back().find(text) != std::string::npos;
    });
  }
  std::string Status() const { return ReadFile(tree.Path() + "/after"); }
  TempTree tree;
  Tmux tmux;
};

// The test is the pipe's writer, so it decides when text arrives.
struct Writer {
  int fd = -1;
  void Write(const std::string& text) const { ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size())); }
  void Close() {
    close(fd);
    fd = -1;
  }
  ~Writer() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

TEST_F(PagerE2E, AFileShowsWithSearchEndAndCopies) {
  const std::string text = Numbered(1, 200, "\r\n");
  tree.AddFile("notes.txt", text);
  Start(Vird + " notes.txt /-I");
  ASSERT_TRUE(RowShows(1, "Line 1")) << tmux.Capture();
  EXPECT_TRUE(StatusShows("notes.txt")) << tmux.Capture();
  tmux.Keys("End");
  ASSERT_TRUE(RowShows(21, "Line 200")) << tmux.Capture();
  tmux.Keys("/ n e e d l e Enter");
  ASSERT_TRUE(RowShows(4, "Line 150 with a needle")) << tmux.Capture();
  tmux.Keys("M-m NPage M-b M-c m o u t . t x t Enter");
  ASSERT_TRUE(WaitFor([&] { return tree.ReadHost("out.txt") == Numbered(147, 189, "\r\n"); }))
      << tree.ReadHost("out.txt");
  tmux.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return !Status().empty(); })) << tmux.Capture();
  EXPECT_EQ(Status(), "status 0\n");
}

// The first page shows before the writer is done and fills as lines come;
// End waits for the end of the input, and Esc gives up such a wait without
// leaving the viewer.
TEST_F(PagerE2E, APipeIsShownAsItArrives) {
  ASSERT_EQ(mkfifo((tree.Path() + "/feed").c_str(), 0600), 0);
  Start("cat feed | " + Vird + " /-I");
  Writer writer{open((tree.Path() + "/feed").c_str(), O_WRONLY)};
  ASSERT_GE(writer.fd, 0);
  writer.Write(Numbered(1, 3));
  ASSERT_TRUE(RowShows(3, "Line 3")) << tmux.Capture();
  EXPECT_TRUE(StatusShows("standard input")) << tmux.Capture();
  writer.Write(Numbered(4, 10));
  ASSERT_TRUE(RowShows(10, "Line 10")) << tmux.Capture();

  tmux.Keys("End");
  writer.Write(Numbered(11, 100));
  EXPECT_TRUE(RowShows(1, "Line 1")) << tmux.Capture();  // still waiting for the end
  tmux.Keys("Escape");
  ASSERT_TRUE(RowShows(21, "Line 100")) << tmux.Capture();  // the last page of the lines at hand
  writer.Write(Numbered(101, 102));
  ASSERT_TRUE(WaitFor([&] { return Rows(tmux.Capture()).back().find(":  102 Col") != std::string::npos; }))
      << tmux.Capture();
  EXPECT_TRUE(Status().empty());

  tmux.Keys("End");
  writer.Write(Numbered(103, 300));
  writer.Write("The last line");
  EXPECT_TRUE(RowShows(23, "Line 102")) << tmux.Capture();
  writer.Close();
  ASSERT_TRUE(RowShows(21, "The last line")) << tmux.Capture();
  tmux.Keys("q");
  ASSERT_TRUE(WaitFor([&] { return !Status().empty(); })) << tmux.Capture();
  EXPECT_EQ(Status(), "status 0\n");
}

// A search for text not yet read waits for it.
TEST_F(PagerE2E, ASearchWaitsForTheTextItNeeds) {
  ASSERT_EQ(mkfifo((tree.Path() + "/feed").c_str(), 0600), 0);
  Start(Vird + " /-I < feed");
  Writer writer{open((tree.Path() + "/feed").c_str(), O_WRONLY)};
  ASSERT_GE(writer.fd, 0);
  writer.Write(Numbered(1, 100));
  ASSERT_TRUE(RowShows(1, "Line 1")) << tmux.Capture();
  tmux.Keys("/ n e e d l e Enter");
  writer.Write(Numbered(101, 149));
  EXPECT_TRUE(RowShows(1, "Search for what character string? needle")) << tmux.Capture();
  writer.Write(Numbered(150, 160));
  ASSERT_TRUE(RowShows(4, "Line 150 with a needle")) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return !Status().empty(); })) << tmux.Capture();
}

// The builder's traits, found by the viewer: the line end, the line count,
// the longest line. A file shows as the document built from it does.
TEST_F(PagerE2E, AFileShowsAsItsBuiltDocument) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"LF, a long line of wide characters", "short\n" + std::string(60, 'x') + "\xe4\xb8\xad\xe6\x96\x87\n" + "end\n"},
      {"CR LF", "one\r\ntwo\r\n"},
      {"CR alone", "one\rtwo\rthree"},
      {"an LF before the first CR", "a\nb\r\nc\n"},
      {"no line end", "just text"},
      {"a last line of one byte", "a\nb"},
      {"a first piece without a line end", std::string(7000, 'x') + "\r\nnext\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.AddFile("t.txt", c.text);
    ASSERT_EQ(RunCaptured({VIRD_BIN_DIR "/virdmake", "t.txt", "/DATE=NONE", "/TITLE=t.txt", "/OVERWRITE"}).exitCode, 0);
    Start("./t.exe /-I");
    ASSERT_TRUE(StatusShows("Col    1:")) << tmux.Capture();
    const std::string built = tmux.Capture();
    tmux.Keys("Escape");
    Start(Vird + " t.txt /-I");
    EXPECT_TRUE(WaitFor([&] { return tmux.Capture() == built; })) << tmux.Capture() << "\nbuilt:\n" << built;
    tmux.Keys("Escape");
  }
}

// Into a file or a pipe the text goes byte for byte, as cat would give it,
// from a file or from standard input.
TEST(PagerRule, TheTextGoesOutWhole) {
  std::string text;
  for (int i = 0; i < 300000; ++i) text += "line " + std::to_string(i) + (i % 7 ? "\r\n" : "\n") + char(i % 256);
  text += "no line end at the last";
  TempTree tree;
  tree.AddFile("t.bin", text);
  const std::string vird = ShellQuote(Vird), absolute = ShellQuote(tree.Path() + "/t.bin");
  // A path from the root is a file, not an option word.
  for (const std::string& command :
       {vird + " t.bin", vird + " /-I t.bin /MONO", "cat t.bin | " + vird, "cat t.bin | " + vird + " -",
        vird + " < t.bin", vird + " t.bin | cat", vird + " " + absolute, vird + " /MONO " + absolute}) {
    SCOPED_TRACE(command);
    std::string errors;
    ProcessResult r = RunCaptured({"/bin/sh", "-c", command}, "", &errors);
    EXPECT_EQ(r.exitCode, 0) << errors;
    EXPECT_TRUE(r.output == text) << r.output.size() << " of " << text.size() << " bytes";
  }
  ProcessResult r = RunCaptured({"/bin/sh", "-c", vird + " t.bin > out.bin && cat t.bin | " + vird + " > in.bin"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(tree.ReadHost("out.bin") == text);
  EXPECT_TRUE(tree.ReadHost("in.bin") == text);
}

// A file that cannot be shown is one line and exit code 1, before the
// screen is used.
TEST(PagerRule, AFileThatCannotBeReadIsOneLine) {
  TempTree tree;
  tree.AddDirectory("sub");
  const struct {
    const char* name;
    const char* says;
  } cases[] = {
      {"missing.txt", "VIRD: cannot read missing.txt: file not found\n"},
      {"nodir/notes.txt", "VIRD: cannot read nodir/notes.txt: no such directory\n"},
      {"sub", "VIRD: cannot read sub: is a directory\n"},
  };
  for (const auto& c : cases) {
    std::string errors;
    ProcessResult r = RunCaptured({Vird, c.name}, "", &errors);
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.output, "") << c.name;
    EXPECT_EQ(errors, c.says);
    r = RunOnTerminal({Vird, c.name});
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.output, std::string(c.says).insert(std::string(c.says).size() - 1, "\r")) << c.name;
  }
}
