/*
 * Derives the output program's file name from the typed name and the input's, and the display name
 * it carries.
 */
#include "output_name.h"

#include "string_ops.h"

namespace {

size_t LastComponent(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

bool TakesInputName(const std::string& name) {
  std::string last = name.substr(LastComponent(name));
  return last.empty() || last == "." || last == "..";
}

std::string OutputNameFor(std::string name, const std::string& input) {
  if (TakesInputName(name)) {
    // For "." the name becomes "./" plus the input's last component. For example "." with
    // "README.TXT" gives "./README.TXT", then "./README.EXE".
    if (LastComponent(name) < name.size()) name += '/';  // "." or ".."
    name += input.substr(LastComponent(input));
  }
  std::string last = name.substr(LastComponent(name));
  std::string exe = UpperCaseName(last) == last ? "EXE" : "exe";
  size_t dot = name.find_last_of('.');
  // A dot at or before the last component's start is not an extension: ".profile" becomes
  // ".profile.exe", not ".exe".
  return dot == std::string::npos || dot <= LastComponent(name) ? name + "." + exe : name.substr(0, dot + 1) + exe;
}

// The viewer shows the name as PC characters, as it shows everything.
std::string BaseNameOf(const std::string& output) {
  std::string base = output.substr(LastComponent(output));
  // Drops the last four characters, the ".EXE" or ".exe" that OutputNameFor gives every name.
  return PcText(base.substr(0, base.size() - 4));
}
