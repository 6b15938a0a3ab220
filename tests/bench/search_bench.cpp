// Benchmark, not a test: the viewer's search over a 16000-line document of
// about 5 MB, next to grep -c -i -F on the same text, in one run.
//   search_bench VIRDMAKE
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "LoadDocument.h"
#include "platform/memory_backend.h"
#include "search.h"
#include "support/process.h"
#include "support/temp_tree.h"
#include "viewer_state.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::string Document() {
  const char* words[] = {"alpha", "Bravo", "charlie", "delta", "echo", "Foxtrot", "golf", "hotel"};
  std::string doc;
  for (int line = 0; line < 16000; ++line) {
    std::string text;
    for (int w = 0; text.size() < 320; ++w) text += std::string(words[(line * 7 + w * 3) % 8]) + " ";
    doc += text + "\r\n";
  }
  return doc;
}

double Best(int rounds, double (*run)(const std::string&), const std::string& arg) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) best = std::min(best, run(arg));
  return best;
}

double ViewerSearch(const std::string& text) {
  State.FoundLine = 1;
  auto start = Clock::now();
  FindText(text, 1);
  return Milliseconds(start);
}

double Grep(const std::string& file) {
  auto start = Clock::now();
  RunCaptured({"/usr/bin/grep", "-c", "-i", "-F", "zulu", file});
  return Milliseconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_bench VIRDMAKE\n");
    return 2;
  }
  std::string virdmake = std::filesystem::absolute(argv[1]).string();
  TempTree tree;
  std::string doc = Document();
  tree.AddFile("big.txt", doc);
  if (RunCaptured({virdmake, "big.txt", "/DATE=NONE"}).exitCode != 0) return 1;
  UseMemoryBackend();
  std::string error;
  if (!OpenDocument("BIG.EXE", error)) return 1;
  double viewer = Best(15, ViewerSearch, "ZULU");  // not there: the whole text is read
  double grep = Best(15, Grep, tree.Path() + "/big.txt");
  std::printf("document: %d lines, %zu bytes\n", State.LineCt, doc.size());
  std::printf("viewer search, case folded, no hit: %7.2f ms\n", viewer);
  std::printf("grep -c -i -F, no hit (a process):  %7.2f ms\n", grep);
  std::printf("ratio viewer / grep:                %7.2f\n", viewer / grep);
  return 0;
}
