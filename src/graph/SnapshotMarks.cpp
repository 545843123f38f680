// Marks of AutoSave snapshots on the history curves, their drawing, hit test and status text.
#include "graph/SnapshotMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graph/Layout.h"
#include "graph/SeriesBuilders.h"
#include "model/AutoSave.h"
#include "model/CFormat.h"

namespace kova {

namespace {

// On the plotting area or its edge: the last iteration lies on the right edge, the highest
// figure on the top edge.
bool OnPlot(const Rect& plot, int x, int y) {
  return plot.x <= x && x <= plot.Right() && plot.y <= y && y <= plot.Bottom();
}

std::vector<HistoryRecord> ReadHistoryFile(const std::string& path) {
  std::vector<HistoryRecord> records;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    records = ReadHistory(f);
    std::fclose(f);
  }
  return records;
}

}  // namespace

bool MarksSnapshots(GraphKind kind) {
  const int column = HistoryColumn(kind);
  // The learn rate has a history column too, but gets no marks.
  return column >= 0 && kind != GraphKind::EtaHistory;
}

void BuildSnapshotMarks(GraphState& g, const std::string& autoSavePath,
                        const std::string& historyPath, bool hasTestSet) {
  SnapshotMarkSet& m = g.Snapshots;
  // Resetting first means that every early return below leaves an empty set with no marks from an
  // earlier build. g.Kind must already be set.
  m = SnapshotMarkSet{};
  m.HasTestSet = hasTestSet ? 1 : 0;
  if (!MarksSnapshots(g.Kind)) return;
  std::vector<std::string> texts;
  std::string msg;
  if (!ListSnapshots(autoSavePath, texts, msg)) return;
  const std::vector<HistoryRecord> history = ReadHistoryFile(historyPath);
  const int column = HistoryColumn(g.Kind);
  // The lookup works over history, which has to stay alive while it is used. AddSnapshotMark
  // copies the record it finds, so the marks do not depend on the list afterwards.
  const HistoryLookup lookup(history);
  for (const std::string& text : texts) {
    const int32_t iteration = int32_t(std::atol(text.c_str()));
    AddSnapshotMark(m, iteration, lookup.AtOrBefore(iteration), column);
  }
  m.On = m.Empty() ? 0 : 1;
}

void AddSnapshotMark(SnapshotMarkSet& m, int32_t iteration, const HistoryRecord* rec, int column) {
  // atol gives 0 for a text without a number, which is dropped here, as are snapshots with no
  // record and figures that are NaN or infinite and have no place on the plot. The three lists
  // below grow together, so one index serves them all.
  if (iteration <= 0 || !rec || !std::isfinite(HistoryFigure(*rec, column))) return;
  m.Iterations.push_back(iteration);
  m.Records.push_back(*rec);
  m.Y.push_back(HistoryFigure(*rec, column));
}

void DrawSnapshotDiamond(DeviceContext& dc, int x, int y, int charWidth) {
  // Half the diamond's width and height: a character width of 8 gives 5. The clip, the mark
  // spacing and the label distance use the same expression and must change with it.
  const int h = charWidth / 2 + 1;
  const Point diamond[4] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
  dc.DrawPolygon(diamond);
}

