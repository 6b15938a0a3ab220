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
