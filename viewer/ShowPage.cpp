#include "ShowPage.h"

#include <algorithm>

#include "file_io.h"
#include "format_using.h"
#include "keyboard_mouse.h"
#include "platform/console.h"
#include "program_layout.h"
#include "screen.h"
#include "startup.h"
#include "string_ops.h"
#include "viewer_state.h"

namespace {

constexpr int WindowLead = 1000;  // bytes read before the top line
constexpr uint8_t RulerDash = 209, RulerMark = 216;

void PutRow(const std::string& text, int row, int col, uint8_t attr) {
  PutText(text.substr(0, size_t(81 - col)), row, col, attr, 0, true);
}

bool NeedsHighlight(int top, int last) {
  bool found = top <= State.FoundLine && State.FoundLine <= last;
  bool marked = State.MarkTop != 0 && State.MarkTop <= last && top <= State.MarkBottom;
  return found || marked;
}

void HighlightFound(const std::string& t, int row) {
  std::string hay = State.ExactCase ? t : UpperCase(t);
  std::string needle = State.ExactCase ? State.SearchText : UpperCase(State.SearchText);
  size_t at = hay.find(needle);
  State.FoundColumn = at == std::string::npos ? 0 : int(at) + 1;
  if (State.FoundColumn < State.LeftColumn) return;
  std::string hit = t.substr(size_t(State.FoundColumn - 1), State.SearchText.size());
  PutRow(hit, row, State.FoundColumn - State.LeftColumn + 1, State.FindAttr);
}

void ShowLine(int n, int row, const std::string& window, int32_t& i, bool highlight) {
  int32_t len = State.LineEnd[size_t(n)] - State.LineEnd[size_t(n - 1)] - State.EolLength;
  if (len > 0) {
    std::string t = i - 1 < int32_t(window.size()) ? window.substr(size_t(i - 1), size_t(len)) : "";
    if (t.find('\t') != std::string::npos) t = ExpandLine(t, true, true);
    bool marked = State.MarkTop <= n && n <= State.MarkBottom;
    uint8_t attr = highlight && marked ? State.MarkAttr : State.TextAttr;
    if (int(t.size()) >= State.LeftColumn) PutRow(t.substr(size_t(State.LeftColumn - 1), 80), row, 1, attr);
    if (highlight && n == State.FoundLine) HighlightFound(t, row);
  }
  i += len + State.EolLength;
}

void ShowPointer() {
  if (State.MouseButtons <= 0 || State.RulerOn != 0) return;
  MouseShow();
  int row = 0, col = 0;
  MousePos(row, col);
  MouseMoveTo(row, col);
}

}  // namespace

std::string ExpandLine(std::string t, bool tabs, bool backspaces) {
  for (size_t p; tabs && (p = t.find('\t')) != std::string::npos;) t.replace(p, 1, 8 - p % 8, ' ');
  if (backspaces) {
    if (!t.empty() && t[0] == '\b') t.erase(0, 1);
    for (size_t p; (p = t.find('\b')) != std::string::npos && p > 0;) {
      if (t[p - 1] == ' ') t.erase(p - 1, 2);
      else if (p + 1 < t.size() && t[p + 1] == '_') t.erase(p, 2);
      else t.erase(p - 1, 2);
    }
  }
  State.MaxLen = std::max<int32_t>(State.MaxLen, int32_t(t.size()));
  return t;
}

std::string MakeRulerTemplate() {
  std::string ruler(89, char(RulerDash));
  for (size_t pos = 5; pos <= 85; pos += 10) ruler[pos - 1] = char(RulerMark);
  for (size_t pos = 10; pos <= 80; pos += 10) ruler.replace(pos - 1, 2, ".0");
  return ruler;
}

std::string RulerFor(int c) {
  std::string line = State.RulerTemplate.substr(size_t((c - 1) % 10), 80);
  for (int m = 10 * ((c - 1) / 10) + 10, last = m + 70; m <= last; m += 10) {
    std::string label = std::to_string(m / 10);
    int first = m - c - int(label.size()) + 1;
    if (first > 0 && first <= 80) line.replace(size_t(first - 1), std::min(label.size(), size_t(81 - first)), label);
  }
  return line.substr(0, 80);
}

std::string StatusText(int top) {
  std::vector<UsingValue> values{State.DocTitle};
  if (!State.DocDate.empty()) values.push_back(State.DocDate);
  for (long long n : {(long long)top, (long long)State.LineCt, (long long)State.LeftColumn, (long long)State.MaxLen}) {
    values.push_back(n);
  }
  return FormatUsing(State.StatusFormat, values).substr(0, 80);
}

void ShowPage(int top) {
  const int s = State.PageStep;
  SetRoleColors(TextRole);
  ConsoleClear();
  SetRoleColors(StatRole);
  if (State.RulerOn == 0) {
    PutRow(State.KeyBar, 1, 1, State.StatAttr);
  } else {
    if (State.RulerColumn != State.LeftColumn) {
      State.RulerLine = RulerFor(State.LeftColumn);
      State.RulerColumn = State.LeftColumn;
    }
    PutRow(State.RulerLine, 1, 1, State.StatAttr);
  }
  PutRow(StatusText(top), s + 5, 1, State.StatAttr);
  ShowPointer();
  SetRoleColors(TextRole);
  int32_t p = State.LineEnd[size_t(top - 1)] + State.EolLength;
  int32_t w = std::max(1, p - WindowLead);
  std::string window(PieceSize, '\0');
  int32_t got = 0;
  if (int error = ReadAt(State.ProgramFile, w - 1, window.data(), PieceSize, got)) EndOnReadError(error);
  window.resize(size_t(got));
  int32_t i = p - w + 1;
  int last = std::min(top + s + 2, State.LineCt);
  bool highlight = NeedsHighlight(top, last);
  for (int n = top; n <= last; ++n) ShowLine(n, n - top + 2, window, i, highlight);
}
