// The option text a program starts with. The input is up to four fields
// split at zero bytes: the command tail, the VIRD variable, VIRD.INI in a
// directory on PATH, and the value of FUZZ for %FUZZ% references.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "fuzz_support.h"
#include "options.h"
#include "platform/memory_backend.h"
#include "string_ops.h"

namespace {

std::string IniDirectory;

// Bytes after a fourth zero byte are not used.
std::vector<std::string> Fields(const std::string& input) {
  std::vector<std::string> fields;
  for (size_t start = 0, zero = 0; fields.size() < 4 && zero != std::string::npos; start = zero + 1) {
    zero = input.find('\0', start);
    fields.push_back(input.substr(start, zero - start));
  }
  fields.resize(4);
  return fields;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

bool AsksForHelp(const std::string& tail) {
  std::string words = " " + UpperCase(TrimBlanks(tail)) + " ";
  return Has(words, " /? ") || Has(words, " /HELP ");
}

// Host devices and kernel files can block a read or never end: the
// settings file is looked for among plain files only.
bool NamesHostSpecialFiles(const std::string& text) {
  std::string upper = UpperCase(text);
  return Has(upper, "DEV") || Has(upper, "PROC") || Has(upper, "SYS");
}

// Inputs are at most 16 KB, so only references can reach the longest string.
constexpr size_t MaxFuzzText = 32767;

void CheckFileOptions(const std::string& options) {
  if (options.empty()) return;
  FUZZ_CHECK(options.front() == '/' && options.back() == ' ');
  FUZZ_CHECK(options.find_first_of("\r\n") == std::string::npos);
}

void CheckCollected(const std::vector<std::string>& f, const std::string& fileOptions, const std::string& text) {
  bool references = std::any_of(f.begin(), f.end(), [](const std::string& s) { return Has(s, "%"); });
  std::string leading = TrimBlanks(fileOptions);
  // The settings file's options come first.
  if (!references && IniFileName == IniDirectory + "/VIRD.INI") FUZZ_CHECK(text.rfind(leading, 0) == 0);
  // References stop growing the text at the longest string.
  if (references) FUZZ_CHECK(text.size() <= MaxFuzzText);
  // A value that brings in no reference of its own leaves none behind,
  // unless the text was cut at the longest string.
  bool expands = !Has(UpperCase(text), NoEnvironmentWord) && !f[3].empty() && !Has(f[3], "%") && !Has(f[1], "%");
  if (expands && text.size() < MaxFuzzText) FUZZ_CHECK(!Has(text, "%FUZZ%"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseMemoryBackend();
  char dir[] = "/tmp/vird-fuzz-options-XXXXXX";
  FUZZ_CHECK(mkdtemp(dir) != nullptr);
  IniDirectory = dir;
  clearenv();
  setenv("PATH", dir, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> f = Fields(Bytes(data, size));
  std::string& tail = f[0];
  if (NamesHostSpecialFiles(tail) || NamesHostSpecialFiles(f[1])) return 0;
  // /?HEX and /?&H show the code table and end the process; a help
  // request returns before the text is looked at.
  if (!AsksForHelp(tail)) {
    for (auto& field : f) std::replace(field.begin(), field.end(), '?', '!');
  }
  setenv("VIRD", f[1].c_str(), 1);
  setenv("FUZZ", f[3].c_str(), 1);
  std::ofstream(IniDirectory + "/vird.ini", std::ios::binary) << f[2];
  std::string fileOptions = SettingsFileOptions(f[2], "VIRD");
  CheckFileOptions(fileOptions);
  std::string emblem;
  std::string text = CollectOptions("VIRD.INI", tail, false, emblem).text;
  if (AsksForHelp(tail)) FUZZ_CHECK(text == "/?" || text == "/MONO /?");
  else CheckCollected(f, fileOptions, text);
  return 0;
}
