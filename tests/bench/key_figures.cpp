#include "bench/key_figures.h"

#include "bench/pty_session.h"

namespace {

// A first frame may wait for a large document to open.
constexpr int FirstFrameMs = 30000, KeyMs = 2000;

// Each key is pressed a few times and the mean taken, so that one short or
// long line coming in does not make the figure.
struct KeyPresses {
  std::string PagerKeys::*key;
  int times;
};
const KeyPresses Presses[] = {
    {&PagerKeys::pageDown, 2}, {&PagerKeys::lineDown, 5}, {&PagerKeys::lineUp, 5}, {&PagerKeys::pageUp, 2}};

}  // namespace

std::vector<double> KeyBytes(const std::vector<std::string>& argv, int rows, int columns, const PagerKeys& keys) {
  PtySession s = StartOnPty(argv, rows, columns);
  std::vector<double> sent{double(ReadBurst(s, FirstFrameMs).bytes)};
  for (const KeyPresses& press : Presses) {
    if (!sent.front()) break;
    double bytes = 0;
    for (int i = 0; i < press.times && SendKeys(s, keys.*press.key); ++i) bytes += double(ReadBurst(s, KeyMs).bytes);
    sent.push_back(bytes / press.times);
  }
  StopSession(s, keys.quit);
  if (sent.size() < KeyFigures.size()) return std::vector<double>(KeyFigures.size(), -1);
  return sent;
}

double FirstFrameSeconds(const std::vector<std::string>& argv, const PagerKeys& keys) {
  auto start = std::chrono::steady_clock::now();
  PtySession s = StartOnPty(argv, 25, 80);
  Burst frame = ReadBurst(s, FirstFrameMs);
  StopSession(s, keys.quit);
  return frame.bytes ? std::chrono::duration<double>(frame.last - start).count() : -1;
}