std::vector<int> DrawnSnapshotMarks(const GraphState& g) {
  const SnapshotMarkSet& m = g.Snapshots;
  const Rect plot = g.PlotRect.ToRect();
  struct OnPlotMark {
    int index, x;
  };
  std::vector<OnPlotMark> marks;
  for (size_t k = 0; k < m.Iterations.size(); ++k) {
    const int x = ValueToX(g, float(m.Iterations[k])), y = ValueToY(g, m.Y[k]);
    if (OnPlot(plot, x, y)) marks.push_back({int(k), x});
  }
  // Indexed by the mark's number in the whole set, not by its place in marks, so it remains valid
  // when marks is sorted.
  std::vector<char> kept(m.Iterations.size(), 0);
  std::vector<int> keptX;  // sorted
  const auto keep = [&](const OnPlotMark& mark) {
    kept[size_t(mark.index)] = 1;
    // Inserting in place keeps the list sorted, which the binary search for neighbours below
    // depends on.
    keptX.insert(std::lower_bound(keptX.begin(), keptX.end(), mark.x), mark.x);
  };
  // The best, the last on the plot and the selected mark first.
  const std::optional<int> best = BestSnapshotMark(g);
  const OnPlotMark* last = nullptr;
  for (const OnPlotMark& mark : marks)
    if (!last || m.Iterations[size_t(mark.index)] >= m.Iterations[size_t(last->index)])
      last = &mark;
  // These marks are kept without a distance test, so they appear even when they overlap each
  // other. The loop must come before the sort, because last points to an element of marks.
  for (const OnPlotMark& mark : marks)
    if ((best && mark.index == *best) || &mark == last || mark.index == m.Selected) keep(mark);
  // One full diamond width: 10 for a character width of 8. Marks this far apart do not cover each
  // other.
  const int gap = 2 * (g.CharWidth / 2 + 1);
  std::stable_sort(marks.begin(), marks.end(),
                   [](const OnPlotMark& a, const OnPlotMark& b) { return a.x < b.x; });
  for (const OnPlotMark& mark : marks) {
    if (kept[size_t(mark.index)]) continue;
    // Only the nearest kept mark on each side needs checking. With marks kept at 100 and 130 and a
    // gap of 10, one at 108 is dropped and one at 115 is kept.
    const auto next = std::lower_bound(keptX.begin(), keptX.end(), mark.x);
    if (next != keptX.end() && *next - mark.x < gap) continue;
    if (next != keptX.begin() && mark.x - *(next - 1) < gap) continue;
    keep(mark);
  }
  std::vector<int> drawn;
  // Going through the flags returns the marks in index order, whatever order they were chosen in.
  for (size_t k = 0; k < kept.size(); ++k)
    if (kept[k]) drawn.push_back(int(k));
  return drawn;
}

void DrawSnapshotMarks(const GraphState& g, DeviceContext& dc, bool printing) {
  const SnapshotMarkSet& m = g.Snapshots;
  const Rect saved = dc.ClipBox();
  // A mark on the area's edge is drawn whole: the clip reaches a diamond's half-width (and its
  // outline) beyond the plotting area.
  const Rect plot = g.PlotRect.ToRect();
  const int reach = g.CharWidth / 2 + 1 + g.LineUnit;
  dc.IntersectClip(Rect{plot.x - reach, plot.y - reach, plot.w + 2 * reach, plot.h + 2 * reach});
  dc.SetSmoothing(true);
  dc.SelectPen(Pen{dc.NearestColour(printing ? Rgb(0, 0, 0) : kSnapshotColour), g.LineUnit});
  dc.SelectBrush(Brush{dc.NearestColour(kSnapshotColour)});
  std::optional<Point> selected, best;
  const std::optional<int> bestMark = BestSnapshotMark(g);
  // The positions of the selected and the best mark are noted here and drawn after the loop, so
  // that no later diamond covers the ring or the word.
  for (const int k : DrawnSnapshotMarks(g)) {
    const int x = ValueToX(g, float(m.Iterations[size_t(k)])), y = ValueToY(g, m.Y[size_t(k)]);
    DrawSnapshotDiamond(dc, x, y, g.CharWidth);
    if (k == m.Selected) selected = Point{x, y};
    if (bestMark && k == *bestMark) best = Point{x, y};
  }
  if (selected) {
    // With a character width of 8 and a line unit of 1 the radius is 8, which leaves room around a
    // diamond reaching 5 from its centre. The odd size 2r + 1 centres the ring on the mark.
    const int r = g.CharWidth / 2 + 4 * g.LineUnit;
    dc.SelectPen(Pen{dc.NearestColour(Rgb(0, 0, 0)), 2 * g.LineUnit});
    dc.SelectBrush(Brush{0, true});
    dc.DrawEllipse(Rect{selected->x - r, selected->y - r, 2 * r + 1, 2 * r + 1});
  }
  dc.SetSmoothing(false);
  // The caller's clip is restored before the label is drawn, as the text may reach beyond the
  // narrowed area.
  dc.SetClip(saved);
  // The snapshot Save Best Snapshot would write is named above its mark ("best"), or below it
  // when the mark is near the top edge; near a side edge the word keeps inside the plot.
  if (best) {
    dc.SetTextColour(dc.NearestColour(Rgb(0, 0, 0)));
    const int gap = g.CharWidth / 2 + 1 + 2 * g.LineUnit;
    // With the plot's top at 20, a gap of 7 and a character height of 16, a mark at y 40 would put
    // the text at 17, so it goes below; at y 43 it just fits above.
    const bool below = best->y - gap - g.CharHeight < plot.y;
    const int half = dc.TextExtent(kBestSnapshotLabel).w / 2;
    const HAlign h = best->x + half > plot.Right() ? HAlign::Right
                     : best->x - half < plot.x     ? HAlign::Left
                                                   : HAlign::Centre;
    dc.DrawText(best->x, below ? best->y + gap : best->y - gap, kBestSnapshotLabel, h,
                below ? VAlign::Top : VAlign::Bottom);
  }
}

