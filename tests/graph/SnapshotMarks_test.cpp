// AutoSave snapshots marked on the history graphs: which snapshots get a mark and where, the
// marks and their legend row on the recording device context, the graph unchanged with the
// marks off, the hit test and the status-bar text.
#include "graph/SnapshotMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/Layout.h"
#include "graph/SeriesBuilders.h"
#include "support/RecordingDC.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::RecordingDC;

HistoryRecord Rec(int32_t iteration, float rmsTrain, float rmsTest) {
  HistoryRecord r;
  r.Iteration = iteration;
  r.RmsTrain = rmsTrain;
  r.RmsTest = rmsTest;
  r.CorrTrain = 0.5f;
  r.TolTrain = 75;
  return r;
}

// A store whose snapshots are only their "ITERATION" lines and 14 header lines each.
std::string Store(const std::vector<int>& iterations) {
  std::string text;
  for (int it : iterations) {
    text += "ITERATION " + std::to_string(it) + "\n";
    for (int k = 0; k < 14; ++k) text += "header\n";
  }
  return text;
}

void WriteHistory(const std::string& path, const std::vector<HistoryRecord>& records) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  for (const HistoryRecord& r : records) ASSERT_TRUE(AppendHistory(f, r));
  std::fclose(f);
}

// A test RMS error history of records 5, 10, 15, 20 with snapshots at 3, 10, 17 and 40.
class SnapshotMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir_.File("store"), Store({3, 10, 17, 40}));
    WriteHistory(dir_.File("history"), {Rec(5, 0.5f, 0.6f), Rec(10, 0.4f, 0.3f),
                                        Rec(15, 0.3f, 0.2f), Rec(20, 0.2f, 0.25f)});
  }
  GraphState Build(GraphKind kind, bool marks = true) {
    NetRecord net;
    GraphState g;
    GraphSource source;
    source.HistoryPath = dir_.File("history");
    BuildGraph(g, kind, 0, net, source);
    if (marks) BuildSnapshotMarks(g, dir_.File("store"), source.HistoryPath, false);
    return g;
  }
  test::ScratchDir dir_;
};

TEST_F(SnapshotMarksTest, EachSnapshotTakesTheRecordAtOrBeforeIt) {
  const GraphState g = Build(GraphKind::RmsTestHistory);
  const SnapshotMarkSet& m = g.Snapshots;
  // 3 lies before every record: no mark. 17 has the figures of 15, 40 those of 20.
  EXPECT_EQ(m.Iterations, (std::vector<int32_t>{10, 17, 40}));
  ASSERT_EQ(m.Records.size(), 3u);
  EXPECT_EQ(m.Records[1].Iteration, 15);
  EXPECT_EQ(m.Y, (std::vector<float>{0.3f, 0.2f, 0.25f}));
  EXPECT_EQ(m.On, 1);
  EXPECT_EQ(Build(GraphKind::TolTrainHistory).Snapshots.Y[0], 75.0f);
  // The learn rate history and a store without snapshots mark nothing.
  EXPECT_TRUE(Build(GraphKind::EtaHistory).Snapshots.Empty());
  test::WriteFile(dir_.File("store"), "");
  EXPECT_EQ(Build(GraphKind::RmsTestHistory).Snapshots.On, 0);
}

