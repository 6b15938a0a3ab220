#include "bench/key_figures.h"

#include "bench/pty_session.h"

namespace {

// A first frame may wait for a large document to open.
constexpr int FirstFrameMs = 30000, KeyMs = 2000;

}  // namespace

std::vector<double> KeyBytes(const std::vector<std::string>& argv, int rows, int columns, const PagerKeys& keys) {
  PtySession s = StartOnPty(argv, rows, columns);
  std::vector<double> sent{double(ReadBurst(s, FirstFrameMs).bytes)};
  for (auto key : {&PagerKeys::pageDown, &PagerKeys::lineDown, &PagerKeys::lineUp, &PagerKeys::pageUp}) {
    if (!sent.front() || !SendKeys(s, keys.*key)) break;
    sent.push_back(double(ReadBurst(s, KeyMs).bytes));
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