std::optional<int> NearestSnapshotMark(const GraphState& g, Point p, int radius) {
  const SnapshotMarkSet& m = g.Snapshots;
  if (!m.On) return std::nullopt;
  std::optional<int> best;
  // Squared distances avoid a root. The comparison includes equality, so a mark exactly at the
  // radius is hit (3 across and 4 down with radius 5), and of two equally near marks the later one
  // wins.
  long bestDistance = long(radius) * radius;
  for (size_t k = 0; k < m.Iterations.size(); ++k) {
    const long dx = ValueToX(g, float(m.Iterations[k])) - p.x;
    const long dy = ValueToY(g, m.Y[k]) - p.y;
    if (dx * dx + dy * dy <= bestDistance) bestDistance = dx * dx + dy * dy, best = int(k);
  }
  return best;
}

std::optional<int> BestSnapshotMark(const GraphState& g) {
  const SnapshotMarkSet& m = g.Snapshots;
  const std::optional<SnapshotChoice> best =
      ChooseBestSnapshot(m.Iterations, m.Records, DefaultCriterion(m.HasTestSet != 0));
  if (!best) return std::nullopt;
  // The choice names an iteration, while drawing and selection need an index, so it is looked up
  // here.
  for (size_t k = 0; k < m.Iterations.size(); ++k)
    if (m.Iterations[k] == best->Iteration) return int(k);
  return std::nullopt;
}

std::string SnapshotStatusText(const GraphState& g, int mark) {
  const SnapshotMarkSet& m = g.Snapshots;
  // A negative mark, such as one for no selection, must be tested before the cast, and gives an
  // empty text.
  if (mark < 0 || size_t(mark) >= m.Iterations.size()) return "";
  const HistoryRecord& r = m.Records[size_t(mark)];
  std::string text = CFormat(
      "AutoSave snapshot of iteration %d: training RMS %.6f, correlation "
      "%.4f, tolerance %.1f%%",
      int(m.Iterations[size_t(mark)]), double(r.RmsTrain), double(r.CorrTrain), double(r.TolTrain));
  if (m.HasTestSet)
    text += CFormat("; test RMS %.6f, correlation %.4f, tolerance %.1f%%", double(r.RmsTest),
                    double(r.CorrTest), double(r.TolTest));
  // The figures may come from an earlier record when none was stored at the snapshot itself: for a
  // snapshot of 1050 with its nearest earlier record at 1000, the text says so.
  if (r.Iteration != m.Iterations[size_t(mark)])
    text += CFormat(" (recorded at iteration %d)", int(r.Iteration));
  return text;
}

}  // namespace kova
