#include "pattern_shape.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf8.h"

namespace {

constexpr size_t None = std::string::npos;
constexpr size_t Unbounded = SIZE_MAX;
// Counts beyond this spell out to more than any pattern may hold; small
// enough that sums and products stay exact on 32-bit processors.
constexpr size_t SizeCap = size_t(1) << 20;

struct Parser {
  const std::string& text;
  size_t at = 0;
  size_t backReference = None;
  size_t fault = None;  // the first place this reading cannot follow
  bool branches = false;  // the whole is a choice of branches
  void Fault(size_t where) { fault = std::min(fault, where); }
  bool AtEnd() const { return at >= text.size(); }
  char Peek() const { return text[at]; }
};

// What a part of a pattern requires: its longest text every match holds.
struct Part {
  std::string literal;
  size_t size = 0;
};

enum class AtomKind { Char, Group, Other };

struct Atom {
  AtomKind kind = AtomKind::Other;
  std::string text;  // a Char's bytes
  Part inner;        // a Group's
};

struct Repeat {
  size_t min = 1, max = 1;
  bool present = false;
};

Part Alternatives(Parser& p, int depth);

// A bracket expression, from its '['; its classes ([:alpha:]) may hold ']'.
void SkipBracket(Parser& p) {
  const size_t start = p.at++;
  if (!p.AtEnd() && p.Peek() == '^') ++p.at;
  if (!p.AtEnd() && p.Peek() == ']') ++p.at;
  while (!p.AtEnd() && p.Peek() != ']') {
    char c = p.Peek();
    if (c == '[' && p.at + 1 < p.text.size() && (p.text[p.at + 1] == ':' || p.text[p.at + 1] == '.' ||
                                                   p.text[p.at + 1] == '=')) {
      size_t close = p.text.find(std::string{p.text[p.at + 1], ']'}, p.at + 2);
      if (close == None) break;
      p.at = close + 2;
    } else {
      ++p.at;
    }
  }
  if (p.AtEnd()) p.Fault(start);
  else ++p.at;
}

bool IsSpecial(char c) { return std::string_view(".[]()*+?{}|^$\\/").find(c) != std::string_view::npos; }

Atom Escaped(Parser& p) {
  Atom atom;
  if (++p.at >= p.text.size()) {
    p.Fault(p.at - 1);
    return atom;
  }
  char c = p.Peek();
  ++p.at;
  if (c >= '1' && c <= '9' && p.backReference == None) p.backReference = p.at - 2;
  if (IsSpecial(c)) atom = {AtomKind::Char, std::string(1, c), {}};
  return atom;  // \w, \b, \< and the like stand for no one character
}

Atom ParseAtom(Parser& p, int depth) {
  const char c = p.Peek();
  if (c == '(') {
    const size_t start = p.at++;
    Atom atom{AtomKind::Group, {}, Alternatives(p, depth + 1)};
    if (p.AtEnd()) p.Fault(start);
    else ++p.at;
    return atom;
  }
  if (c == '[') {
    SkipBracket(p);
    return {};
  }
  if (c == '\\') return Escaped(p);
  if (std::string_view(".^$*+?{").find(c) != std::string_view::npos) {
    if (c != '.' && c != '^' && c != '$') p.Fault(p.at);  // a repeat with nothing to repeat
    ++p.at;
    return {};
  }
  auto bytes = reinterpret_cast<const unsigned char*>(p.text.data() + p.at);
  size_t length = std::max<size_t>(1, Utf8SequenceLength(bytes, p.text.size() - p.at));
  Atom atom{AtomKind::Char, p.text.substr(p.at, length), {}};
  p.at += length;
  return atom;
}

size_t Number(Parser& p) {
  size_t n = 0;
  bool any = false;
  for (; !p.AtEnd() && p.Peek() >= '0' && p.Peek() <= '9'; ++p.at, any = true) {
    n = std::min<size_t>(n * 10 + size_t(p.Peek() - '0'), SizeCap);
  }
  return any ? n : None;
}

// An interval {m}, {m,} or {m,n}, from its '{'.
void Interval(Parser& p, size_t& min, size_t& max) {
  const size_t start = p.at++;
  min = Number(p);
  max = min;
  if (!p.AtEnd() && p.Peek() == ',') {
    ++p.at;
    max = Number(p);
    if (max == None) max = Unbounded;
  }
  if (min == None || p.AtEnd() || p.Peek() != '}') {
    p.Fault(start);
    min = 0, max = Unbounded;
    return;
  }
  ++p.at;
}

size_t Times(size_t a, size_t b) {
  return a == Unbounded || b == Unbounded ? Unbounded : size_t(std::min<uint64_t>(uint64_t(a) * b, SizeCap));
}

Repeat Repeats(Parser& p) {
  Repeat r;
  while (!p.AtEnd()) {
    size_t min = 1, max = 1;
    char c = p.Peek();
    if (c == '*') min = 0, max = Unbounded, ++p.at;
    else if (c == '+') min = 1, max = Unbounded, ++p.at;
    else if (c == '?') min = 0, max = 1, ++p.at;
    else if (c == '{') Interval(p, min, max);
    else break;
    r.present = true;
    r.min = Times(r.min, min);
    r.max = Times(r.max, max);
  }
  return r;
}

void Keep(std::string& best, const std::string& candidate) {
  if (candidate.size() > best.size()) best = candidate;
}

// One branch: a run of characters that must follow each other is a literal.
Part Branch(Parser& p, int depth) {
  Part part;
  std::string run;
  while (!p.AtEnd() && p.Peek() != '|' && !(p.Peek() == ')' && depth > 0)) {
    Atom atom = ParseAtom(p, depth);
    Repeat r = Repeats(p);
    size_t atomSize = atom.kind == AtomKind::Group ? atom.inner.size : 1;
    part.size = std::min(part.size + Times(atomSize, r.max == Unbounded ? r.min + 1 : r.max), SizeCap);
    if (atom.kind == AtomKind::Char && !r.present) {
      run += atom.text;
      continue;
    }
    if (atom.kind == AtomKind::Char && r.min > 0) {
      run += atom.text;
      Keep(part.literal, run);
      run = atom.text;  // its last repeat goes on with what follows
      continue;
    }
    Keep(part.literal, run);
    run.clear();
    if (atom.kind == AtomKind::Group && r.min > 0) Keep(part.literal, atom.inner.literal);
  }
  Keep(part.literal, run);
  return part;
}

// Branches each hold their own literal: none is common to all.
Part Alternatives(Parser& p, int depth) {
  Part all = Branch(p, depth);
  while (!p.AtEnd() && p.Peek() == '|') {
    ++p.at;
    p.branches = p.branches || depth == 0;
    all.size = std::min(all.size + Branch(p, depth).size, SizeCap);
    all.literal.clear();
  }
  return all;
}

// The ASCII bytes a bracket's body lists, with ranges; empty when it says
// more than that (a class, a negation, a character beyond ASCII).
std::string BracketBytes(const std::string& body) {
  if (body.empty() || body[0] == '^' || body.find('[') != std::string::npos) return "";
  std::string bytes;
  for (size_t k = 0; k < body.size(); ++k) {
    auto c = static_cast<unsigned char>(body[k]);
    if (c >= 0x80) return "";
    if (k + 2 < body.size() && body[k + 1] == '-') {
      auto last = static_cast<unsigned char>(body[k + 2]);
      if (last >= 0x80 || last < c) return "";
      for (unsigned b = c; b <= last; ++b) bytes += char(b);
      k += 2;
    } else {
      bytes += char(c);
    }
  }
  return bytes;
}

// A pattern that starts with ^ and then an ASCII character, or a bracket of
// a few, that must be there: what its lines start with.
std::string LineStarts(const std::string& pattern) {
  if (pattern.size() < 2 || pattern[0] != '^') return "";
  Parser p{pattern};
  p.at = 1;
  Atom atom = ParseAtom(p, 0);
  const size_t atomEnd = p.at;
  if (Repeats(p).min == 0 || p.fault != None) return "";
  // A character beyond ASCII starts a PC line with another byte.
  if (atom.kind == AtomKind::Char) return static_cast<unsigned char>(atom.text[0]) < 0x80 ? atom.text : "";
  if (pattern[1] == '[') return BracketBytes(pattern.substr(2, atomEnd - 3));
  return "";
}

}  // namespace

PatternShape ShapeOf(const std::string& pattern) {
  Parser p{pattern};
  Part whole = Alternatives(p, 0);  // a ')' with no '(' is an ordinary character
  if (p.fault != None) whole.literal.clear();
  const std::string starts = p.fault == None && !p.branches ? LineStarts(pattern) : "";
  return {whole.literal, p.backReference, whole.size, p.fault, starts};
}
