#include "screen_rows.h"

#include <algorithm>
#include <array>
#include <limits>

#include "line_index.h"
#include "viewer_state.h"
#include "visible_page.h"

namespace {

constexpr int64_t Far = std::numeric_limits<int64_t>::max();
// A line of fewer rows is walked from its start each time.
constexpr int64_t ShortRows = 64;
// The saved walks' bytes, about: a walk through overstrikes holds
// thousands of characters, so such a line keeps fewer.
constexpr size_t SavedBudget = size_t(4) << 20;

// What a line's rows depend on. All zero at first: no line.
struct RowsKey {
  int line;
  int64_t length;  // a line still arriving grows
  int width;
  bool words;
  bool operator==(const RowsKey&) const = default;
};

struct SavedRow {
  int64_t row, column;
  RowCursor at;
};

struct SavedRows {
  RowsKey key{};
  std::vector<SavedRow> rows;  // a row every `spacing`, from `spacing` on
  int64_t spacing = ShortRows;
  size_t room = 0;
} Saved;

struct CountedRows {
  RowsKey key;
  int64_t rows;
};

std::array<CountedRows, 64> Counted;
size_t NextCounted = 0;

RowsKey KeyOf(const DocumentLine& line) {
  return {line.number, line.source.length, std::max(1, PageColumns()), State.Wrap == LineWrap::Words};
}

bool IsBlank(const ShownChar& c) { return c.size == 1 && c.bytes[0] == ' '; }

void Begin(DocumentLine& line, RowCursor& c) {
  c = RowCursor{};
  c.width = std::max(1, PageColumns());
  c.words = State.Wrap == LineWrap::Words;
  StartWalk(c.walk, line.source, line.traits);
  ShownChar first;
  if (NextShown(c.walk, first)) c.carry.push_back(first);
}

// The row's next character: the carried ones first.
bool Pull(RowCursor& c, const std::vector<ShownChar>& carried, size_t& next, ShownChar& ch) {
  if (next < carried.size()) {
    ch = carried[next++];
    return true;
  }
  return NextShown(c.walk, ch);
}

void StartSaving(const RowsKey& key, const RowCursor& c) {
  size_t cost = sizeof(SavedRow) + sizeof(ShownChar) * (c.walk.held.size() + size_t(c.words ? c.width : 1));
  Saved = SavedRows{key, {}, ShortRows, std::max<size_t>(8, SavedBudget / cost)};
}

// Full, the spacing doubles and the rows between go.
void Save(const RowCursor& c) {
  if (c.row % Saved.spacing != 0 || (!Saved.rows.empty() && c.row <= Saved.rows.back().row)) return;
  Saved.rows.push_back({c.row, RowColumn(c), c});
  if (Saved.rows.size() <= Saved.room) return;
  Saved.spacing *= 2;
  std::erase_if(Saved.rows, [](const SavedRow& s) { return s.row % Saved.spacing != 0; });
}

void Count(const RowsKey& key, int64_t rows) {
  Counted[NextCounted] = {key, rows};
  NextCounted = (NextCounted + 1) % Counted.size();
}

// Walks the cursor on while it stands before `row` at a row that starts at
// or left of `column`, from the nearest row saved.
void Reach(DocumentLine& line, RowCursor& c, int64_t row, int64_t column) {
  const RowsKey key = KeyOf(line);
  bool saving = Saved.key == key;
  auto before = [&](const SavedRow& s) { return s.row <= row && s.column <= column; };
  auto base = saving ? std::partition_point(Saved.rows.begin(), Saved.rows.end(), before) : Saved.rows.begin();
  if (base != Saved.rows.begin()) {
    c = std::prev(base)->at;
    c.walk.source = &line.source;
  } else {
    Begin(line, c);
  }
  while (c.row < row && HasRow(c) && RowColumn(c) <= column) {
    TakeRow(c, nullptr);
    if (!HasRow(c)) {
      Count(key, c.row);
    } else if (saving || c.row == ShortRows) {
      if (!saving) StartSaving(key, c);
      saving = true;
      Save(c);
    }
  }
}

// Of a row that overflows at ch, the word it cut goes on to the next row,
// and the blanks at a break go with the row they end.
void BreakAtBlank(RowCursor& c, const std::vector<ShownChar>& kept, std::string* text) {
  auto blank = std::find_if(kept.rbegin(), kept.rend(), IsBlank);
  if (blank == kept.rend()) return;  // a word wider than the row: cut at the width
  auto k = blank.base();
  while (k != kept.end() && k->width == 0) ++k;  // marks stay with their blank
  for (; k != kept.end(); ++k) {
    if (text) text->resize(text->size() - k->size);
    c.carry.push_back(*k);
  }
}

}  // namespace

