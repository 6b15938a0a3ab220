// Benchmark, not a test: the viewer's case-folded search over 16000-line
// documents of about 5 MB, one in ASCII and one in UTF-8 (most lines beyond
// ASCII), next to grep -c -i -F on the same text, in one run.
//   search_bench VIRDMAKE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "LoadDocument.h"
#include "platform/memory_backend.h"
#include "search.h"
#include "string_ops.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "viewer_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time since `since` in milliseconds, as a fraction, taken on the steady clock so that
// changes to the wall clock do not enter the figure.
double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

using Words = const char* [8];
const Words AsciiWords = {"alpha", "Bravo", "charlie", "delta", "echo", "Foxtrot", "golf", "hotel"};
const Words Utf8Words = {"alpha", "Zürich", "charlie", "Москва", "echo", "σοφια", "golf", "東京"};

std::string Document(const Words& words) {
  std::string doc;
  for (int line = 0; line < 16000; ++line) {
    std::string text;
    for (int w = 0; text.size() < 320; ++w) text += std::string(words[(line * 7 + w * 3) % 8]) + " ";
    doc += text + "\r\n";
  }
  return doc;
}

// The fastest of `rounds` runs; with zero rounds the result stays 1e9 ms.
double Best(int rounds, double (*run)(const std::string&), const std::string& arg) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) best = std::min(best, run(arg));
  return best;
}

double ViewerSearch(const std::string& text) {
  // Every round starts from the same State.FoundLine, so no round depends on where the previous
  // one stopped.
  State.FoundLine = 1;
  auto start = Clock::now();
  FindText(text, 1);
  return Milliseconds(start);
}

// The text file that Grep reads. It is set in Measure before Best runs Grep, because Best hands a
// run only the searched text.
std::string grepFile;

double Grep(const std::string& text) {
  auto start = Clock::now();
  // Starting the grep process is inside the timed span.
  RunCaptured({"/usr/bin/grep", "-c", "-i", "-F", text, grepFile});
  return Milliseconds(start);
}

// Neither text is in the document: the whole of it is read.
void Measure(TempTree& tree, const std::string& virdmake, const char* name, const Words& words,
             const std::string& typed) {
  std::string doc = Document(words);
  tree.AddFile(std::string(name) + ".txt", doc);
  // The built program is NAME.EXE next to NAME.txt; a build that fails ends the benchmark with
  // exit code 1.
  if (RunCaptured({virdmake, std::string(name) + ".txt", "/DATE=NONE"}).exitCode != 0) std::exit(1);
  UseMemoryBackend();
  std::string error;
  if (!OpenDocument(std::string(name) + ".EXE", error)) std::exit(1);
  State.ExactCase = false;
  // ExactCase false selects the folded search. The viewer gets the text upper-cased by
  // UpperCaseText, while grep gets it as typed and folds it itself with -i.
  double viewer = Best(15, ViewerSearch, UpperCaseText(typed));
  grepFile = tree.Path() + "/" + name + ".txt";
  double grep = Best(15, Grep, typed);
  std::printf("%s document: %d lines, %zu bytes, searched for %s\n", name, State.LineCt, doc.size(), typed.c_str());
  std::printf("  viewer search, case folded, no hit: %7.2f ms\n", viewer);
  std::printf("  grep -c -i -F, no hit (a process):  %7.2f ms\n", grep);
  std::printf("  ratio viewer / grep:                %7.2f\n", viewer / grep);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_bench VIRDMAKE\n");
    return 2;
  }
  // Resolved against the current directory once, before the runs.
  std::string virdmake = std::filesystem::absolute(argv[1]).string();
  TempTree tree;
  Measure(tree, virdmake, "ascii", AsciiWords, "zulu");
  Measure(tree, virdmake, "utf8", Utf8Words, "zulu");
  // The third run searches the UTF-8 document for a Cyrillic text, so the folded text is itself
  // beyond ASCII, unlike "zulu" in the first two.
  Measure(tree, virdmake, "utf8b", Utf8Words, "жук");
  return 0;
}
