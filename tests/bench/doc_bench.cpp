// Benchmark, not a test: documents built by virdmake run as a user runs
// them, on a pseudo-terminal and into files and pipes, next to less, grep
// and cat on the same text in the same run (VIRD and its peer take turns
// going first). Each figure is the median of the runs, on a warm page cache.
//   doc_bench [VIRDMAKE] [--runs N] [--sizes MB,MB,...] [--huge]
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/documents.h"
#include "bench/idle_cost.h"
#include "bench/key_figures.h"
#include "bench/pty_session.h"
#include "bench/results_table.h"
#include "bench/timed_run.h"
#include "bench/viewer_search.h"
#include "support/foreign_targets.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// 1 << 20 is 1,048,576 bytes; HugeBytes is 1024 of those, one GiB.
constexpr int64_t MiB = 1 << 20;
constexpr int64_t HugeBytes = 1024 * MiB;

// Defaults when no option is given: virdmake from the build's binary directory, five runs, and
// documents of 1, 20 and 200 MB.
struct Options {
  std::string virdmake = VIRD_BIN_DIR "/virdmake";
  int runs = 5;
  std::vector<int> sizesMb{1, 20, 200};
  bool huge = false;
};

// Returns false, so main prints the usage line, for an unknown word starting with a dash, for
// --runs or --sizes as the last word, and for a bad size list. Any other word names virdmake.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    bool hasValue = i + 1 < argc;
    if (word == "--huge") {
      options.huge = true;
    } else if (word == "--runs" && hasValue) {
      // A non-numeric or non-positive count becomes 1.
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (word == "--sizes" && hasValue) {
      // The list replaces the default sizes rather than adding to them.
      options.sizesMb.clear();
      for (char* p = argv[++i]; *p;) {
        int mb = int(std::strtol(p, &p, 10));
        // strtol leaves p at the first character it did not use. "1,20" reads 1, steps over the
        // comma, then reads 20; "0", "x" and "5;7" fail. A trailing comma ends the loop without
        // failing.
        if (mb <= 0 || (*p && *p++ != ',')) return false;
        options.sizesMb.push_back(mb);
      }
    } else if (word.starts_with("-")) {
      return false;
    } else {
      // Resolved against the working directory at parse time, so later changes of directory do not
      // affect it.
      options.virdmake = fs::absolute(word).string();
    }
  }
  return true;
}

// A negative time marks a failed measure and stays -1 rather than being scaled.
double Ms(double seconds) { return seconds < 0 ? -1 : seconds * 1000; }

struct ScreenSize {
  int rows, columns;
  const char* name;
  std::vector<std::string> viewer;  // the viewer's command line for it
};
// less wraps long lines (no -S): the wrapped sizes show the viewer's /WRAP beside it.
const ScreenSize ScreenSizes[] = {{25, 80, "80x25", {"./doc.exe"}},
                                  {50, 80, "80x50", {"./doc.exe", "/VGA"}},
                                  {60, 200, "200x60", {"./doc.exe"}},
                                  {25, 80, "80x25 wrapped", {"./doc.exe", "/WRAP"}},
                                  {60, 200, "200x60 wrapped", {"./doc.exe", "/WRAP"}}};

// For each screen size, each name in KeyFigures gets its own row. The row compares the bytes the
// viewer sends for its keys with what less sends for its keys.
void ScreenFigures(const Turn& turn) {
  for (const ScreenSize& screen : ScreenSizes) {
    std::vector<FigureName> names;
    for (const auto& figure : KeyFigures) names.push_back({"bytes sent, " + figure + ", " + screen.name, "less"});
    Compare(
        turn, names, [&] { return KeyBytes(screen.viewer, screen.rows, screen.columns, ViewerKeys); },
        [&] {
          return KeyBytes({"less", "doc.txt"}, screen.rows, screen.columns, LessKeys);
        });
  }
}

// From the start to the first frame, or to the last page with the end key.
Measure ShownMs(const std::vector<std::string>& argv, const PagerKeys& keys, bool lastPage = false) {
  // Captures its arguments by copy, since Compare calls the returned measure after ShownMs has
  // returned. lastPage selects the time to the last page instead of the time to the first frame.
  return [=] {
    return std::vector<double>{Ms(lastPage ? LastPageSeconds(argv, keys) : FirstFrameSeconds(argv, keys))};
  };
}

void StartFigures(const Turn& turn) {
  Compare(turn, {{"first frame, 80x25, ms", "less"}}, ShownMs({"./doc.exe"}, ViewerKeys),
          ShownMs({"less", "doc.txt"}, LessKeys));
}

