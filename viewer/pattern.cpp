#include "pattern.h"

#include <locale.h>
#include <regex.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "form_finder.h"
#include "pattern_shape.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "string_ops.h"
#include "viewer_state.h"

namespace {

constexpr size_t None = std::string::npos;
// Beyond this the compiled pattern would take more memory and time than a
// search may.
constexpr size_t LargestPattern = 20000;
// The matcher's cost of a line beside its bytes, in the bytes between looks for Esc.
constexpr size_t LineCost = 64;
// A slow pattern looks for Esc this often.
constexpr size_t MatchLookBytes = size_t(64) << 10;

struct Compiled {
  bool ready = false;
  regex_t regex{};
  regex_t lines{};  // the same with REG_NEWLINE, for runs of whole lines
  std::string text;
  bool exactCase = false;
  SearchPatterns narrowing;  // the literal every match holds; empty: none
  bool anyStart = true;      // else a matching line starts with a byte of `starts`
  bool starts[256] = {};
};

Compiled Current;

// Patterns are compiled and matched in UTF-8, whatever the host's locale.
class Utf8Scope {
 public:
  Utf8Scope() : old_(Utf8Locale() ? uselocale(Utf8Locale()) : nullptr) {}
  ~Utf8Scope() {
    if (old_) uselocale(old_);
  }
  Utf8Scope(const Utf8Scope&) = delete;
  Utf8Scope& operator=(const Utf8Scope&) = delete;

 private:
  static locale_t Utf8Locale() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return utf8;
  }
  locale_t old_;
};

std::string FaultMessage(int error, const regex_t& regex, const std::string& pattern, size_t fault) {
  char text[160];
  regerror(error, &regex, text, sizeof text);
  std::string message = std::string("Pattern error: ") + text;
  if (fault < pattern.size()) message += " at \"" + pattern.substr(fault) + "\"";
  return message;
}

// Text that is not UTF-8 was typed in the PC character set.
std::string AsUtf8(const std::string& text) {
  if (IsUtf8(text)) return text;
  std::string utf8;
  for (char c : text) utf8 += Cp437Utf8(static_cast<unsigned char>(c));
  return utf8;
}

// The line's code page 437 characters in UTF-8, with where each byte went.
void DecodePc(const char* line, size_t size, std::string& utf8, std::vector<size_t>& starts) {
  utf8.clear();
  starts.clear();
  for (size_t k = 0; k < size; ++k) {
    starts.push_back(utf8.size());
    auto byte = static_cast<unsigned char>(line[k]);
    if (byte < 0x80) utf8 += char(byte);
    else utf8 += Cp437Utf8(byte);
  }
  starts.push_back(utf8.size());
}

// The text goes to regexec ending in a NUL: REG_STARTEND bounds the match,
// yet a checked build's regexec reads its text up to the NUL.
bool Exec(const regex_t& regex, const char* text, size_t size, size_t from, LinePiece piece, regmatch_t& m) {
  static std::string ended;
  ended.assign(text, size);
  m.rm_so = regoff_t(from);
  m.rm_eo = regoff_t(size);
  const int flags = REG_STARTEND | (piece.atStart ? 0 : REG_NOTBOL) | (piece.atEnd ? 0 : REG_NOTEOL);
  return regexec(&regex, ended.c_str(), 1, &m, flags) == 0;
}

// The first byte from `at` on that starts no UTF-8 character; size: none.
size_t SkipUtf8(const char* text, size_t at, size_t size) {
  auto bytes = reinterpret_cast<const unsigned char*>(text);
  while ((at = SkipAscii(text, at, size)) < size) {
    size_t length = Utf8SequenceLength(bytes + at, size - at);
    if (length == 0) return at;
    at += length;
  }
  return size;
}

bool DecodedLine(const char* line, size_t size) { return !Settings.Cp437 && SkipUtf8(line, 0, size) == size; }

}  // namespace

bool UsePattern(const std::string& typed, bool exactCase, std::string& message) {
  const std::string pattern = AsUtf8(typed);
  if (Current.ready && Current.text == pattern && Current.exactCase == exactCase) return true;
  PatternShape shape = ShapeOf(pattern);
  if (shape.backReference != None) {
    message = "Pattern error: back-references are not searched for, at \"" + pattern.substr(shape.backReference) + "\"";
    return false;
  }
  if (shape.size > LargestPattern) {
    message = "Pattern error: its repeats make it too large";
    return false;
  }
  Utf8Scope utf8;
  regex_t regex;
  const int flags = REG_EXTENDED | (exactCase ? 0 : REG_ICASE);
  if (int error = regcomp(&regex, pattern.c_str(), flags)) {
    message = FaultMessage(error, regex, pattern, shape.fault);
    return false;
  }
  regex_t lines;
  if (int error = regcomp(&lines, pattern.c_str(), flags | REG_NEWLINE)) {
    message = FaultMessage(error, lines, pattern, shape.fault);
    regfree(&regex);
    return false;
  }
  if (Current.ready) regfree(&Current.regex), regfree(&Current.lines);
  std::string literal = exactCase ? shape.literal : UpperCaseText(shape.literal);
  // A lone byte is in most lines: the bytes lines start with narrow them more.
  if (literal.size() < 2 && !shape.lineStarts.empty()) literal.clear();
  Current = {true, regex, lines, pattern, exactCase, literal.empty() ? SearchPatterns{} : PatternsOf(literal, exactCase)};
  Current.anyStart = shape.lineStarts.empty();
  for (char c : shape.lineStarts) {
    Current.starts[static_cast<unsigned char>(c)] = true;
    if (!exactCase) Current.starts[static_cast<unsigned char>(std::toupper(c))] = true;
    if (!exactCase) Current.starts[static_cast<unsigned char>(std::tolower(c))] = true;
  }
  return true;
}

