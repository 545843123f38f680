// Choosing the AutoSave snapshot to keep from the history records: a table of histories with
// ties, no test set, snapshots between records, and empty stores.
#include "engine/SnapshotChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kova {
namespace {

// A record of the figures the criteria read.
HistoryRecord Rec(int32_t iteration, float rmsTrain, float rmsTest, float corrTest = 0) {
  HistoryRecord r;
  r.Iteration = iteration;
  r.RmsTrain = rmsTrain;
  r.RmsTest = rmsTest;
  r.CorrTest = corrTest;
  return r;
}

struct Case {
  const char* name;
  std::vector<int32_t> snapshots;
  std::vector<HistoryRecord> history;
  SnapshotCriterion by;
  int32_t chosen;      // 0: nothing chosen
  int32_t recordedAt;  // the record the choice was judged by
};

TEST(SnapshotChoice, BestSnapshotOverATableOfHistories) {
  const std::vector<HistoryRecord> overtrained = {
      Rec(5, 0.4f, 0.5f, 0.1f), Rec(10, 0.3f, 0.2f, 0.8f), Rec(15, 0.2f, 0.3f, 0.7f),
      Rec(20, 0.1f, 0.4f, 0.6f)};
  const std::vector<HistoryRecord> noTestSet = {Rec(5, 0.4f, 0), Rec(10, 0.3f, 0),
                                                Rec(15, 0.2f, 0)};
  const Case cases[] = {
      {"test error lowest mid-run",
       {5, 10, 15, 20},
       overtrained,
       SnapshotCriterion::TestRms,
       10,
       10},
      {"training error keeps falling",
       {5, 10, 15, 20},
       overtrained,
       SnapshotCriterion::TrainRms,
       20,
       20},
      {"highest test correlation",
       {5, 10, 15, 20},
       overtrained,
       SnapshotCriterion::TestCorrelation,
       10,
       10},
      {"no test set: by training error", {5, 10, 15}, noTestSet, DefaultCriterion(false), 15, 15},
      {"tie: the earliest snapshot",
       {10, 15, 20},
       {Rec(10, 0.5f, 0.2f), Rec(15, 0.4f, 0.2f), Rec(20, 0.3f, 0.2f)},
       SnapshotCriterion::TestRms,
       10,
       10},
      // Snapshots every 7 iterations, records every 5: 7 has the figures of 5, 14 of 10, 21 of 20.
      {"snapshots between records", {7, 14, 21}, overtrained, SnapshotCriterion::TestRms, 14, 10},
      {"snapshot before the first record takes no part",
       {3, 17},
       overtrained,
       SnapshotCriterion::TestRms,
       17,
       15},
      {"only snapshots before every record",
       {1, 2, 4},
       overtrained,
       SnapshotCriterion::TestRms,
       0,
       0},
      {"empty store", {}, overtrained, SnapshotCriterion::TestRms, 0, 0},
      {"no history records", {5, 10}, {}, SnapshotCriterion::TestRms, 0, 0},
      {"a nan figure takes no part",
       {5, 10},
       {Rec(5, 0.4f, 0.5f), Rec(10, 0.3f, std::nanf(""))},
       SnapshotCriterion::TestRms,
       5,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<SnapshotChoice> got = ChooseBestSnapshot(c.snapshots, c.history, c.by);
    if (c.chosen == 0) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Iteration, c.chosen);
    EXPECT_EQ(got->Record.Iteration, c.recordedAt);
  }
}

TEST(SnapshotChoice, RecordAtOrBeforeTakesTheLaterOfTwoEqualIterations) {
  // A run resumed after its history was read repeats no iteration, but a store may still hold
  // two records of one iteration; the later one holds the newer figures.
  const std::vector<HistoryRecord> h = {Rec(5, 0.5f, 0), Rec(10, 0.4f, 0), Rec(10, 0.3f, 0)};
  EXPECT_EQ(RecordAtOrBefore(h, 4), nullptr);
  EXPECT_EQ(RecordAtOrBefore(h, 9), &h[0]);
  EXPECT_EQ(RecordAtOrBefore(h, 12), &h[2]);
}

TEST(SnapshotChoice, LookupAgreesWithTheScanInAndOutOfOrder) {
  const std::vector<HistoryRecord> sorted = {Rec(5, 0, 0), Rec(10, 0, 0), Rec(10, 0, 0),
                                             Rec(15, 0, 0)};
  const std::vector<HistoryRecord> unsorted = {Rec(10, 0, 0), Rec(5, 0, 0), Rec(15, 0, 0)};
  for (const auto* h : {&sorted, &unsorted}) {
    const HistoryLookup lookup(*h);
    for (int32_t it = 0; it <= 20; ++it) EXPECT_EQ(lookup.AtOrBefore(it), RecordAtOrBefore(*h, it));
  }
}

TEST(SnapshotChoice, CriterionNamesRoundTrip) {
  for (SnapshotCriterion by : {SnapshotCriterion::TestRms, SnapshotCriterion::TrainRms,
                               SnapshotCriterion::TestCorrelation}) {
    SnapshotCriterion back = SnapshotCriterion::TestRms;
    ASSERT_TRUE(CriterionFromText(CriterionName(by), back));
    EXPECT_EQ(back, by);
  }
  SnapshotCriterion by;
  EXPECT_FALSE(CriterionFromText("rms", by));
  EXPECT_EQ(DefaultCriterion(true), SnapshotCriterion::TestRms);
}

}  // namespace
}  // namespace kova
