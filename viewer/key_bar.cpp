/*
 * Builds the top row's key bar as a string for a given width, and maps a click column back to a
 * button's command. KeyBarFor and MouseBarCode both count the fitting buttons with ButtonsShown,
 * so a click lines up with the bar when the bar was made for ScreenColumns().
 */
#include "key_bar.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/keys.h"
#include "platform/video.h"

namespace {

struct BarButton {
  std::string_view label;
  int code;
};

// The bar shows Alt-D where Alt-C stands; both copy. F3's button takes the
// blank after it too.
constexpr BarButton Buttons[] = {
    {"[F1=Help]", KeyF1}, {"[Esc]", KeyEsc},   {"[Alt-M]", KeyAltM}, {"[Alt-B]", KeyAltB}, {"[Alt-D]", KeyAltC},
    {"[PgUp]", KeyPgUp},  {"[PgDn]", KeyPgDn}, {"[Find]", 'f'},      {"[F3] ", KeyF3},     {"\x1b", KeyLeft},
    {"\x1a", KeyRight},   {"\x18", KeyUp},     {"\x19", KeyDown},
};

constexpr std::string_view Lead = "==";
constexpr int Tail = 3;  // " ==" at the least

const std::string KeyboardLong = "== Press F1 for Help, PgDn, PgUp, Esc to Quit ";
const std::string KeyboardShort = "== F1 Help, PgDn, PgUp, Esc Quit ";

// The buttons that fit, each after a blank.
size_t ButtonsShown(int width) {
  // Room for the lead and a tail of at least three is taken first, and each button then costs a
  // blank plus its label. At width 80 all 13 buttons fit, with used reaching exactly 80; at width
  // 40 four fit, reaching 37, since the next would make 45.
  int used = int(Lead.size()) + Tail;
  size_t n = 0;
  while (n < std::size(Buttons) && used + 1 + int(Buttons[n].label.size()) <= width) used += 1 + int(Buttons[n++].label.size());
  return n;
}

std::string Filled(std::string bar, int width) { return bar + std::string(size_t(std::max(0, width - int(bar.size()))), '='); }

}  // namespace

std::string KeyBarFor(bool mouse, int width) {
  // The long text is 46 characters and is taken only with two columns to spare, so from width 48;
  // the cut keeps the short one within narrower rows.
  if (!mouse) return Filled(int(KeyboardLong.size()) + 2 <= width ? KeyboardLong : KeyboardShort, width).substr(0, size_t(width));
  std::string bar(Lead);
  for (size_t i = 0; i < ButtonsShown(width); ++i) bar.append(" ").append(Buttons[i].label);
  return Filled(bar + " ", width);
}

int MouseBarCode(int column) {
  // Columns count from 1: the lead fills 1 and 2 and a blank fills 3, so [F1=Help] spans 4 to 12
  // and [Esc] starts at 14.
  int from = int(Lead.size()) + 2;
  for (size_t i = 0; i < ButtonsShown(ScreenColumns()); ++i) {
    int to = from + int(Buttons[i].label.size()) - 1;
    if (column >= from && column <= to) return Buttons[i].code;
    from = to + 2;
  }
  return 0;
}
