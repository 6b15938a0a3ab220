/*
 * Walks the template once from left to right, copying plain characters and taking one value per
 * field in order. A field past the last value gets empty text or zero.
 */
#include "format_using.h"

#include "text_columns.h"

namespace {

// Cut and padded in screen columns, so UTF-8 text keeps the layout.
std::string TextField(const UsingValue& v, size_t width) {
  std::string text = CutToColumns(v.isText ? v.text : std::to_string(v.number), std::string::npos, int(width));
  // The padding is the field width less the screen columns of the cut text, not its byte count.
  return text + std::string(width - size_t(TextColumns(text)), ' ');
}

std::string NumberField(const UsingValue& v, size_t width) {
  // A text value given to a number field prints as 0.
  std::string digits = v.isText ? "0" : std::to_string(v.number);
  // A number wider than its field comes out whole: 12345 in "###" gives "%12345".
  if (digits.size() > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string FormatUsing(const std::string& templ, const std::vector<UsingValue>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < templ.size();) {
    size_t close = templ[i] == '\\' ? templ.find('\\', i + 1) : std::string::npos;
    if (close != std::string::npos) {
      out += TextField(next < values.size() ? values[next] : UsingValue{std::string()}, close - i + 1);
      ++next;
      i = close + 1;
    } else if (templ[i] == '#') {
      size_t end = templ.find_first_not_of('#', i);
      if (end == std::string::npos) end = templ.size();
      out += NumberField(next < values.size() ? values[next] : UsingValue{0LL}, end - i);
      ++next;
      i = end;
    } else {
      out += templ[i++];
    }
  }
  return out;
}
