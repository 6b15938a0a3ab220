#include "entry_prompt.h"

#include <algorithm>

#include "EditField.h"
#include "colors.h"
#include "editor_state.h"
#include "in_view.h"
#include "platform/video.h"
#include "screen.h"

namespace {

struct Placement {
  int labelRow, fieldRow, fieldCol;
  bool operator==(const Placement&) const = default;
};

Placement Place(const EntryPrompt& p) {
  int row = PromptRow();
  if (p.column + p.width - 1 <= VisibleColumns()) return {row, row, p.column};
  return {row - 1, row, 1};
}

// A terminal of a row or two has no room above the field.
void Line(int row, const std::string& text) {
  if (row >= 1) Prompt(row, text);
}

void Draw(const EntryPrompt& p, const Placement& at) {
  if (!p.note.empty()) {
    uint8_t attr = MakeAttr(Editor.FieldFore, Editor.FieldBack);
    FillAttr(std::max(at.labelRow - 1, 1), 1, at.fieldRow, ScreenColumns(), attr, 0, true);
    Line(at.labelRow - 1, p.note);
  }
  Line(at.labelRow, p.label);
}

}  // namespace

std::string AskEntry(const EntryPrompt& prompt, const std::string& defaultText) {
  Placement at = Place(prompt);
  Draw(prompt, at);
  // The preview is what a prompt covers, so a prompt that moves redraws it.
  auto follow = [&](int& row, int& col) {
    Placement now = Place(prompt);
    if (now == at) return;
    at = now;
    SampleScreen();
    Draw(prompt, at);
    row = at.fieldRow;
    col = at.fieldCol;
  };
  return EditField(at.fieldRow, at.fieldCol, defaultText, prompt.width, Editor.FieldFore, Editor.FieldBack, follow);
}
