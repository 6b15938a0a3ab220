/*
 * Collects paired samples into a ResultsTable and prints it as a Markdown table. Compare runs the
 * two measures in the turn's order and passes each figure's pair to AddSample. AddSample finds or
 * appends the figure by name and pushes both values into that column's lists, growing them as
 * needed. PrintTable reduces each list to its median, ignoring -1 entries, and prints VIRD, the
 * peer and their ratio for each column.
 */
#include "bench/results_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The median of the samples taken; -1 when there are none.
double Median(std::vector<double> samples) {
  // Negative values mark failed samples and are dropped first. For example, {3, -1, 1, 2} becomes
  // {1, 2, 3}, whose median is 2; {4, 1} gives 2.5.
  std::erase_if(samples, [](double v) { return v < 0; });
  if (samples.empty()) return -1;
  std::sort(samples.begin(), samples.end());
  size_t mid = samples.size() / 2;
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

std::string Shown(double value) {
  if (value < 0) return "-";
  char buf[32];
  // Whole numbers and values of 100 or more print with no decimals, values from 10 up with one,
  // and smaller values with two: 3 gives "3", 12.34 gives "12.3", 1.234 gives "1.23".
  const char* format = value == std::floor(value) || value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f";
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

std::string Ratio(double vird, double peer) {
  if (vird < 0 || peer < 0) return "-";
  // A zero peer cannot divide: two zeros count as equal, and any VIRD cost above zero shows as
  // infinite.
  if (peer == 0) return vird == 0 ? "1.00" : "∞";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", vird / peer);
  return buf;
}

std::vector<double>& Column(std::vector<std::vector<double>>& samples, size_t column) {
  // Growing the list lets columns be filled in any order; a skipped column stays empty and prints
  // as "-".
  if (samples.size() <= column) samples.resize(column + 1);
  return samples[column];
}

}  // namespace

void AddSample(ResultsTable& table, const FigureName& name, size_t column, double vird, double peer) {
  auto it = std::find_if(table.figures.begin(), table.figures.end(),
                         [&](const Figure& f) { return f.name.figure == name.figure && f.name.peer == name.peer; });
  // Figures are matched on both figure and peer name, so the same figure against two peers makes
  // two rows.
  if (it == table.figures.end()) it = table.figures.insert(table.figures.end(), Figure{name, {}, {}});
  Column(it->vird, column).push_back(vird);
  Column(it->peer, column).push_back(peer);
}

void PrintTable(const ResultsTable& table) {
  std::printf("\n%s\n\n| figure | peer |", table.title.c_str());
  std::string rule = "|---|---|";
  for (const auto& column : table.columns) {
    std::printf(" %s VIRD | peer | VIRD/peer |", column.c_str());
    rule += "--:|--:|--:|";
  }
  std::printf("\n%s\n", rule.c_str());
  for (const Figure& f : table.figures) {
    std::printf("| %s | %s |", f.name.figure.c_str(), f.name.peer.c_str());
    for (size_t c = 0; c < table.columns.size(); ++c) {
      double vird = c < f.vird.size() ? Median(f.vird[c]) : -1;
      double peer = c < f.peer.size() ? Median(f.peer[c]) : -1;
      std::printf(" %s | %s | %s |", Shown(vird).c_str(), Shown(peer).c_str(), Ratio(vird, peer).c_str());
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

bool VirdComplete(const ResultsTable& table) {
  for (const Figure& f : table.figures) {
    for (const auto& samples : f.vird) {
      // An empty list is a column never measured and is allowed; a non-empty list with median -1
      // had every sample fail.
      if (!samples.empty() && Median(samples) < 0) return false;
    }
  }
  return true;
}

void Compare(const Turn& turn, const std::vector<FigureName>& names, const Measure& vird, const Measure& peer) {
  std::vector<double> v, p;
  // Only the order of the two calls changes. A result shorter than names is padded with -1 for the
  // missing figures.
  if (turn.peerFirst) p = peer();
  v = vird();
  if (!turn.peerFirst) p = peer();
  for (size_t i = 0; i < names.size(); ++i) {
    AddSample(turn.table, names[i], turn.column, i < v.size() ? v[i] : -1, i < p.size() ? p[i] : -1);
  }
}
