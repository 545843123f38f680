// The live error curves: following a growing history store, and the curves and marks drawn
// from the records read so far.
#include "graph/LiveCurves.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graph/SeriesBuilders.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

HistoryRecord Rec(int32_t iteration) {
  const float v = 1.0f / float(iteration + 1);
  return {iteration, v, v + 0.5f, v / 1000, -v, v * 2, v + 100, v + 200};
}

class LiveCurvesTest : public testing::Test {
 protected:
  void Append(int32_t from, int32_t to, const char* mode = "ab") {
    std::FILE* f = std::fopen(path.c_str(), mode);
    ASSERT_NE(f, nullptr);
    for (int32_t it = from; it <= to; ++it) ASSERT_TRUE(AppendHistory(f, Rec(it)));
    std::fclose(f);
  }
  void AppendBytes(const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  test::ScratchDir dir;
  std::string path = dir.File("history.store");
  HistoryFollower follower;
};

TEST_F(LiveCurvesTest, TheFollowerReadsOnlyWhatWasAdded) {
  EXPECT_FALSE(follower.Poll(path));  // no store yet
  Append(1, 3, "wb");
  EXPECT_TRUE(follower.Poll(path));
  EXPECT_EQ(follower.Records().size(), 3u);
  EXPECT_EQ(follower.Offset(), 96);
  EXPECT_FALSE(follower.Poll(path));
  // A record half written is left for the next look.
  AppendBytes(std::string(10, '\0'));
  EXPECT_FALSE(follower.Poll(path));
  EXPECT_EQ(follower.Offset(), 96);
  // The bytes already read are not read again: damage there goes unseen...
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  std::fseek(f, 40, SEEK_SET);
  std::fputc(0x7f, f);
  std::fclose(f);
  AppendBytes(std::string(22, '\0'));  // ... and the half record is whole now
  EXPECT_TRUE(follower.Poll(path));
  ASSERT_EQ(follower.Records().size(), 4u);
  EXPECT_EQ(follower.Records()[1].Iteration, 2);
  EXPECT_EQ(follower.Records()[1].RmsTest, Rec(2).RmsTest);  // read before the damage
  EXPECT_EQ(follower.Records()[3].Iteration, 0);
  // The stores given up (an empty path): the curves stay.
  EXPECT_FALSE(follower.Poll(""));
  EXPECT_EQ(follower.Records().size(), 4u);
}

TEST_F(LiveCurvesTest, ANewRunIsReadFromItsStart) {
  Append(1, 5, "wb");
  ASSERT_TRUE(follower.Poll(path));
  // Written afresh and already longer than before: the last record read is no longer there.
  Append(1, 7, "wb");
  EXPECT_TRUE(follower.Poll(path));
  ASSERT_EQ(follower.Records().size(), 7u);
  EXPECT_EQ(follower.Records().front().Iteration, 1);
  // Shorter than before.
  Append(1, 2, "wb");
  EXPECT_TRUE(follower.Poll(path));
  EXPECT_EQ(follower.Records().size(), 2u);
  // Another store.
  const std::string other = dir.File("other.store");
  std::rename(path.c_str(), other.c_str());
  EXPECT_FALSE(follower.Poll(path));  // gone: nothing to read, nothing changed
  EXPECT_TRUE(follower.Poll(other));
  EXPECT_EQ(follower.Records().size(), 2u);
}

// The live RMS curves are the points of the NetGraph graph of both RMS errors, thinned alike.
TEST_F(LiveCurvesTest, CurvesAreThinnedAsTheHistoryGraphs) {
  for (int32_t n : {7, 499, 500, 1234}) {
    SCOPED_TRACE(n);
    Append(1, n, "wb");
    HistoryFollower reader;
    reader.Poll(path);
    GraphState live;
    BuildLiveCurves(live, LiveFigure::Rms, reader.Records(), true, {}, true);
    CURVE_DEF both;
    BuildBothRmsHistoryGraph(both, path);
    ASSERT_EQ(live.Curves.nCurves, 2);
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(live.Curves.X[c], both.X[c]);
      EXPECT_EQ(live.Curves.Y[c], both.Y[c]);
      EXPECT_EQ(live.Curves.nPoints[c], both.nPoints[c]);
      EXPECT_EQ(live.Curves.PenStyle[c], both.PenStyle[c]);
      EXPECT_EQ(live.Curves.Color[c], both.Color[c]);
      EXPECT_EQ(live.Curves.Legend[c], both.Legend[c]);
    }
    EXPECT_EQ(live.Curves.nPoints[0], n < 500 ? n : n / (n / 500 + 1));
  }
}

TEST_F(LiveCurvesTest, FiguresTitlesAndSnapshotMarks) {
  std::vector<HistoryRecord> records;
  for (int32_t it : {1, 10, 20, 30}) records.push_back(Rec(it));
  GraphState g;
  g.LegendOn = 0;  // the user's choice stays
  BuildLiveCurves(g, LiveFigure::Correlation, records, false, {5, 10, 25, 0}, true);
  EXPECT_EQ(g.Curves.nCurves, 1);
  EXPECT_EQ(g.Curves.Title, "Live Correlation Coefficient");
  EXPECT_EQ(g.Curves.YTitle, "Correlation Coef.");
  EXPECT_EQ(g.Curves.Y[0][2], Rec(20).CorrTrain);
  EXPECT_EQ(g.Kind, GraphKind::CorrTrainHistory);
  EXPECT_EQ(g.LegendOn, 0);
  // Iteration 5 takes the record of 1, 25 that of 20; 0 is no snapshot.
  EXPECT_EQ(g.Snapshots.Iterations, (std::vector<int32_t>{5, 10, 25}));
  EXPECT_EQ(g.Snapshots.Y,
            (std::vector<float>{Rec(1).CorrTrain, Rec(10).CorrTrain, Rec(20).CorrTrain}));
  EXPECT_EQ(g.Snapshots.On, 1);
  // With a test set the marks sit on the test curve; switched off, they are kept but not drawn.
  BuildLiveCurves(g, LiveFigure::Tolerance, records, true, {30}, false);
  EXPECT_EQ(g.Curves.nCurves, 2);
  EXPECT_EQ(g.Curves.Title, "Live Predictions Within Tolerance");
  EXPECT_EQ(g.Curves.PenStyle[1], 1);  // dashed
  EXPECT_EQ(g.Kind, GraphKind::TolTestHistory);
  EXPECT_EQ(g.Snapshots.Y, (std::vector<float>{Rec(30).TolTest}));
  EXPECT_EQ(g.Snapshots.HasTestSet, 1);
  EXPECT_EQ(g.Snapshots.On, 0);
  // No records yet: empty curves, no marks.
  BuildLiveCurves(g, LiveFigure::Rms, {}, true, {30}, true);
  EXPECT_EQ(g.Curves.nPoints[0], 0);
  EXPECT_TRUE(g.Snapshots.Empty());
}

}  // namespace
}  // namespace kova