TEST_F(SnapshotMarksTest, MarksAreDiamondsOnTheCurveWithALegendRow) {
  GraphState g = Build(GraphKind::RmsTestHistory);
  g.Snapshots.Selected = 1;
  RecordingDC dc({640, 480});
  ASSERT_EQ(PaintGraph(g, dc), PaintResult::Drawn);
  std::vector<std::string> expected;
  for (size_t k = 0; k < g.Snapshots.Iterations.size(); ++k) {
    const int x = ValueToX(g, float(g.Snapshots.Iterations[k])), y = ValueToY(g, g.Snapshots.Y[k]);
    // Half-width CharWidth / 2 + 1 = 5 pixels.
    char line[96];
    std::snprintf(line, sizeof line, "DrawPolygon %d,%d %d,%d %d,%d %d,%d", x, y - 5, x + 5, y, x,
                  y + 5, x - 5, y);
    expected.push_back(line);
  }
  // Iteration 40 is beyond the x axis (5 .. 20): not drawn. The legend adds one more diamond.
  EXPECT_GE(ValueToX(g, 40.0f), g.PlotRect.right);
  std::vector<std::string> polygons = dc.Named("DrawPolygon");
  ASSERT_EQ(polygons.size(), 3u);
  EXPECT_EQ(polygons[0], expected[0]);
  EXPECT_EQ(polygons[1], expected[1]);
  const auto& calls = dc.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectBrush ff8000"), calls.end());
  // The selected mark (17) is ringed.
  const int x = ValueToX(g, 17.0f), y = ValueToY(g, 0.2f);
  const std::vector<std::string> ellipses = dc.Named("DrawEllipse");
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0],
            "DrawEllipse " + std::to_string(x - 8) + " " + std::to_string(y - 8) + " 17 17");
  // The legend, otherwise off in a history graph, holds the marks' row alone: the curve's
  // empty legend text has no row.
  EXPECT_EQ(g.LegendOn, 1);
  EXPECT_EQ(g.LegendRect.Height(), (4 * 16) / 2);
  bool legendText = false;
  for (const std::string& t : dc.Named("TextOut"))
    legendText = legendText || t.ends_with(" Left Top AutoSave snapshots");
  EXPECT_TRUE(legendText);
}

// A snapshot at the last iteration lies on the plotting area's right edge and is drawn whole;
// the best one (the lowest test RMS error without a test set: the lowest training RMS error,
// here iteration 20) is labelled "best" before Save Best Snapshot chooses it.
TEST_F(SnapshotMarksTest, MarksOnTheEdgeAreDrawnAndTheBestIsLabelled) {
  test::WriteFile(dir_.File("store"), Store({5, 20}));
  GraphState g = Build(GraphKind::RmsTestHistory);
  RecordingDC dc({640, 480});
  ASSERT_EQ(PaintGraph(g, dc), PaintResult::Drawn);
  const int x = ValueToX(g, 20.0f), y = ValueToY(g, 0.25f);
  EXPECT_EQ(x, g.PlotRect.right);
  char edge[96];
  std::snprintf(edge, sizeof edge, "DrawPolygon %d,%d %d,%d %d,%d %d,%d", x, y - 5, x + 5, y, x,
                y + 5, x - 5, y);
  const std::vector<std::string> polygons = dc.Named("DrawPolygon");
  EXPECT_EQ(polygons.size(), 3u);  // both marks and the legend's
  EXPECT_NE(std::find(polygons.begin(), polygons.end(), edge), polygons.end());
  ASSERT_EQ(BestSnapshotMark(g), 1);
  std::vector<std::string> labels;
  for (const std::string& t : dc.Named("TextOut"))
    if (t.ends_with(" best")) labels.push_back(t);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].rfind("TextOut " + std::to_string(x) + " ", 0), 0u) << labels[0];
  EXPECT_NE(labels[0].find(" Right "), std::string::npos) << labels[0];  // at the right edge
}

TEST_F(SnapshotMarksTest, MarksOffDrawTheGraphAsWithoutAStore) {
  GraphState plain = Build(GraphKind::RmsTestHistory, false);
  GraphState off = Build(GraphKind::RmsTestHistory);
  off.Snapshots.On = 0;
  RecordingDC a({640, 480}), b({640, 480});
  PaintGraph(plain, a);
  PaintGraph(off, b);
  EXPECT_EQ(a.Calls(), b.Calls());
  EXPECT_EQ(off.LegendOn, 0);
}

TEST_F(SnapshotMarksTest, OnThePrinterMarksHaveABlackOutline) {
  GraphState g = Build(GraphKind::RmsTestHistory);
  RecordingDC dc({2000, 1500}, true);
  PaintGraph(g, dc);
  const auto& calls = dc.Calls();
  const size_t first =
      size_t(std::find_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.starts_with("DrawPolygon"); }) -
             calls.begin());
  ASSERT_GE(first, 2u);
  // Text of 52-pixel lines on this page: outlines 3 pixels wide.
  EXPECT_EQ(calls[first - 2], "SelectPen 000000 3 Solid");
  EXPECT_EQ(calls[first - 1], "SelectBrush ff8000");
}