// Runs grep with the given options on doc.txt and discards its output; a failed run stays -1
// through Ms.
double GrepMs(const CommandLine& options, const std::string& text) {
  CommandLine grep{"grep"};
  grep.insert(grep.end(), options.begin(), options.end());
  grep.insert(grep.end(), {text, "doc.txt"});
  return Ms(TimedPipeline({grep}, "/dev/null", 1));
}

// Returns the lines the viewer says it reaches.
int SearchFigures(const Turn& turn) {
  int reached = 0;
  std::string lower = AbsentWord;
  // The case-folded grep gets the word in lower case; the exact grep gets it as it is.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  Compare(
      turn,
      {{"search for absent text, case folded, ms", "grep -c -i -F"},
       {"search for absent text, exact, ms", "grep -c -F"}},
      [&] {
        ViewerSearch s = SearchAbsentText("./doc.exe", AbsentWord);
        // Each run overwrites reached, so the caller keeps the count from the last run.
        reached = s.reachedLines;
        return std::vector<double>{Ms(s.foldedSeconds), Ms(s.exactSeconds)};
      },
      [&] {
        return std::vector<double>{GrepMs({"-c", "-i", "-F"}, lower), GrepMs({"-c", "-F"}, AbsentWord)};
      });
  return reached;
}

// Patterns the documents do not match: one whose literal part narrows the
// lines to match, one without any.
void PatternFigures(const Turn& turn) {
  const std::string withLiteral = "Free.*Foundation", withoutLiteral = "^[0-9]+ [a-z]+$";
  Compare(
      turn,
      {{"search for an absent pattern with a literal part, ms", "grep -E -c"},
       {"search for an absent pattern without one, ms", "grep -E -c"}},
      [&] {
        return std::vector<double>{Ms(SearchAbsentPattern("./doc.exe", withLiteral)),
                                   Ms(SearchAbsentPattern("./doc.exe", withoutLiteral))};
      },
      [&] { return std::vector<double>{GrepMs({"-E", "-c"}, withLiteral), GrepMs({"-E", "-c"}, withoutLiteral)}; });
}

struct Programs {
  std::string virdmake, vird;
};

Measure Timed(const std::vector<CommandLine>& stages, const std::string& output) {
  return [=] { return std::vector<double>{Ms(TimedPipeline(stages, output))}; };
}

// Three comparisons: the viewer's output into a file against cat, the same through a pipe into
// cat, and building a document with virdmake against concatenating vird and the text.
void CommandLineFigures(const Turn& turn, const Programs& programs) {
  Compare(turn, {{"pager rule into a file, ms", "cat doc > out"}}, Timed({{"./doc.exe"}}, "out.txt"),
          Timed({{"cat", "doc.txt"}}, "out.txt"));
  Compare(turn, {{"pager rule into a pipe, ms", "cat doc | cat > /dev/null"}},
          Timed({{"./doc.exe"}, {"cat"}}, "/dev/null"), Timed({{"cat", "doc.txt"}, {"cat"}}, "/dev/null"));
  Compare(turn, {{"build, ms", "cat vird doc > out"}},
          Timed({{programs.virdmake, "doc.txt", "out.exe", "/OVERWRITE"}}, "/dev/null"),
          Timed({{"cat", programs.vird, "doc.txt"}}, "out.exe"));
}

void IdleFigures(const Turn& turn) {
  // Two figures per run: the wake-ups while idle and the processor time in milliseconds.
  auto figures = [](IdleCost c) { return std::vector<double>{c.wakeUps, c.milliseconds}; };
  Compare(
      turn,
      {{"idle 5 s after the first frame, wake-ups", "less"}, {"idle 5 s after the first frame, processor ms", "less"}},
      [&] { return figures(IdleCostOf({"./doc.exe"}, ViewerKeys.quit)); },
      [&] {
        return figures(IdleCostOf({"less", "doc.txt"}, LessKeys.quit));
      });
}

// Writes doc.txt and builds doc.exe from it, its pages read once so that
// every run finds them in the page cache.
bool PrepareDocument(const DocumentKind& kind, int64_t bytes, const Programs& programs, DocumentFacts& facts) {
  // A negative time from TimedPipeline marks a failed step and ends the preparation with false.
  if (!WriteDocument("doc.txt", kind, bytes, facts)) return false;
  if (TimedPipeline({{programs.virdmake, "doc.txt", "doc.exe", "/OVERWRITE"}}, "/dev/null") < 0) return false;
  return TimedPipeline({{"cat", "doc.txt", "doc.exe"}}, "/dev/null") >= 0;
}

