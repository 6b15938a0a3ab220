#include "bench/key_figures.h"

#include "bench/pty_session.h"

namespace {

// A first frame may wait for a large document to open.
constexpr int FirstFrameMs = 30000, KeyMs = 2000;
// The last page of a large document may take a pager long to find.
constexpr int LastPageMs = 120000;

// Each key is pressed a few times and the mean taken, so that one short or
// long line coming in does not make the figure.
constexpr int PagePresses = 2, LinePresses = 5;
// The first line the line keys bring in: the line down's at the bottom, the
// line up's (going back) at the top.
constexpr int LineKeysLine = 300;

double MeanBytes(PtySession& s, const std::string& key, int times) {
  double bytes = 0;
  for (int i = 0; i < times && SendKeys(s, key); ++i) bytes += double(ReadBurst(s, KeyMs).bytes);
  return bytes / times;
}

// The pager started with line `top` at the top of the page; said on the
// command line, since the viewer would otherwise go back to where it was
// left last time.
PtySession StartAt(std::vector<std::string> argv, int rows, int columns, const PagerKeys& keys, int top) {
  std::string start = keys.startAt;
  start.replace(start.find('@'), 1, std::to_string(top));
  argv.insert(argv.begin() + 1, start);
  return StartOnPty(argv, rows, columns);
}

// The page keys from the first line.
std::vector<double> PageKeyBytes(const std::vector<std::string>& argv, int rows, int columns, const PagerKeys& keys) {
  PtySession s = StartAt(argv, rows, columns, keys, 1);
  std::vector<double> sent{double(ReadBurst(s, FirstFrameMs).bytes)};
  if (sent.front()) {
    sent.push_back(MeanBytes(s, keys.pageDown, PagePresses));
    sent.push_back(MeanBytes(s, keys.pageUp, PagePresses));
  }
  StopSession(s, keys.quit);
  return sent;
}

// A line key pressed from the page whose top is line `top`.
double LineKeyBytes(const std::vector<std::string>& argv, int rows, int columns, const PagerKeys& keys, int top,
                    const std::string& key) {
  PtySession s = StartAt(argv, rows, columns, keys, top);
  double bytes = ReadBurst(s, FirstFrameMs).bytes ? MeanBytes(s, key, LinePresses) : -1;
  StopSession(s, keys.quit);
  return bytes;
}

}  // namespace

std::vector<double> KeyBytes(const std::vector<std::string>& argv, int rows, int columns, const PagerKeys& keys) {
  std::vector<double> page = PageKeyBytes(argv, rows, columns, keys);
  const int shown = rows - keys.otherRows;
  const double down = LineKeyBytes(argv, rows, columns, keys, LineKeysLine - shown, keys.lineDown);
  const double up = LineKeyBytes(argv, rows, columns, keys, LineKeysLine + 1, keys.lineUp);
  if (page.size() < 3 || down < 0 || up < 0) return std::vector<double>(KeyFigures.size(), -1);
  return {page[0], page[1], down, up, page[2]};
}

namespace {

// Seconds from the start to the last byte sent after `key`, or of the
// first frame when there is none.
double SecondsUntilShown(const std::vector<std::string>& argv, const PagerKeys& keys, const std::string& key) {
  auto start = std::chrono::steady_clock::now();
  PtySession s = StartOnPty(argv, 25, 80);
  Burst shown = ReadBurst(s, FirstFrameMs);
  if (shown.bytes && !key.empty()) shown = SendKeys(s, key) ? ReadBurst(s, LastPageMs) : Burst{};
  StopSession(s, keys.quit);
  return shown.bytes ? std::chrono::duration<double>(shown.last - start).count() : -1;
}

}  // namespace

double FirstFrameSeconds(const std::vector<std::string>& argv, const PagerKeys& keys) {
  return SecondsUntilShown(argv, keys, "");
}

double LastPageSeconds(const std::vector<std::string>& argv, const PagerKeys& keys) {
  return SecondsUntilShown(argv, keys, keys.end);
}
