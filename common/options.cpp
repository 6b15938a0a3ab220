#include "options.h"

#include <algorithm>
#include <cstdlib>

#include "EXTFSPEC.h"
#include "REPLACST.h"
#include "RINSTR.h"
#include "code_strings.h"
#include "dos_helpers.h"
#include "file_io.h"
#include "option_output.h"
#include "platform/dos_files.h"
#include "settings_file.h"
#include "string_ops.h"

std::string IniFileName;

namespace {

// A value that expands into itself (X=%X%) would never end: after this
// many replacements the rest of the text is left as it stands.
constexpr int MaxReplacements = 1000;
// The longest string the programs handle; a value that names itself twice
// doubles the text with every replacement and must stop somewhere.
constexpr size_t MaxTextLength = 32767;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::string Words(const std::string& text) { return " " + UpperCase(text) + " "; }

std::string Getenv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

// Commas outside double quotes become "=": SET VIRD=/PORT,LPT2: is /PORT=LPT2:.
std::string EnvironmentOptions(const std::string& name) {
  std::string value = Getenv(name);
  bool quoted = false;
  for (char& c : value) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) c = '=';
  }
  return value;
}

bool IsNoFile(const std::string& word) {
  std::string w = UpperCase(word);
  return w == "/-I" || w == "/INULL" || w == "/INUL:";
}

// The settings file chosen by the words of the command line and the
// environment variable: none, a name given with /I, or the name to look for.
struct FileChoice {
  std::string name;
  bool none = false, named = false;
};

FileChoice ChooseFile(const std::string& words, const std::string& defaultIni) {
  std::vector<std::string> list(64);
  SplitWords(words, ' ', list);
  FileChoice c;
  for (size_t i = 1; i < list.size(); ++i) {
    if (UpperCase(list[i]) == "/-I") c.none = true;
  }
  for (size_t i = 1; i < list.size(); ++i) {
    const std::string& w = list[i];
    if (UpperCase(w).rfind("/I", 0) != 0) continue;
    std::string head = w.substr(0, w.find('='));
    if (Has(head, ".")) {
      c.name = w.substr(2);
      RememberTypedName(c.name);
      c.none = false;
    } else if (IsNoFile(head)) {
      c.none = true;
      c.name.clear();
    }
  }
  c.named = !c.name.empty();
  if (c.none || c.named) return c;
  std::string xk = Getenv("XK");
  c.none = IsNoFile(xk);
  c.name = xk.empty() ? defaultIni : xk;
  return c;
}

// The completed name of the chosen file when it exists, else "". A host
// path with characters DOS names may not hold is taken as it is given.
std::string Locate(const std::string& name, std::string& shown) {
  shown = name;
  if (name.find_first_of("\\:/") == std::string::npos) return FindOnPath(name);
  int status = 0;
  std::string full;
  EXTFSPEC(name, "", full, status);
  if (status >= 0) shown = full;
  if (status == FspecValid && FileExists(full)) return full;
  return FileExists(name) ? name : "";
}

std::string ProgramDirectory() {
  std::string program = ProgramPath();
  int slash = 0;
  RINSTR(program, "\\", slash);
  return program.substr(0, size_t(slash));
}

// A settings file that is there but cannot be read ends the program: no
// message covers it, and going on without it would hide the fault. One
// too large to be one is passed over, with a notice.
std::string ReadWhole(const std::string& name, OptionText& o) {
  std::string text;
  int error = ReadSettingsFile(name, text);
  if (error == FileTooLarge) o.notice = TooLargeNotice(name);
  else if (error) EndWithError(FileErrorReport("cannot read " + ShownName(name), error), 1);
  return text;
}

// A file the search found in the current directory came with whatever the
// user is looking at (an unpacked archive), unless that directory is the
// program's own.
bool FromElsewhere(const std::string& found) {
  return found.find_first_of("\\/") == std::string::npos && !IsCurrentDirectory(ProgramDirectory());
}

std::string SettingsText(const std::string& cmd, const std::string& env, const std::string& defaultIni,
                         OptionText& o) {
  FileChoice choice = ChooseFile(cmd + " " + env, defaultIni);
  const std::string& name = choice.name;
  if (choice.none) return "";
  bool talk = !OutputRedirected() && !Has(Words(cmd + " " + env), " /Q ");
  std::string shown, found = Locate(name, shown);
  if (found.empty()) {
    if (talk && UpperCase(name) != UpperCase(defaultIni)) {
      OptionPrintLine("Init file " + ShownName(shown) + " could not be found.  Skipping.");
    }
    return "";
  }
  if (talk) OptionPrintLine("Reading " + ShownName(found) + "...");
  std::string text = ReadWhole(found, o);
  if (!o.notice.empty()) return "";
  IniFileName = found;
  o.fileHere = !choice.named && FromElsewhere(found);  // a file named with /I is the user's choice
  return SettingsFileOptions(text, UpperCase(defaultIni.substr(0, defaultIni.find('.'))));
}