TEST_F(SnapshotMarksTest, NearestMarkBestMarkAndStatusText) {
  GraphState g = Build(GraphKind::RmsTestHistory);
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  const Point at17{ValueToX(g, 17.0f), ValueToY(g, 0.2f)};
  EXPECT_EQ(NearestSnapshotMark(g, Point{at17.x + 3, at17.y - 3}, 8), 1);
  EXPECT_EQ(NearestSnapshotMark(g, Point{at17.x + 9, at17.y}, 8), std::nullopt);
  g.Snapshots.On = 0;
  EXPECT_EQ(NearestSnapshotMark(g, at17, 8), std::nullopt);

  // Without a test set the training error decides: 40 (recorded at 20, 0.2).
  EXPECT_EQ(BestSnapshotMark(g), 2);
  EXPECT_EQ(SnapshotStatusText(g, 1),
            "AutoSave snapshot of iteration 17: training RMS 0.300000, correlation 0.5000, "
            "tolerance 75.0% (recorded at iteration 15)");
  g.Snapshots.HasTestSet = 1;
  EXPECT_EQ(BestSnapshotMark(g), 1);
  EXPECT_EQ(SnapshotStatusText(g, 0),
            "AutoSave snapshot of iteration 10: training RMS 0.400000, correlation 0.5000, "
            "tolerance 75.0%; test RMS 0.300000, correlation 0.0000, tolerance 0.0%");
}

// A long run with a snapshot every 500 iterations: only marks a diamond's width apart are
// drawn, the best (a dip at 100000) and the last always; the marks themselves stay as built.
TEST_F(SnapshotMarksTest, CrowdedMarksAreThinnedWhereTheyAreDrawn) {
  std::vector<int> snapshots;
  std::vector<HistoryRecord> records;
  for (int it = 100; it <= 200000; it += 100) {
    records.push_back(Rec(it, 0.5f, it == 100000 ? 0.01f : 0.5f - float(it) / 1e6f));
    if (it % 500 == 0) snapshots.push_back(it);
  }
  test::WriteFile(dir_.File("store"), Store(snapshots));
  WriteHistory(dir_.File("history"), records);
  GraphState g = Build(GraphKind::RmsTestHistory);
  g.Snapshots.HasTestSet = 1;
  const SnapshotMarkSet built = g.Snapshots;
  ASSERT_EQ(built.Iterations.size(), 400u);
  RecordingDC dc({640, 480});
  ASSERT_EQ(PaintGraph(g, dc), PaintResult::Drawn);
  EXPECT_EQ(g.Snapshots.Iterations, built.Iterations);
  EXPECT_EQ(g.Snapshots.Y, built.Y);
  ASSERT_EQ(BestSnapshotMark(g), 199);  // iteration 100000

  // The marks' diamonds, then the legend's.
  std::vector<std::string> polygons = dc.Named("DrawPolygon");
  ASSERT_GE(polygons.size(), 21u);
  EXPECT_LT(polygons.size(), 101u);
  polygons.pop_back();
  std::vector<int> xs;
  for (const std::string& p : polygons) {
    int x = 0;
    ASSERT_EQ(std::sscanf(p.c_str(), "DrawPolygon %d,", &x), 1) << p;
    xs.push_back(x);
  }
  std::sort(xs.begin(), xs.end());
  for (size_t k = 1; k < xs.size(); ++k) EXPECT_GE(xs[k] - xs[k - 1], 10) << xs[k];
  EXPECT_TRUE(std::count(xs.begin(), xs.end(), ValueToX(g, 100000.0f)));  // the best
  EXPECT_EQ(xs.back(), g.PlotRect.right);                                 // the last
  // Marks far apart are all drawn.
  test::WriteFile(dir_.File("store"), Store({500, 100000, 200000}));
  GraphState few = Build(GraphKind::RmsTestHistory);
  RecordingDC dc2({640, 480});
  PaintGraph(few, dc2);
  EXPECT_EQ(DrawnSnapshotMarks(few), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace kova
