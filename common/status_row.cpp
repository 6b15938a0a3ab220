/*
 * Builds the status row, width columns wide, as three parts: the title with the date and a fill of
 * '=', an optional percent, and the line and column numbers at the right. The numbers are laid out
 * first in the fullest form that fits. The percent is shown only where the whole title still fits
 * beside it, and the title part takes what room is left.
 */
#include "status_row.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "program_layout.h"
#include "text_columns.h"

namespace {

constexpr int DateWidth = int(DateMarkerField.width);
constexpr int TitleWidth = int(TitleMarkerField.width);
constexpr int PercentWidth = 5;  // "100% "

// The widest of the two numbers, at least least digits: 123456 and 2000000 give 7.
int Digits(int64_t a, int64_t b, int least) {
  return std::max({least, int(std::to_string(a).size()), int(std::to_string(b).size())});
}

// Cut or padded to exactly `width` columns.
std::string Field(const std::string& text, int width) {
  std::string cut = CutToColumns(text, std::string::npos, width);
  return cut + std::string(size_t(width - TextColumns(cut)), ' ');
}

// A single blank without a date, otherwise the padded date between blanks.
std::string DateTail(const StatusFields& f) { return f.date.empty() ? " " : " " + Field(f.date, DateWidth) + " "; }

// The numbers' part, from the roomiest form down to the least.
std::string NumbersPart(const StatusFields& f, int width) {
  const long long top = f.top, lines = f.lines, left = f.left, longest = f.longest;
  const int l = Digits(top, lines, 5), c = Digits(left, longest, 4);
  char form[96];
  // Each number pair is padded to a common width, and the trailing "===" marks this form for
  // PercentPart.
  std::snprintf(form, sizeof form, "Line %*lld:%*lld Col %*lld:%*lld===", l, top, l, lines, c, left, c, longest);
  if (int(std::strlen(form)) > width) std::snprintf(form, sizeof form, "Line %lld:%lld Col %lld:%lld", top, lines, left, longest);
  if (int(std::strlen(form)) > width) std::snprintf(form, sizeof form, "Line %lld Col %lld", top, left);
  return form;
}

// Room the title's field leaves is filled, so the numbers end the row.
std::string Filled(std::string part, int room) {
  int gap = room - TextColumns(part);
  // With room 20 and a 15-column part, the gap of 5 adds four '=' and a blank.
  if (gap > 1) part += std::string(size_t(gap - 1), '=');
  return gap > 0 ? part + " " : part;
}

std::string TitlePart(const StatusFields& f, int room) {
  std::string tail = DateTail(f);
  // Two columns go to the leading "==", and the title's field is never wider than its marker
  // field.
  int title = std::min(room - 2 - TextColumns(tail), TitleWidth);
  if (title >= 1) return Filled("==" + Field(f.title, title) + tail, room);
  // When no title column fits, the date stays if there is room for it, otherwise only '=' ending
  // in a blank.
  if (!f.date.empty() && room > DateWidth + 2) return std::string(size_t(room - DateWidth - 2), '=') + tail;
  return room > 0 ? std::string(size_t(room - 1), '=') + " " : "";
}

// The percent where the whole title and the padded numbers leave room.
std::string PercentPart(const StatusFields& f, const std::string& numbers, int room) {
  // Only with the padded numbers form, and never with a negative percent.
  if (f.percent < 0 || numbers.back() != '=') return "";
  int titleRoom = std::min(room - PercentWidth - 2 - TextColumns(DateTail(f)), TitleWidth);
  if (titleRoom < std::min(TextColumns(f.title), TitleWidth)) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%3d%% ", std::clamp(f.percent, 0, 100));
  return text;
}

}  // namespace

std::string StatusRow(const StatusFields& fields, int width) {
  std::string numbers = NumbersPart(fields, width);
  int room = width - int(numbers.size());
  std::string percent = PercentPart(fields, numbers, room);
  return TitlePart(fields, room - int(percent.size())) + percent + numbers;
}
