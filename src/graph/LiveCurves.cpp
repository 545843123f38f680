// The live error curves: following the history store, and the curves and marks drawn from it.
#include "graph/LiveCurves.h"

#include <sys/stat.h>

#include "engine/SnapshotChoice.h"
#include "graph/SeriesBuilders.h"
#include "graph/SnapshotMarks.h"
#include "model/FileCloser.h"

namespace kova {

namespace {

constexpr int kHistoryPoints = 500;  // from this many records on the curves are thinned
constexpr int32_t kSolid = 0, kDashed = 1;

// The store's size in bytes, or -1.
long StoreSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

struct FigureKinds {
  GraphKind train, test;
  const char* title;
  const char* yTitle;
};

FigureKinds KindsOf(LiveFigure figure) {
  switch (figure) {
    case LiveFigure::Correlation:
      return {GraphKind::CorrTrainHistory, GraphKind::CorrTestHistory,
              "Live Correlation Coefficient", "Correlation Coef."};
    case LiveFigure::Tolerance:
      return {GraphKind::TolTrainHistory, GraphKind::TolTestHistory,
              "Live Predictions Within Tolerance", "Percent Correct"};
    default:
      return {GraphKind::RmsTrainHistory, GraphKind::RmsTestHistory, "Live Root Mean Square Error",
              "RMS Error"};
  }
}

void Curve(CURVE_DEF& g, int c, const std::vector<HistoryRecord>& records, int column, int32_t pen,
           Colour colour, const char* legend) {
  const size_t n = records.size();
  const size_t step = n / kHistoryPoints + 1;
  g.X[c].clear();
  g.Y[c].clear();
  g.X[c].reserve(n / step + 1);
  g.Y[c].reserve(n / step + 1);
  for (size_t r = step - 1; r < n; r += step) {
    g.X[c].push_back(float(records[r].Iteration));
    g.Y[c].push_back(HistoryFigure(records[r], column));
  }
  g.nPoints[c] = int32_t(g.X[c].size());
  g.PenStyle[c] = pen;
  g.PenWidth[c] = 1;
  g.Marker[c] = kNoMarker;
  g.Color[c] = colour;
  g.Legend[c] = legend;
}

void Marks(GraphState& g, const std::vector<HistoryRecord>& records, bool hasTestSet,
           const std::vector<int32_t>& snapshots, bool showMarks) {
  SnapshotMarkSet& m = g.Snapshots;
  const int32_t selected = m.Selected;
  m = SnapshotMarkSet{};
  m.HasTestSet = hasTestSet ? 1 : 0;
  const int column = HistoryColumn(g.Kind);
  const HistoryLookup lookup(records);
  for (int32_t iteration : snapshots)
    AddSnapshotMark(m, iteration, lookup.AtOrBefore(iteration), column);
  m.Selected = selected < int32_t(m.Iterations.size()) ? selected : -1;
  m.On = showMarks && !m.Empty() ? 1 : 0;
}

}  // namespace

// True when the store still begins with what was read: it is as long as that, and its last
// record read then is still there (a new run writes the store afresh, from iteration 1).
bool HistoryFollower::StillSame(std::FILE* f) const {
  if (offset_ == 0) return true;
  if (StoreSize(path_) < offset_) return false;
  std::vector<HistoryRecord> last;
  ReadHistoryFrom(f, offset_ - 32, last);
  return !last.empty() && last.front().Iteration == records_.back().Iteration;
}

bool HistoryFollower::Poll(const std::string& path) {
  if (path.empty()) return false;  // the stores were given up: the curves stay as they are
  bool changed = false;
  const UniqueFile f = OpenFile(path, "rb");
  if (path != path_ || (f && !StillSame(f.get()))) {
    changed = !records_.empty();
    path_ = path;
    offset_ = 0;
    records_.clear();
  }
  if (!f) return changed;
  const size_t before = records_.size();
  offset_ = ReadHistoryFrom(f.get(), offset_, records_);
  return changed || records_.size() != before;
}

void BuildLiveCurves(GraphState& g, LiveFigure figure, const std::vector<HistoryRecord>& records,
                     bool hasTestSet, const std::vector<int32_t>& snapshots, bool showMarks) {
  const FigureKinds kinds = KindsOf(figure);
  CURVE_DEF& c = g.Curves;
  c.nCurves = hasTestSet ? 2 : 1;
  Curve(c, 0, records, HistoryColumn(kinds.train), kSolid, kBlue, "Training");
  if (hasTestSet) Curve(c, 1, records, HistoryColumn(kinds.test), kDashed, kRed, "Test");
  c.Title = kinds.title;
  c.XTitle = "Iteration";
  c.YTitle = kinds.yTitle;
  g.Kind = hasTestSet ? kinds.test : kinds.train;
  Marks(g, records, hasTestSet, snapshots, showMarks);
}

}  // namespace kova
