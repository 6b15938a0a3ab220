// A document that changes while it is being built: the program holds the
// bytes the builder read, with an index and a header made from those same
// bytes, as if the file had held them all along.
#include <gtest/gtest.h>

#include "file_io.h"
#include "support/file_faults.h"
#include "support/process.h"
#include "support/temp_tree.h"

namespace {

const std::vector<std::string> Build{VIRD_BIN_DIR "/virdmake", "doc.txt", "/DATE=NONE", "/OVERWRITE"};

struct Built {
  ProcessResult run;
  std::string program;
};

// The text built from a file that holds it throughout.
Built BuildSteady(const std::string& text) {
  TempTree tree;
  tree.AddFile("doc.txt", text);
  Built b{RunCaptured(Build), ""};
  b.program = tree.ReadHost("doc.exe");
  return b;
}

std::string Numbered(int lines, const std::string& text) {
  std::string out;
  for (int i = 1; i <= lines; ++i) out += std::to_string(i) + text;
  return out;
}

// What the nth read of the document gives instead, by strace.
std::string Poke(const std::string& bytes) {
  std::string hex;
  for (unsigned char c : bytes) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  return "poke_exit=@arg2=" + hex;
}

std::string Rewritten(std::string text, size_t at, const std::string& bytes) {
  return text.replace(at, bytes.size(), bytes);
}

}  // namespace

TEST(ChangingInput, TheProgramHoldsTheTextItsIndexWasMadeFrom) {
  if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed";
  // More than a piece, with the index filled in the first.
  const std::string prose = Numbered(30000, " of a document that changes while it is built\n");
  // Longer than the builder holds in memory while the index fills, in few lines.
  const std::string longLines = Numbered(400, " " + std::string(100000, 'w') + "\r\n");
  const std::string line = "\nA line written while the document was read\n";
  const size_t piece = StreamPieceSize;
  struct Case {
    const char* name;
    std::string document;
    int read;          // of the document, from 1
    std::string what;  // done to that read
    std::string text;  // what the program must hold
  } cases[] = {
      {"a line end rewritten", "alpha\nbeta\ngamma\n", 1, Poke("alpha "), "alpha beta\ngamma\n"},
      {"a longer line, past the index", prose, 2, Poke(std::string(300, '-')),
       Rewritten(prose, piece, std::string(300, '-'))},
      {"cut short after its first piece", prose, 2, "retval=0", prose.substr(0, piece)},
      {"a line, while the index waits for long lines", longLines, 35, Poke(line),
       Rewritten(longLines, 34 * piece, line)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Built expected = BuildSteady(c.text);
    ASSERT_EQ(expected.run.exitCode, 0);
    TempTree tree;
    tree.AddFile("doc.txt", c.document);
    int call = CallNumber(TraceCalls(Build, "read"), "doc.txt", 1, c.read);
    ASSERT_GT(call, 0);
    ProcessResult r = RunWithChangedCall(Build, "read", call, c.what);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, expected.run.output);  // the counts, and "Done."
    EXPECT_TRUE(tree.ReadHost("doc.exe") == expected.program) << "its index or header fits other text";
    EXPECT_TRUE(RunCaptured({tree.Path() + "/doc.exe"}).output == c.text);
  }
}
