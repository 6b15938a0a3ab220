/*
 * WINDMAN builds three frame strings for a border style: the top, one middle row and the bottom.
 * It writes them around the inner rectangle, puts an optional bracketed title in the top line,
 * then draws the shadow. When grow is not 0, it starts from a collapsed rectangle at the centre
 * and redraws the whole frame at each step outward, until the step reaches the target. Look
 * bundles the attributes, title, shadow, page and fast flag that every write uses.
 */
#include "WINDMAN.h"

#include <algorithm>
#include <cstdint>

#include "keyboard_mouse.h"
#include "screen.h"

namespace {

struct Border {
  uint8_t topLeft, topRight, left, right, bottomLeft, bottomRight, top, bottom;
};

// Borders[style - 1] holds the eight characters in the field order of Border.
constexpr Border Borders[] = {
    {0xDA, 0xBF, 0xB3, 0xB3, 0xC0, 0xD9, 0xC4, 0xC4},
    {0xC9, 0xBB, 0xBA, 0xBA, 0xC8, 0xBC, 0xCD, 0xCD},
    {0xD6, 0xB7, 0xBA, 0xBA, 0xD3, 0xBD, 0xC4, 0xC4},
    {0xD5, 0xB8, 0xB3, 0xB3, 0xD4, 0xBE, 0xCD, 0xCD},
    {0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDC, 0xDF},
};

constexpr uint8_t LightShade = 0xB0;
constexpr uint8_t DarkShadow = 0x08;

struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

struct Look {
  int style;
  uint8_t attr, titleAttr;
  const std::string& title;
  int shadow;
  int page;
  bool fast;
};

struct FrameLines {
  std::string top, middle, bottom;
};

// A negative count gives an empty string.
std::string Copies(int count, uint8_t c) { return std::string(size_t(std::max(count, 0)), char(c)); }

FrameLines LinesFor(int style, int width) {
  if (style < 1 || style > 5) {
    // Any style outside 1..5 draws blanks in the box attribute where the frame would be.
    std::string blank = Copies(width + 2, ' ');
    return {blank, blank, blank};
  }
  const Border& b = Borders[style - 1];
  return {char(b.topLeft) + Copies(width, b.top) + char(b.topRight),
          char(b.left) + Copies(width, ' ') + char(b.right),
          char(b.bottomLeft) + Copies(width, b.bottom) + char(b.bottomRight)};
}

void Put(const std::string& text, int row, int col, uint8_t attr, const Look& look) {
  PutText(text, row, col, attr, look.page, look.fast);
}

void DrawTopLine(std::string line, const Rect& r, const Look& look) {
  // The title needs a line longer than 3. It is cut to size - 4, so "[title]" fits between the
  // corners. A width of 10 gives a 12-cell line and a title of at most 8 characters.
  if (look.title.empty() || line.size() <= 3) {
    Put(line, r.top - 1, r.left - 1, look.attr, look);
    return;
  }
  std::string title = look.title.substr(0, line.size() - 4);
  line.replace(1, title.size() + 2, "[" + title + "]");
  Put(line, r.top - 1, r.left - 1, look.attr, look);
  // The title is written again over its bracketed copy, starting just after "[", in its own
  // attribute.
  Put(title, r.top - 1, r.left + 1, look.titleAttr, look);
}

// A side strip beside the frame and a strip along the row below it.
void ShadeAttr(const Rect& r, int sideCol, int bottomFrom, int bottomTo, uint8_t attr, const Look& look) {
  // The side strip covers two columns from the top row to the frame's bottom row; the bottom strip
  // lies on the row under the frame.
  FillAttr(r.top, sideCol, r.bottom + 1, sideCol + 1, attr, look.page, look.fast);
  FillAttr(r.bottom + 2, bottomFrom, r.bottom + 2, bottomTo, attr, look.page, look.fast);
}

void DrawShadow(const Rect& r, const Look& look) {
  if (look.shadow == -1 || look.shadow == -2) {
    // -1 and -2 shade on the left, from left - 3, and along the bottom up to right - 1; they
    // differ only in attribute.
    ShadeAttr(r, r.left - 3, r.left - 3, r.right - 1, look.shadow == -1 ? 0x00 : DarkShadow, look);
  } else if (look.shadow <= -3) {
    ShadeAttr(r, r.right + 2, r.left + 1, r.right + 3, DarkShadow, look);
  } else if (look.shadow > 0) {
    // A positive shadow replaces characters with LightShade in that attribute, where the negative
    // ones change only attributes.
    uint8_t attr = uint8_t(look.shadow);
    for (int row = r.top; row <= r.bottom + 1; ++row) Put(Copies(2, LightShade), row, r.left - 3, attr, look);
    Put(Copies(r.right - r.left + 3, LightShade), r.bottom + 2, r.left - 3, attr, look);
  }
}

void DrawFrame(const Rect& r, const Look& look) {
  FrameLines lines = LinesFor(look.style, r.right - r.left + 1);
  DrawTopLine(lines.top, r, look);
  // Every middle row is written whole, so the inner area is cleared to blanks in the box
  // attribute.
  for (int row = r.top; row <= r.bottom; ++row) Put(lines.middle, row, r.left - 1, look.attr, look);
  Put(lines.bottom, r.bottom + 1, r.left - 1, look.attr, look);
  DrawShadow(r, look);
}

Rect Collapsed(const Rect& target) {
  int h = target.bottom - target.top + 1, w = target.right - target.left + 1;
  // For rows 1..5 and columns 1..20, this gives row 3..3 and columns 11..10, an empty span that
  // the first step opens.
  return {target.top + h / 2, target.left + w / 2, target.bottom - h / 2, target.right - w / 2};
}

// The longer side moves faster, so both reach the target together.
void GrowthSteps(const Rect& target, int& rowStep, int& colStep) {
  int h = target.bottom - target.top + 1, w = target.right - target.left + 1;
  rowStep = colStep = 1;
  // For h = 5 and w = 20, colStep = (2 + 20) / 5 = 4 and rowStep = 1.
  if (w < h) rowStep = (w / 2 + h) / std::max(w, 1);
  else colStep = (h / 2 + w) / std::max(h, 1);
  rowStep = std::max(rowStep, 1);
  colStep = std::max(colStep, 1);
}

Rect StepToward(const Rect& now, const Rect& target, int rowStep, int colStep) {
  // Each edge is clamped to the target, so the frame never overshoots it.
  return {std::max(now.top - rowStep, target.top), std::max(now.left - colStep, target.left),
          std::min(now.bottom + rowStep, target.bottom), std::min(now.right + colStep, target.right)};
}

void Grow(const Rect& target, int grow, const Look& look) {
  int rowStep = 1, colStep = 1;
  GrowthSteps(target, rowStep, colStep);
  Rect now = Collapsed(target);
  // The loop draws at least once, and its last frame is the target itself. A negative grow steps
  // without waiting.
  do {
    now = StepToward(now, target, rowStep, colStep);
    DrawFrame(now, look);
    if (grow > 0) WaitScanLines(grow);
  } while (!(now == target));
}

}  // namespace

void WINDMAN(int top, int left, int bottom, int right, int style, int foreground, int background, int grow,
             int shadow, int titleForeground, const std::string& title, int page, bool fast) {
  // The title's attribute uses the box's background.
  Look look{style, MakeAttr(foreground, background), MakeAttr(titleForeground, background), title, shadow, page, fast};
  Rect target{top, left, bottom, right};
  if (grow == 0) DrawFrame(target, look);
  else Grow(target, grow, look);
}
