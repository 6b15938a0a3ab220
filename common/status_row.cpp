#include "status_row.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text_columns.h"

namespace {

constexpr int DateWidth = 14;

int Digits(int64_t a, int64_t b, int least) {
  return std::max({least, int(std::to_string(a).size()), int(std::to_string(b).size())});
}

// Cut or padded to exactly `width` columns.
std::string Field(const std::string& text, int width) {
  std::string cut = CutToColumns(text, std::string::npos, width);
  return cut + std::string(size_t(width - TextColumns(cut)), ' ');
}

// The numbers' part, from the roomiest form down to the least.
std::string NumbersPart(const StatusFields& f, int width) {
  const long long top = f.top, lines = f.lines, left = f.left, longest = f.longest;
  const int l = Digits(top, lines, 5), c = Digits(left, longest, 4);
  char form[96];
  std::snprintf(form, sizeof form, "Line %*lld:%*lld Col %*lld:%*lld===", l, top, l, lines, c, left, c, longest);
  if (int(std::strlen(form)) > width) std::snprintf(form, sizeof form, "Line %lld:%lld Col %lld:%lld", top, lines, left, longest);
  if (int(std::strlen(form)) > width) std::snprintf(form, sizeof form, "Line %lld Col %lld", top, left);
  return form;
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