void RemoveDocumentFiles() {
  // fs::remove returns false for a missing name without throwing, so files that a failed step
  // never made are skipped.
  for (const char* name : {"doc.txt", "doc.exe", "out.txt", "out.exe"}) fs::remove(name);
}

// The pager rule copies the whole document, as cat does.
void CheckPagerCopy(const DocumentFacts& facts) {
  // A mismatch is only reported; the figures are still taken.
  if (TimedPipeline({{"./doc.exe"}}, "out.txt") >= 0 && int64_t(fs::file_size("out.txt")) != facts.bytes) {
    std::fprintf(stderr, "doc_bench: the pager rule wrote %jd of the document's %jd bytes\n",
                 intmax_t(fs::file_size("out.txt")), intmax_t(facts.bytes));
  }
}

std::string Facts(const std::string& size, const DocumentFacts& facts, int reached) {
  std::string text = size + ": " + std::to_string(facts.lines) + " lines";
  // A count of 0 is left out, giving "20 MB: 400000 lines" rather than a reach of 0.
  if (reached) text += " (the viewer reaches " + std::to_string(reached) + ")";
  return text;
}

// The current document built for each other processor this build made a
// viewer for, its first frame under qemu's user mode beside the native one's.
void TargetFigures(const Options& options, const Programs& programs, ResultsTable& programTable) {
  for (const Target* target : ForeignTargets()) {
    const std::string qemu = QemuFor(*target), name = std::string("doc-") + target->name + ".exe";
    // A target is skipped, with a message, when no qemu is found or virdmake cannot build its
    // document.
    if (qemu.empty() ||
        TimedPipeline({{programs.virdmake, "doc.txt", name, "/OVERWRITE", "--target", target->name}}, "/dev/null") < 0) {
      std::fprintf(stderr, "doc_bench: no document for %s, or no qemu to run it\n", target->name);
      continue;
    }
    for (int run = 0; run < options.runs; ++run) {
      // Even runs keep the order and odd runs swap it, so neither side always goes first. All
      // target figures go in column 0 of the program table.
      Compare({programTable, 0, run % 2 == 1},
              {{std::string("first frame, 80x25, ") + target->name + " under qemu-user, ms", "the native viewer"}},
              ShownMs({qemu, "./" + name}, ViewerKeys), ShownMs({"./doc.exe"}, ViewerKeys));
    }
    fs::remove(name);
  }
}

void RunDocuments(const Options& options, const Programs& programs, std::vector<ResultsTable>& tables,
                  ResultsTable& programTable) {
  const auto& kinds = DocumentKinds();
  std::vector<std::string> facts(kinds.size());
  // Each size is a column and each document kind a table, so table k, column c holds kind k at
  // size c.
  for (size_t column = 0; column < options.sizesMb.size(); ++column) {
    std::string size = std::to_string(options.sizesMb[column]) + " MB";
    for (size_t k = 0; k < kinds.size(); ++k) {
      std::fprintf(stderr, "doc_bench: %s, %s\n", size.c_str(), kinds[k].name);
      DocumentFacts doc;
      if (!PrepareDocument(kinds[k], options.sizesMb[column] * MiB, programs, doc)) {
        std::fprintf(stderr, "doc_bench: could not write and build the %s %s document\n", size.c_str(), kinds[k].name);
        // A document that cannot be prepared leaves its cells empty in that kind's table, and the
        // run goes on.
        continue;
      }
      CheckPagerCopy(doc);
      int reached = 0;
      for (int run = 0; run < options.runs; ++run) {
        Turn turn{tables[k], column, run % 2 == 1};
        StartFigures(turn);
        ScreenFigures(turn);
        reached = SearchFigures(turn);
        PatternFigures(turn);
        CommandLineFigures(turn, programs);
        // The idle figures, and the foreign targets below, are measured only for the first size of
        // the first kind, so the program table gets them once.
        if (column == 0 && k == 0) IdleFigures({programTable, 0, run % 2 == 1});
      }
      if (column == 0 && k == 0) TargetFigures(options, programs, programTable);
      // The facts of each size are joined with "; " into one line per kind, such as "1 MB: 20000
      // lines; 20 MB: 400000 lines".
      facts[k] += (facts[k].empty() ? "" : "; ") + Facts(size, doc, reached);
      RemoveDocumentFiles();
    }
  }
  // Titles and column labels are set once all sizes are done, since the facts are known only then.
  for (size_t k = 0; k < kinds.size(); ++k) {
    tables[k].title = "### " + std::string(kinds[k].name) + ": " + facts[k];
    tables[k].columns.clear();
    for (int mb : options.sizesMb) tables[k].columns.push_back(std::to_string(mb) + " MB");
  }
}