std::string TrimLeft(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// PATH holds host directories, joined with "/"; the program's own
// directory is in DOS form.
char DirectorySeparator(const std::string& dir) { return dir.find('/') != std::string::npos ? '/' : '\\'; }

bool ForbiddenInName(const std::string& name) {
  return name.find_first_of(" .\"/\\[]:|<>+=;,*?") != std::string::npos;
}

// True when it replaced any.
bool ResolveReferences(std::string& text) {
  int replacements = 0;
  for (size_t p = text.find('%'); p != std::string::npos;) {
    size_t q = text.find('%', p + 1);
    if (q == std::string::npos) break;
    std::string name = text.substr(p + 1, q - p - 1);
    std::string value = name.empty() || ForbiddenInName(name) ? "" : Getenv(UpperCase(name));
    if (value.empty()) {
      p = q;
      continue;
    }
    if (++replacements > MaxReplacements) break;
    bool replaced = false, bad = false;
    REPLACST(text, "%" + name + "%", value, replaced, bad);
    if (text.size() > MaxTextLength) {
      text.resize(MaxTextLength);
      break;
    }
    p = text.find('%', p);
  }
  return replacements > 0;
}

// The sources one after another, their references resolved each on its
// own, so that where each begins stays known.
void Join(std::string (&parts)[3], OptionText& o) {
  bool resolved = false;
  if (!Has(UpperCase(parts[0] + parts[1] + parts[2]), NoEnvironmentWord)) {
    for (int i = 0; i < 3; ++i) resolved = ResolveReferences(parts[i]) || resolved;
  }
  o.text = parts[0] + parts[1] + parts[2];
  o.text.erase(o.text.find_last_not_of(' ') + 1);
  if (resolved && o.text.size() > MaxTextLength) o.text.resize(MaxTextLength);
  o.variableAt = std::min(parts[0].size(), o.text.size());
  o.commandAt = std::min(parts[0].size() + parts[1].size(), o.text.size());
}

}  // namespace

std::string SettingsFileOptions(const std::string& wholeText, const std::string& section) {
  std::string fileText = wholeText.substr(0, wholeText.find('\x1a'));  // the end-of-file mark
  std::string options;
  bool active = true;
  size_t start = 0;
  while (start < fileText.size()) {
    size_t end = fileText.find_first_of("\r\n", start);
    if (end == std::string::npos) end = fileText.size();
    std::string line = TrimBlanks(fileText.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '\'' || line[0] == ':') continue;
    if (line[0] == '[') {
      active = UpperCase(line) == "[" + section + "]";
      continue;
    }
    if (!active || line[0] != '/') continue;
    for (const char* comment : {"  ;", " /*"}) {
      size_t cut = line.find(comment);
      if (cut != std::string::npos && cut > 0) line.erase(cut);
    }
    options += TrimBlanks(line) + " ";
  }
  return options;
}

OptionText CollectOptions(const std::string& defaultIni, const std::string& commandTail, bool mono,
                          std::string& emblemText, bool commandLineOnly) {
  std::string cmd = TrimBlanks(commandTail);
  std::string spaced = Words(cmd);
  IniFileName.clear();
  OptionText o;
  if (Has(spaced, " /? ") || Has(spaced, " /HELP ")) {
    o.text = Has(spaced, "/MONO") || Has(spaced, "/-COLOR") ? "/MONO /?" : "/?";
    return o;
  }
  std::string env = commandLineOnly ? "" : EnvironmentOptions(UpperCase(defaultIni.substr(0, defaultIni.find('.'))));
  o.secure = SecureWanted(cmd + " " + env);
  std::string file = commandLineOnly || o.secure ? "" : SettingsText(cmd, env, defaultIni, o);
  if (!o.notice.empty()) OptionPrintLine(o.notice);
  std::string parts[] = {TrimLeft(file + " "), TrimLeft(env + " "), cmd};
  Join(parts, o);
  std::string upper = UpperCase(o.text);
  if (Has(upper, DebugWord)) OptionPrintLine("/DEBUG: " + o.text);
  for (const char* word : CodeTableWords) {
    if (Has(upper, word)) HexTable(mono, emblemText);
  }
  return o;
}

int FirstSlotAt(const std::string& text, size_t at, WordSplitter split, int slots) {
  std::vector<std::string> words(size_t(slots) + 1);
  split(text.substr(0, at), words);
  if (!words[0].empty()) return slots + 1;
  int last = slots;
  while (last > 0 && words[size_t(last)].empty()) --last;
  return last + 1;
}

bool StartsTextWideWord(const std::string& text, size_t at) {
  for (std::string word : {NoEnvironmentWord, DebugWord, CodeTableWords[0], CodeTableWords[1]}) {
    if (UpperCase(text.substr(at, word.size())) == word) return true;
  }
  return false;
}

bool NoColorWanted() { return !Getenv("NO_COLOR").empty(); }

bool SecureWanted(const std::string& words) {
  std::string spaced = Words(words);
  return !Getenv("VIRD_SECURE").empty() || Has(spaced, " /SECURE ") || Has(spaced, " -SECURE ");
}

std::string FindOnPath(const std::string& name) {
  std::string path = Getenv("PATH");
  for (char& c : path) {
    if (c == ':') c = ';';
  }
  std::string list = ";" + ProgramDirectory() + ";" + path + ";";
  // A directory named twice (/bin is /usr/bin on most systems) is looked in once.
  std::vector<std::string> searched;
  for (size_t start = 0, semi; (semi = list.find(';', start)) != std::string::npos; start = semi + 1) {
    std::string dir = list.substr(start, semi - start);
    const std::string identity = DosFileIdentity(dir.empty() ? "." : dir);
    if (std::find(searched.begin(), searched.end(), identity) != searched.end()) continue;
    searched.push_back(identity);
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += DirectorySeparator(dir);
    if (DosFileSpelledIn(dir, name)) return dir + name;
  }
  return "";
}

void SplitWords(const std::string& text, char delim, std::vector<std::string>& words) {
  for (auto& w : words) w.clear();
  std::string rest = TrimBlanks(text);
  for (size_t i = 1; i < words.size(); ++i) {
    size_t cut = rest.find(delim);
    if (cut == std::string::npos) {
      words[i] = rest;
      rest.clear();
      break;
    }
    words[i] = rest.substr(0, cut);
    rest = TrimLeft(rest.substr(cut + 1));
  }
  if (!words.empty()) words[0] = rest;
}