bool MatchInLine(const char* line, size_t size, bool decoded, size_t from, LinePiece piece, PatternMatch& match) {
  if (!Current.ready) return false;
  Utf8Scope utf8;
  regmatch_t m;
  if (decoded || SkipAscii(line, 0, size) == size) {
    if (!Exec(Current.regex, line, size, from, piece, m)) return false;
    match = {size_t(m.rm_so), size_t(m.rm_eo - m.rm_so)};
    return true;
  }
  static std::string shown;
  static std::vector<size_t> starts;
  DecodePc(line, size, shown, starts);
  if (!Exec(Current.regex, shown.data(), shown.size(), starts[from], piece, m)) return false;
  auto byteOf = [&](regoff_t at) { return size_t(std::lower_bound(starts.begin(), starts.end(), size_t(at)) - starts.begin()); };
  match.at = byteOf(m.rm_so);
  match.length = byteOf(m.rm_eo) - match.at;
  return true;
}

namespace {

// The line around offset at of text.
void LineAround(const char* text, size_t size, char eol, size_t from, size_t at, size_t& start, size_t& end) {
  const void* before = eol && at > from ? memrchr(text + from, eol, at - from) : nullptr;
  start = before ? size_t(static_cast<const char*>(before) - text) + 1 : from;
  const void* after = eol ? std::memchr(text + at, eol, size - at) : nullptr;
  end = after ? size_t(static_cast<const char*>(after) - text) : size;
}

// The next line from `from` on that may match: one holding the literal, or
// any line when there is none.
bool NextCandidate(const char* text, size_t size, char eol, size_t from, SearchStop* stop, size_t& start,
                   size_t& end) {
  size_t at = from;
  if (!Current.narrowing.utf8.empty() || !Current.narrowing.pc.empty()) {
    size_t hit = FindInLines(text + from, size - from, eol, Current.narrowing, !Current.exactCase, false, stop);
    if (hit == None) return false;
    at = from + hit;
  }
  LineAround(text, size, eol, from, at, start, end);
  // A CR LF line end is cut at its CR: its LF leads the next line.
  if (State.EolLength == 2 && start < end && text[start] == State.EOL[1]) ++start;
  return true;
}

// Lines matched as they are stored (ASCII, and UTF-8 unless every line
// shows byte by byte): when nothing narrows the lines to match, a run of
// them goes to the matcher at once, which pays its set-up once a run and
// skips by the pattern's first bytes. Lines cut at '\n' keep their own ^,
// $ and '.' under REG_NEWLINE.
bool SearchesRuns(char eol) {
  return eol == '\n' && State.EolLength == 1 && Current.anyStart && Current.narrowing.utf8.empty() &&
         Current.narrowing.pc.empty();
}

// The end of the run of such whole lines from `from` on, at a line end;
// `from` when its first line is no such line or longer than a run.
size_t RunEnd(const char* text, size_t size, size_t from) {
  const size_t limit = std::min(size, from + MatchLookBytes);
  const size_t stored = Settings.Cp437 ? SkipAscii(text, from, limit) : SkipUtf8(text, from, limit);
  if (stored == size) return size;
  const void* cut = memrchr(text + from, '\n', stored - from);
  return cut ? size_t(static_cast<const char*>(cut) - text) : from;
}

// The first match in the run text[from, end); lineEnd gets its line's end.
bool MatchInRun(const char* text, size_t from, size_t end, size_t& lineEnd, PatternMatch& match) {
  Utf8Scope utf8;
  regmatch_t m;
  if (!Exec(Current.lines, text + from, end - from, 0, {}, m)) return false;
  match = {from + size_t(m.rm_so), size_t(m.rm_eo - m.rm_so)};
  const void* after = std::memchr(text + match.at, '\n', end - match.at);
  lineEnd = after ? size_t(static_cast<const char*>(after) - text) : end;
  return true;
}

// The first match in the line text[start, end), at its offset in text.
bool MatchInStoredLine(const char* text, size_t start, size_t end, PatternMatch& match) {
  if (!Current.anyStart && (start == end || !Current.starts[static_cast<unsigned char>(text[start])])) return false;
  if (!MatchInLine(text + start, end - start, DecodedLine(text + start, end - start), 0, {}, match)) return false;
  match.at += start;
  return true;
}

}  // namespace

size_t FindPatternInLines(const char* text, size_t size, char eol, bool last, SearchStop* stop, size_t& length) {
  size_t found = None, work = 0;
  const bool runs = SearchesRuns(eol);
  for (size_t from = 0, start = 0, end = 0; from <= size; from = end + 1) {
    PatternMatch m;
    if (size_t runEnd = runs ? RunEnd(text, size, from) : from; runEnd > from) {
      if (LookForStop(stop)) return None;
      end = runEnd;
      if (!MatchInRun(text, from, runEnd, end, m)) continue;
    } else {
      if (!NextCandidate(text, size, eol, from, stop, start, end)) break;
      if ((work += end - start + LineCost) >= MatchLookBytes) {
        work = 0;
        if (LookForStop(stop)) return None;
      }
      if (!MatchInStoredLine(text, start, end, m)) continue;
    }
    found = m.at;
    length = m.length;
    if (!last) break;
  }
  return Stopped(stop) ? None : found;
}