bool HasRow(const RowCursor& cursor) { return !cursor.carry.empty() || cursor.row == 0; }

int64_t RowColumn(const RowCursor& cursor) { return cursor.carry.empty() ? 1 : cursor.carry.front().column; }

// Only plain walks skip through runs of ASCII: a shown row needs its
// characters, and a break at blanks where they are.
void TakeRow(RowCursor& c, std::string* text) {
  std::vector<ShownChar> carried;
  carried.swap(c.carry);
  ++c.row;
  if (carried.empty()) return;  // an empty line's one row
  const int64_t end = carried.front().column + c.width;
  const bool skip = text == nullptr && !c.words;
  std::vector<ShownChar> kept;
  size_t next = 0;
  ShownChar ch;
  for (bool first = true;; first = false) {
    if (skip && next >= carried.size()) SkipPlain(c.walk, end, c.walk.source->length);
    if (!Pull(c, carried, next, ch)) return;
    if (!first && ch.column + ch.width > end) break;
    if (text) text->append(ch.bytes, ch.size);
    if (c.words) kept.push_back(ch);
  }
  if (c.words && IsBlank(ch)) {
    while (IsBlank(ch) || ch.width == 0) {
      if (!Pull(c, carried, next, ch)) return;
    }
  } else if (c.words) {
    BreakAtBlank(c, kept, text);
  }
  c.carry.push_back(ch);
  c.carry.insert(c.carry.end(), carried.begin() + std::ptrdiff_t(next), carried.end());
}

void SeekRow(DocumentLine& line, RowCursor& cursor, int64_t row) { Reach(line, cursor, row, Far); }

int64_t LineRows(int n) {
  DocumentLine line;
  OpenDocumentLine(line, n, nullptr);
  const RowsKey key = KeyOf(line);
  for (const CountedRows& counted : Counted) {
    if (counted.key == key) return counted.rows;
  }
  RowCursor c;
  SeekRow(line, c, Far);
  return c.row;
}

int64_t RowOfColumn(int n, int64_t column) {
  DocumentLine line;
  OpenDocumentLine(line, n, nullptr);
  RowCursor c;
  Reach(line, c, Far, column);
  return std::max<int64_t>(0, c.row - 1);
}

int64_t StepRows(RowPlace& place, int64_t count) {
  if (State.LineCt < 1) return 0;  // a document of no line has no row to move to
  int64_t moved = 0;
  while (count < 0) {
    int64_t up = std::min(place.row, -count);
    place.row -= up;
    moved += up;
    count += up;
    if (count == 0 || place.line <= 1) break;
    --place.line;
    place.row = LineRows(place.line) - 1;
    ++moved;
    ++count;
  }
  while (count > 0) {
    DocumentLine line;
    OpenDocumentLine(line, place.line, nullptr);
    RowCursor c;
    SeekRow(line, c, place.row + count);
    if (HasRow(c)) {
      place.row += count;
      return moved + count;
    }
    int64_t down = std::max<int64_t>(0, c.row - 1 - place.row);  // to the line's last row
    place.row += down;
    moved += down;
    count -= down;
    FindLinesTo(int64_t(place.line) + 1);
    if (place.line >= State.LineCt) break;
    place = RowPlace{place.line + 1, 0};
    ++moved;
    --count;
  }
  return moved;
}

void ForgetLineRows() {
  Saved = SavedRows{};
  Counted.fill(CountedRows{});
  NextCounted = 0;
}
