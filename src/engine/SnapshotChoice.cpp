// The figures of an AutoSave snapshot and the choice of the best one.
#include "engine/SnapshotChoice.h"

#include <algorithm>
#include <cmath>

namespace kova {

namespace {

// Matches each snapshot iteration to the history record that applies to it and keeps the snapshot
// with the best figure. ChooseBestSnapshot builds one HistoryLookup over the history, asks it for
// each snapshot's record, reads the criterion's figure from that record and lets Better decide.
// The table here ties each criterion to its text name for conversion in both directions.
constexpr struct {
  SnapshotCriterion by;
  const char* name;
} kCriteria[] = {{SnapshotCriterion::TestRms, "test-rms"},
                 {SnapshotCriterion::TrainRms, "train-rms"},
                 {SnapshotCriterion::TestCorrelation, "test-correlation"}};

// True when figure a is better than b by the criterion (strictly, so a tie keeps b).
bool Better(float a, float b, SnapshotCriterion by) {
  return by == SnapshotCriterion::TestCorrelation ? a > b : a < b;
}

}  // namespace

const HistoryRecord* RecordAtOrBefore(std::span<const HistoryRecord> history, int32_t iteration) {
  const HistoryRecord* found = nullptr;
  for (const HistoryRecord& rec : history)
    if (rec.Iteration <= iteration && (!found || rec.Iteration >= found->Iteration)) found = &rec;
  return found;
}

// The order is tested once, here; repeated iterations still count as sorted, and so does an empty
// history.
HistoryLookup::HistoryLookup(std::span<const HistoryRecord> history)
    : history_(history),
      sorted_(std::is_sorted(history.begin(), history.end(),
                             [](const HistoryRecord& a, const HistoryRecord& b) {
                               return a.Iteration < b.Iteration;
                             })) {}

const HistoryRecord* HistoryLookup::AtOrBefore(int32_t iteration) const {
  if (!sorted_) return RecordAtOrBefore(history_, iteration);
  // The first record after the iteration; the one before it is the last at or before it.
  const auto after =
      std::upper_bound(history_.begin(), history_.end(), iteration,
                       [](int32_t it, const HistoryRecord& r) { return it < r.Iteration; });
  // With records at 10, 20, 20 and 30, iteration 20 finds 30 and steps back to the second 20, the
  // record the scan would pick; iteration 5 gives null.
  return after == history_.begin() ? nullptr : &*(after - 1);
}

const char* CriterionName(SnapshotCriterion by) {
  for (const auto& c : kCriteria)
    if (c.by == by) return c.name;
  return "";
}

bool CriterionFromText(const std::string& text, SnapshotCriterion& by) {
  for (const auto& c : kCriteria)
    if (text == c.name) return by = c.by, true;
  // With no matching name, by keeps the value the caller gave it.
  return false;
}

float CriterionFigure(const HistoryRecord& rec, SnapshotCriterion by) {
  switch (by) {
    case SnapshotCriterion::TestRms:
      return rec.RmsTest;
    case SnapshotCriterion::TrainRms:
      return rec.RmsTrain;
    case SnapshotCriterion::TestCorrelation:
      return rec.CorrTest;
  }
  return rec.RmsTest;
}

std::optional<SnapshotChoice> ChooseBestSnapshot(std::span<const int32_t> snapshots,
                                                 std::span<const HistoryRecord> history,
                                                 SnapshotCriterion by) {
  std::optional<SnapshotChoice> best;
  const HistoryLookup lookup(history);
  for (int32_t iteration : snapshots) {
    const HistoryRecord* rec = lookup.AtOrBefore(iteration);
    // A NaN accepted as the first best could not be replaced, since comparisons with it are false.
    if (!rec || !std::isfinite(CriterionFigure(*rec, by))) continue;
    // Test RMS figures of 0.20, 0.15 and 0.15 for snapshots 100, 200 and 300 select 200.
    if (!best || Better(CriterionFigure(*rec, by), CriterionFigure(best->Record, by), by))
      best = SnapshotChoice{iteration, *rec};
  }
  return best;
}

}  // namespace kova
