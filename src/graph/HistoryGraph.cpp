// History graphs from the history store.
#include "graph/HistoryGraph.h"

#include <vector>

#include "engine/HistoryStore.h"

namespace kova {

namespace {

// Builds a one-curve graph of a history column against the iteration. The column number picks both
// the titles in kTitles and the figure Column takes from a record, so these two lists must keep
// the same order. The path overload opens the file and hands it, or null, to the stream overload,
// which sets style and titles before it looks at the store; a graph without a store therefore
// still has its captions.
struct HistoryTitles {
  const char* title;
  const char* yTitle;
};

// Titles by history column.
constexpr HistoryTitles kTitles[7] = {
    {"Root Mean Square Error of Training Set", "RMS Error"},
    {"Root Mean Square Error of Test Set", "RMS Error"},
    {"Learn Rate (ETA) History", "ETA"},
    {"Correlation Coefficient History", "Correlation Coef."},
    {"Test Set Correlation Coefficient History", "Test Correlation Coef."},
    {"Predictions Within Tolerance", "Percent Correct"},
    {"Test Set Predictions Within Tolerance", "Percent Correct"},
};

// Records shown at most before the history is thinned.
constexpr int kHistoryPoints = 500;

float Column(const HistoryRecord& r, int column) {
  const float values[7] = {r.RmsTrain, r.RmsTest,  r.Eta,    r.CorrTrain,
                           r.CorrTest, r.TolTrain, r.TolTest};
  return values[column];
}

}  // namespace

void BuildHistoryGraph(GraphState& g, GraphKind kind, std::FILE* store) {
  const int column = HistoryColumn(kind);
  if (column < 0) return;
  g.Kind = kind;
  g.IsContour = 0;
  CURVE_DEF& c = g.Curves;
  c = CURVE_DEF{};
  c.nCurves = 1;
  c.PenStyle[0] = int32_t(PenStyle::Solid);
  c.PenWidth[0] = 1;
  c.Marker[0] = kNoMarker;
  c.Color[0] = kBlue;
  c.Title = kTitles[column].title;
  c.XTitle = "Iteration";
  c.YTitle = kTitles[column].yTitle;
  if (!store) return;
  const std::vector<HistoryRecord> records = ReadHistory(store);
  // 1200 records give a step of 1200 / 500 + 1 = 3, so records 3, 6 ... 1200 are kept, 400 points;
  // up to 499 records the step is 1 and none is dropped.
  const size_t step = records.size() / kHistoryPoints + 1;
  size_t counter = 1;
  for (const HistoryRecord& r : records) {
    if (counter == step) {
      c.X[0].push_back(float(r.Iteration));
      c.Y[0].push_back(Column(r, column));
      counter = 0;
    }
    ++counter;
  }
  c.nPoints[0] = int32_t(c.X[0].size());
}

void BuildHistoryGraph(GraphState& g, GraphKind kind, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  BuildHistoryGraph(g, kind, f);
  if (f) std::fclose(f);
}

}  // namespace kova
