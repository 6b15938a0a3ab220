#include "ShowPage.h"

#include <algorithm>

#include "document_line.h"
#include "file_io.h"
#include "platform/video.h"
#include "found_text.h"
#include "keyboard_mouse.h"
#include "line_index.h"
#include "line_text.h"
#include "place_report.h"
#include "platform/console.h"
#include "program_layout.h"
#include "screen.h"
#include "startup.h"
#include "status_row.h"
#include "string_ops.h"
#include "text_columns.h"
#include "viewer_state.h"
#include "visible_page.h"
#include "wrapped_page.h"

namespace {

constexpr int WindowLead = 1000;  // bytes read before the top line

// A page larger than the PC's gets a window to match: two bytes a cell.
int32_t WindowSize() { return std::max(PieceSize, WindowLead + 2 * PageLines() * PageColumns()); }
constexpr uint8_t RulerDash = 209, RulerMark = 216;

void PutRow(const std::string& text, int row, int col, uint8_t attr) {
  PutText(text.substr(0, size_t(ScreenColumns() + 1 - col)), row, col, attr, 0, true);
}

// Decoded text goes in by characters, cut at the columns the terminal shows.
void PutShown(const std::string& text, bool utf8, int row, uint8_t attr) {
  if (utf8) PutUtf8(text, row, 1, attr, PageColumns());
  else PutRow(text, row, 1, attr);
}

bool NeedsHighlight(int top, int last) {
  bool found = !State.SearchText.empty() || (top <= State.FoundLine && State.FoundLine <= last);
  bool marked = State.MarkTop != 0 && State.MarkTop <= last && top <= State.MarkBottom;
  return found || marked;
}

// The shown text of the columns the row has room for, from LeftColumn on;
// a wide character cut by the left column shows as a blank.
std::string VisiblePart(DocumentLine& line) {
  const int64_t left = State.LeftColumn, right = left + PageColumns();
  LineWalk walk;
  StartWalk(walk, line.source, line.traits);
  std::string shown;
  for (ShownChar c;;) {
    SkipPlain(walk, left, line.source.length);
    if (!NextShown(walk, c) || c.column >= right) return shown;
    if (c.column >= left) shown.append(c.bytes, c.size);
    else if (c.column + c.width > left) shown.append(size_t(c.column + c.width - left), ' ');
  }
}

void ShowLine(int n, int row, const PageWindow& window, bool highlight) {
  DocumentLine line;
  OpenDocumentLine(line, n, &window);
  if (line.source.length == 0) return;
  State.MaxLen = int32_t(std::clamp<int64_t>(DocumentLineWidth(line), State.MaxLen, INT32_MAX));
  bool marked = State.MarkTop <= n && n <= State.MarkBottom;
  uint8_t attr = highlight && marked ? State.MarkAttr : State.TextAttr;
  PutShown(VisiblePart(line), line.traits.utf8, row, attr);
  if (highlight) HighlightHits(line.source, line.traits, row, n == State.FoundLine);
}

void ShowPointer() {
  if (State.MouseButtons <= 0 || State.RulerOn != 0) return;
  MouseShow();
  int row = 0, col = 0;
  MousePos(row, col);
  MouseMoveTo(row, col);
}

}  // namespace

std::string MakeRulerTemplate() {
  std::string ruler(89, char(RulerDash));
  for (size_t pos = 5; pos <= 85; pos += 10) ruler[pos - 1] = char(RulerMark);
  for (size_t pos = 10; pos <= 80; pos += 10) ruler.replace(pos - 1, 2, ".0");
  return ruler;
}

// Columns near the largest int have labels past it. A label stands left of
// the full stop of its column, which must be on the row.
std::string RulerFor(int c, int width) {
  std::string line;
  // From its eleventh character on the pattern repeats every ten.
  for (int at = (c - 1) % 10, j = 0; j < width; ++j, ++at) line += State.RulerTemplate[size_t(at < 10 ? at : 10 + (at - 10) % 10)];
  for (int64_t m = 10 * int64_t((c - 1) / 10) + 10; m - c + 1 <= width; m += 10) {
    std::string label = std::to_string(m / 10);
    int64_t first = m - c - int64_t(label.size()) + 1;
    if (first > 0) line.replace(size_t(first - 1), label.size(), label);
  }
  return line;
}

std::string StatusText(int top) {
  StatusFields fields{State.DocTitle, State.DocDate, top, State.LineCt, State.LeftColumn, State.MaxLen,
                      PercentThrough(top)};
  return StatusRow(fields, PageColumns());
}

// A notice leaves the row's last column, where a search shows its direction.
void ShowStatus(int top) {
  std::string status = State.StatusNotice.empty() ? StatusText(top) : State.StatusNotice;
  if (!State.StatusNotice.empty()) status.resize(std::max(status.size(), size_t(PageColumns() - 1)), ' ');
  PutShown(status, ReadsAsUtf8(status), State.PageStep + 5, State.StatAttr);
}

void ShowPage(int top) {
  const int s = State.PageStep;
  FindPresentLinesTo(int64_t(top) + s + 2);
  SetRoleColors(TextRole);
  ConsoleClear();
  SetRoleColors(StatRole);
  if (State.RulerOn == 0) {
    PutRow(State.KeyBar, 1, 1, State.StatAttr);
  } else {
    if (State.RulerColumn != State.LeftColumn) {
      State.RulerLine = RulerFor(State.LeftColumn, ScreenColumns());
      State.RulerColumn = State.LeftColumn;
    }
    PutRow(State.RulerLine, 1, 1, State.StatAttr);
  }
  ShowStatus(top);
  ShowPointer();
  SetRoleColors(TextRole);
  int last = int(std::min<int64_t>(int64_t(top) + s + 2, State.LineCt));
  int64_t p = State.TextBase + LineEnd(top - 1) + State.EolLength - 1;  // file offset of the top line
  PageWindow window;
  window.fileAt = std::max<int64_t>(0, p - WindowLead);
  window.bytes.resize(size_t(WindowSize()));
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, window.fileAt, window.bytes.data(), WindowSize(), got)) EndOnReadError(error);
  window.bytes.resize(size_t(got));
  if (State.Wrap != LineWrap::Chopped) {
    ShowWrappedLines(top, window);
    return;
  }
  bool highlight = NeedsHighlight(top, last);
  for (int n = top; n <= last; ++n) ShowLine(n, n - top + 2, window, highlight);
}
