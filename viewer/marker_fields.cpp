#include "markers.h"

#include <cstddef>

// The builder finds these bytes in the program file by their prefixes and
// writes new contents of the same width over them, so they must stay
// literal and be read from memory at run time: every read goes through a
// volatile pointer the compiler cannot see through.
extern const char NameMarker[17];
extern const char TitleMarker[53];
extern const char DateMarker[23];
const char NameMarker[17] = "<0>=<<  VIRD  >>";
const char TitleMarker[53] = "<1>=<<123456789_123456789_123456789_123456789_1234>>";
const char DateMarker[23] = "<2>=<<123456789_1234>>";

namespace {

const char* volatile NameAt = NameMarker;
const char* volatile TitleAt = TitleMarker;
const char* volatile DateAt = DateMarker;

constexpr size_t PrefixLength = 6;

std::string Content(const char* marker, size_t width) {
  std::string content(marker + PrefixLength, width);
  content.erase(content.find_last_not_of(' ') + 1);
  return content;
}

}  // namespace

std::string NameMarkerContent() {
  std::string name = Content(NameAt, 8);
  return name.substr(name.find_first_not_of(' ') == std::string::npos ? name.size()
                                                                       : name.find_first_not_of(' '));
}

std::string TitleMarkerContent() { return Content(TitleAt, 44); }
std::string DateMarkerContent() { return Content(DateAt, 14); }
