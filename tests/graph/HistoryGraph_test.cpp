// History graphs from the history store.
#include "graph/HistoryGraph.h"

#include <cstdio>

#include "engine/HistoryStore.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

// A store of n records: iteration 10 k and TolTest = k, for k = 1 .. n; then extra bytes of a
// partly written record.
std::FILE* Store(int n, int extraBytes = 0) {
  // The caller must close the returned file, which also deletes it. Nothing here rewinds it, so
  // the position is left behind the last byte written and the reader has to find the first record
  // itself.
  std::FILE* f = std::tmpfile();
  for (int k = 1; k <= n; ++k) {
    HistoryRecord r;
    r.Iteration = 10 * k;
    // The value doubles as the record number, which lets a test tell from a y value which record
    // was kept.
    r.TolTest = float(k);
    AppendHistory(f, r);
  }
  for (int b = 0; b < extraBytes; ++b) std::fputc(1, f);
  return f;
}

TEST(BuildHistoryGraph, LongHistoriesAreThinnedToEverySthRecord) {
  struct Case {
    int records, extra, points, first, last;
  };
  // The full rows fit a stride of n / 500 + 1 in integer division: 499 gives 1, 500 gives 2 and
  // 1200 gives 3. Counting starts at record s, not at record 1, so in these rows the newest record
  // is kept.
  const Case cases[] = {
      {1200, 0, 400, 3, 1200},  // s = 3: records 3, 6, ... 1200
      {499, 0, 499, 1, 499},    // all
      {500, 0, 250, 2, 500},    // s = 2
      {3, 31, 3, 1, 3},         // the partial last record does not count
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::FILE* f = Store(c.records, c.extra);
    GraphState g;
    BuildHistoryGraph(g, GraphKind::TolTestHistory, f);
    std::fclose(f);
    const CURVE_DEF& curve = g.Curves;
    ASSERT_EQ(curve.nPoints[0], c.points) << c.records;
    // The vector length must agree with nPoints, and both are asserted before front and back are
    // used below.
    ASSERT_EQ(curve.X[0].size(), size_t(c.points));
    // An empty store has no first or last point, and front on an empty vector is undefined.
    if (c.points == 0) continue;
    EXPECT_EQ(curve.Y[0].front(), float(c.first)) << c.records;
    // X must come from the same record as Y: for 1200 records the first point is record 3, with
    // iteration 30.
    EXPECT_EQ(curve.X[0].front(), float(10 * c.first)) << c.records;
    EXPECT_EQ(curve.Y[0].back(), float(c.last)) << c.records;
  }
}

TEST(BuildHistoryGraph, TitlesAndStyleOfEachHistoryKind) {
  struct Case {
    GraphKind kind;
    const char *title, *yTitle;
  };
  const Case cases[] = {
      {GraphKind::RmsTrainHistory, "Root Mean Square Error of Training Set", "RMS Error"},
      {GraphKind::RmsTestHistory, "Root Mean Square Error of Test Set", "RMS Error"},
      {GraphKind::EtaHistory, "Learn Rate (ETA) History", "ETA"},
      {GraphKind::CorrTrainHistory, "Correlation Coefficient History", "Correlation Coef."},
      {GraphKind::CorrTestHistory, "Test Set Correlation Coefficient History",
       "Test Correlation Coef."},
      {GraphKind::TolTrainHistory, "Predictions Within Tolerance", "Percent Correct"},
      {GraphKind::TolTestHistory, "Test Set Predictions Within Tolerance", "Percent Correct"},
  };
  for (const Case& c : cases) {
    GraphState g;
    // A null store still gives the titles, the style and one curve, with zero points. The cast
    // gives the null pointer the type FILE*, as in the calls with an open file.
    BuildHistoryGraph(g, c.kind, static_cast<std::FILE*>(nullptr));
    EXPECT_EQ(g.Kind, c.kind);
    EXPECT_EQ(g.Curves.Title, c.title);
    EXPECT_EQ(g.Curves.YTitle, c.yTitle);
    EXPECT_EQ(g.Curves.XTitle, "Iteration");
    EXPECT_EQ(g.Curves.nCurves, 1);
    EXPECT_EQ(g.Curves.nPoints[0], 0);
    EXPECT_EQ(g.Curves.Color[0], kBlue);
    EXPECT_EQ(g.Curves.PenWidth[0], 1);
    EXPECT_EQ(g.Curves.Legend[0], "");
  }
  // each kind reads its own column
  std::FILE* f = std::tmpfile();
  // The first value is the iteration and the other seven are the columns. The last is 8 rather
  // than 7, so that reading the iteration in place of a column would be noticed.
  AppendHistory(f, {7, 1, 2, 3, 4, 5, 6, 8});
  const GraphKind order[] = {GraphKind::RmsTrainHistory, GraphKind::RmsTestHistory,
                             GraphKind::EtaHistory,      GraphKind::CorrTrainHistory,
                             GraphKind::CorrTestHistory, GraphKind::TolTrainHistory,
                             GraphKind::TolTestHistory};
  const float expected[] = {1, 2, 3, 4, 5, 6, 8};
  for (int i = 0; i < 7; ++i) {
    GraphState g;
    // The same open file serves seven calls without a rewind, so the result must not depend on
    // where the previous read stopped.
    BuildHistoryGraph(g, order[i], f);
    ASSERT_EQ(g.Curves.nPoints[0], 1);
    EXPECT_EQ(g.Curves.Y[0][0], expected[i]);
    EXPECT_EQ(g.Curves.X[0][0], 7);
  }
  std::fclose(f);
}

TEST(GraphKind, NamesAndNumbers) {
  GraphKind k;
  // k has no value until a text is accepted, so ASSERT_TRUE ends the test before an unset k could
  // be compared.
  ASSERT_TRUE(GraphKindFromText("contours", k));
  EXPECT_EQ(k, GraphKind::Contours);
  ASSERT_TRUE(GraphKindFromText("13", k));
  EXPECT_EQ(k, GraphKind::TolTestHistory);
  EXPECT_STREQ(GraphKindName(GraphKind::Scatter), "scatter");
  EXPECT_FALSE(GraphKindFromText("14", k));
  EXPECT_FALSE(GraphKindFromText("", k));
  EXPECT_FALSE(GraphKindFromText("03", k));
}

}  // namespace
}  // namespace kova
