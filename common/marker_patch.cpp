// The builder's side of the marker fields, kept apart from the rest of the
// layout so that the viewer, which never writes a marker, links none of it.
#include "program_layout.h"

namespace {
std::string Prefix(const MarkerField& f) { return std::string("<") + f.number + ">=<<"; }
}  // namespace

std::string MarkerPattern(const MarkerField& f) { return Prefix(f) + ".."; }

std::string FilledMarker(const MarkerField& f, const std::string& content) {
  std::string fitted = content.substr(0, f.width);
  fitted.resize(f.width, ' ');
  return Prefix(f) + fitted + ">>";
}

bool FindMarkerContent(const std::string& image, const MarkerField& f, std::string& content) {
  const std::string prefix = Prefix(f);
  for (size_t at = image.find(prefix); at != std::string::npos; at = image.find(prefix, at + 1)) {
    if (image.compare(at + MarkerPrefixLength + f.width, 2, ">>") != 0) continue;
    content = image.substr(at + MarkerPrefixLength, f.width);
    return true;
  }
  return false;
}
