/*
 * Turns the builder's command tail into BuilderState. A leading '-' counts as '/' for matching,
 * and each word is tried in this order: help, /TITLE, a target, an option word, /LOGO=, the
 * pending title, then a file name. The first plain word is the input and the second the output; a
 * third, or a slash word that is no host path, stops the reading.
 */
#include "command_line.h"

#include <vector>

#include "REPLACST.h"
#include "dos_helpers.h"
#include "platform/dos_files.h"
#include "string_ops.h"
#include "tokenize.h"

namespace {

constexpr int MaxWords = 7;

// "/TITLE=" and "-TITLE=" lose their "=", so the quoted title is a word.
void SplitTitle(std::string& line) {
  for (const char* option : {"/TITLE=", "-TITLE="}) {
    size_t at = UpperCase(line).find(option);
    // Upper-casing keeps positions, and the '=' sits six bytes after the option's start. It
    // becomes a space, so the title that follows is a word of its own.
    if (at != std::string::npos) line[at + 6] = ' ';
  }
}

struct OptionWord {
  const char* word;
  void (*apply)(BuilderState&);
};

constexpr OptionWord Options[] = {
    {"/DATE=FILE", [](BuilderState& s) { s.dateMode = "F"; }},
    {"/DATE=TODAY", [](BuilderState& s) { s.dateMode = "T"; }},
    {"/DATE=NONE", [](BuilderState& s) { s.dateMode = "N"; }},
    {"/DEBUG", [](BuilderState& s) { s.debug = true; }},
    {"/ENV", [](BuilderState&) {}},
    {"/-ENV", [](BuilderState&) {}},
    {"/OVERWRITE", [](BuilderState& s) { s.overwriteMode = "O"; }},
    {"/-OVERWRITE", [](BuilderState& s) { s.overwriteMode = "N"; }},
    {"/OVERASK", [](BuilderState& s) { s.overwriteMode = ""; }},
};

// A word that starts with "/" and is no option word may still be a host
// path: one with a directory in it, or the name of something that exists.
bool IsHostPath(const std::string& typed) {
  return typed[0] == '/' && (typed.find('/', 1) != std::string::npos || FileExists(typed) || DirectoryExists(typed));
}

}  // namespace

CommandLineResult ReadBuilderCommandLine(const std::string& tail, BuilderState& state,
                                         std::string& badWord) {
  std::string line = TrimBlanks(tail);
  SplitTitle(line);
  std::vector<std::string> words(MaxWords + 1);
  std::string quoted;
  Tokenize(line, ' ', words, quoted);
  bool titleNext = false, targetNext = false;
  int plainWords = 0;
  for (int i = 1; i <= MaxWords; ++i) {
    std::string typed = words[size_t(i)];
    if (typed.empty()) continue;
    std::string word = UpperCase(typed);
    // Only word changes while typed keeps its case, so --target becomes /-TARGET.
    if (word.size() > 1 && word[0] == '-') word[0] = '/';
    if (word == "/?" || word == "/HELP" || word == "HELP") return CommandLineResult::Help;
    if (word == "/TITLE") {
      titleNext = true;
      continue;
    }
    if (word == "/-TARGET") {
      targetNext = true;
      continue;
    }
    if (targetNext || word.rfind("/TARGET=", 0) == 0 || word.rfind("/-TARGET=", 0) == 0) {
      // The name keeps its typed case. After --target it is the whole next word; otherwise it is
      // what follows the '='.
      const std::string name = targetNext ? typed : typed.substr(typed.find('=') + 1);
      targetNext = false;
      state.target = TargetNamed(name);
      if (!state.target) {
        badWord = name;
        return CommandLineResult::UnknownTarget;
      }
      continue;
    }
    bool matched = false;
    for (const auto& option : Options) {
      if (word == option.word) {
        option.apply(state);
        matched = true;
      }
    }
    if (matched) continue;
    if (word.rfind("/LOGO=", 0) == 0) {
      RememberTypedName(typed.substr(6));
      state.logoFile = UpperCaseName(typed.substr(6));
    } else if (titleNext) {
      // Option words are tried first, so after /TITLE a word such as /DEBUG still acts and the
      // title waits for the next word.
      state.title = typed;
      titleNext = false;
    } else if ((word[0] == '/' && !IsHostPath(typed)) || plainWords == 2) {
      badWord = typed;
      return CommandLineResult::Unexpected;
    } else {
      (plainWords++ == 0 ? state.inputFile : state.outputFile) = UpperCaseName(typed);
    }
  }
  // A --target with no word after it leaves targetNext set and is reported as an unknown target
  // with no name.
  return targetNext ? CommandLineResult::UnknownTarget : CommandLineResult::Ok;
}