void RunHugeDocument(const Options& options, const Programs& programs, ResultsTable& programTable) {
  // Needs three times HugeBytes, 3 GiB, free in the working directory, or the huge run is skipped
  // with a message.
  if (fs::space(".").available < uintmax_t(3 * HugeBytes)) {
    std::fprintf(stderr, "doc_bench: --huge needs 3 GiB free beside the temporary files\n");
    return;
  }
  std::fprintf(stderr, "doc_bench: 1 GiB\n");
  DocumentFacts doc;
  if (!PrepareDocument(HugeDocumentKind(), HugeBytes, programs, doc)) {
    std::fprintf(stderr, "doc_bench: could not write and build the 1 GiB document\n");
    return;
  }
  char of[64];
  // For example, 12,345,678 lines gives "1 GiB of 12.3 million lines", used in both figure names.
  std::snprintf(of, sizeof of, "1 GiB of %.1f million lines", double(doc.lines) / 1e6);
  // The viewer starts at the first line: it would otherwise go back to the
  // last page, where the run before left it.
  const std::vector<std::string> vird{"./doc.exe", "+1"}, less{"less", "doc.txt"};
  for (int run = 0; run < options.runs; ++run) {
    const Turn turn{programTable, 0, run % 2 == 1};
    Compare(turn, {{"first frame, " + std::string(of) + ", ms", "less"}}, ShownMs(vird, ViewerKeys),
            ShownMs(less, LessKeys));
    // The same starts, timed to the last page through each pager's end key.
    Compare(turn, {{"from the start to the last page (End, G), " + std::string(of) + ", ms", "less"}},
            ShownMs(vird, ViewerKeys, true), ShownMs(less, LessKeys, true));
  }
  RemoveDocumentFiles();
}

void AddImageSizes(const Programs& programs, ResultsTable& programTable) {
  auto size = [](const std::string& path) {
    std::error_code error;
    auto bytes = fs::file_size(path, error);
    // -1 when the file cannot be sized, like a failed measure.
    return error ? -1 : double(bytes);
  };
  AddSample(programTable, {"viewer image, bytes", "static stripped C++ hello world"}, 0, size(programs.vird),
            size(BENCH_HELLO));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: doc_bench [VIRDMAKE] [--runs N] [--sizes MB,MB,...] [--huge]\n");
    return 2;
  }
  // vird is looked for in the same directory as virdmake.
  Programs programs{options.virdmake, (fs::path(options.virdmake).parent_path() / "vird").string()};
  for (const auto& program : {programs.virdmake, programs.vird}) {
    // Both programs must exist and be executable before anything is measured; otherwise the exit
    // code is 2, as for bad options.
    if (access(program.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "doc_bench: no program %s\n", program.c_str());
      return 2;
    }
  }
  UseBenchEnvironment();
  TempTree tree;
  // Start-up reads the reading places as a user's would, but from here.
  setenv("XDG_STATE_HOME", (tree.Path() + "/state").c_str(), 1);
  std::vector<ResultsTable> tables(DocumentKinds().size());
  // Holds the figures tied to no document kind or size: idle costs, foreign targets, the huge
  // document and image sizes.
  ResultsTable programTable{"### The programs", {""}, {}};
  RunDocuments(options, programs, tables, programTable);
  if (options.huge) RunHugeDocument(options, programs, programTable);
  AddImageSizes(programs, programTable);
  std::printf(
      "Medians of %d runs. Every figure is a cost: lower is better, and VIRD/peer below 1 means VIRD costs less.\n",
      options.runs);
  // Exit code 1 when any table lacks a VIRD figure. After the first incomplete table the rest are
  // not checked, but every table is still printed.
  bool complete = VirdComplete(programTable);
  for (const auto& table : tables) {
    PrintTable(table);
    complete = complete && VirdComplete(table);
  }
  PrintTable(programTable);
  if (!complete) std::fprintf(stderr, "doc_bench: some VIRD figures could not be measured (shown as -)\n");
  return complete ? 0 : 1;
}
