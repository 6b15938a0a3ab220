#include "status_row.h"

#include <algorithm>

#include "text_columns.h"

namespace {

constexpr int DateWidth = 14;

std::string Number(int64_t n, size_t places) {
  std::string digits = std::to_string(n);
  return std::string(places - std::min(places, digits.size()), ' ') + digits;
}

size_t Digits(int64_t a, int64_t b, size_t least) {
  return std::max({least, std::to_string(a).size(), std::to_string(b).size()});
}

// Cut or padded to exactly `width` columns.
std::string Field(const std::string& text, int width) {
  std::string cut = CutToColumns(text, std::string::npos, width);
  return cut + std::string(size_t(width - TextColumns(cut)), ' ');
}

// The numbers' part, from the roomiest form down to the least.
std::string NumbersPart(const StatusFields& f, int width) {
  size_t lines = Digits(f.top, f.lines, 5), columns = Digits(f.left, f.longest, 4);
  const std::string forms[] = {
      "Line " + Number(f.top, lines) + ":" + Number(f.lines, lines) + " Col " + Number(f.left, columns) + ":" +
          Number(f.longest, columns) + "===",
      "Line " + std::to_string(f.top) + ":" + std::to_string(f.lines) + " Col " + std::to_string(f.left) + ":" +
          std::to_string(f.longest),
      "Line " + std::to_string(f.top) + " Col " + std::to_string(f.left),
  };
  for (const std::string& form : forms) {
    if (int(form.size()) <= width) return form;
  }
  return forms[2];
}

std::string TitlePart(const StatusFields& f, int room) {
  std::string tail = f.date.empty() ? " " : " " + Field(f.date, DateWidth) + " ";
  int title = room - 2 - TextColumns(tail);
  if (title >= 1) return "==" + Field(f.title, title) + tail;
  if (!f.date.empty() && room > DateWidth + 2) return std::string(size_t(room - DateWidth - 2), '=') + tail;
  return room > 0 ? std::string(size_t(room - 1), '=') + " " : "";
}

}  // namespace

std::string StatusRow(const StatusFields& fields, int width) {
  std::string numbers = NumbersPart(fields, width);
  return TitlePart(fields, width - int(numbers.size())) + numbers;
}
