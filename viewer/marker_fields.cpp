#include "marker_fields.h"

#include "program_layout.h"

// The builder finds these bytes in the program file by their prefixes and
// writes new contents of the same width over them, so they must stay
// literal and be read from memory at run time: every read goes through a
// volatile pointer the compiler cannot see through.
namespace {

constinit const auto NameMarker = InitialMarker<NameMarkerField>();
constinit const auto TitleMarker = InitialMarker<TitleMarkerField>();
constinit const auto DateMarker = InitialMarker<DateMarkerField>();

const char* volatile NameAt = NameMarker.data();
const char* volatile TitleAt = TitleMarker.data();
const char* volatile DateAt = DateMarker.data();

std::string TrimmedEnd(std::string content) {
  content.erase(content.find_last_not_of(' ') + 1);
  return content;
}

}  // namespace

std::string NameMarkerContent() {
  std::string name = TrimmedEnd(MarkerContent(NameMarkerField, NameAt));
  return name.substr(std::min(name.find_first_not_of(' '), name.size()));
}

std::string TitleMarkerContent() { return TrimmedEnd(MarkerContent(TitleMarkerField, TitleAt)); }
std::string DateMarkerContent() { return TrimmedEnd(MarkerContent(DateMarkerField, DateAt)); }
