#include "document_line.h"

#include <algorithm>
#include <array>

#include "line_index.h"
#include "line_text.h"
#include "screen_rows.h"
#include "viewer_state.h"

namespace {

// All zero at first, so the table takes no room in the program file.
struct KnownLine {
  int number;  // 0: none
  LineTraits traits;
  int64_t widthPlusOne;  // 0: not measured yet
};

std::array<KnownLine, 64> Known;
size_t NextKnown = 0;

KnownLine* Lookup(int n) {
  for (KnownLine& k : Known) {
    if (k.number == n) return &k;
  }
  return nullptr;
}

bool FromFile(const DocumentLine& line) { return line.source.fileStart >= 0; }

}  // namespace

void OpenDocumentLine(DocumentLine& line, int n, const PageWindow* window) {
  line.number = n;
  int64_t start = State.TextBase + LineEnd(n - 1) + State.EolLength - 1;  // file offset
  // A last line without its line end stops at the text's end, not in the
  // integrity record after it.
  int64_t length = std::max<int64_t>(
      0, std::min(LineEnd(n) - LineEnd(n - 1) - State.EolLength, State.TextBase + State.TextLength - start));
  int64_t inWindow = window ? start - window->fileAt : -1;
  if (inWindow >= 0 && inWindow + length <= int64_t(window->bytes.size())) {
    LineFromMemory(line.source, window->bytes.data() + inWindow, length);
    line.traits = TraitsOf(line.source);
    return;
  }
  LineFromFile(line.source, start, length);
  if (KnownLine* known = Lookup(n)) {
    line.traits = known->traits;
    return;
  }
  line.traits = TraitsOf(line.source);
  Known[NextKnown] = KnownLine{n, line.traits, 0};
  NextKnown = (NextKnown + 1) % Known.size();
}

int64_t DocumentLineWidth(DocumentLine& line) {
  if (!FromFile(line)) return LineWidth(line.source, line.traits);
  KnownLine* known = Lookup(line.number);
  if (known && known->widthPlusOne > 0) return known->widthPlusOne - 1;
  int64_t width = LineWidth(line.source, line.traits);
  if (known) known->widthPlusOne = width + 1;
  return width;
}

void ForgetDocumentLines() {
  Known.fill(KnownLine{});
  NextKnown = 0;
  ForgetLineRows();
}
