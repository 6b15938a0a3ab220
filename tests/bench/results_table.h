// Figures of VIRD beside its peer's, sample by sample, printed as their
// medians with the ratio VIRD / peer. Every figure is a cost: lower is
// better, and a ratio below 1 means VIRD costs less.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FigureName {
  std::string figure, peer;
};

struct Figure {
  FigureName name;
  std::vector<std::vector<double>> vird, peer;  // samples by column; -1 is no sample
};

struct ResultsTable {
  std::string title;
  std::vector<std::string> columns;  // "1 MB", ...
  std::vector<Figure> figures;       // in the order they were first added
};

void AddSample(ResultsTable& table, const FigureName& name, size_t column, double vird, double peer);
void PrintTable(const ResultsTable& table);
// True when every figure has a VIRD median in every column it was measured in.
bool VirdComplete(const ResultsTable& table);

using Measure = std::function<std::vector<double>()>;

// Where one run's samples go, and which side goes first.
struct Turn {
  ResultsTable& table;
  size_t column;
  bool peerFirst;
};

// One sample of each figure from VIRD and from its peer.
void Compare(const Turn& turn, const std::vector<FigureName>& names, const Measure& vird, const Measure& peer);
