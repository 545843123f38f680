// Picking an AutoSave snapshot from the error histories: the history record that holds the
// figures of a snapshot, and the snapshot whose figures are best by one criterion. Snapshots
// are taken at AutoSave iterations and history records at screen updates, so a snapshot's
// figures are those of the record of its iteration or, when there is none, of the last record
// before it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/HistoryStore.h"

namespace kova {

// The record whose iteration is the greatest one not above `iteration` (the later record when
// two have that iteration); null when every record lies after it or there are none.
const HistoryRecord* RecordAtOrBefore(std::span<const HistoryRecord> history, int32_t iteration);

// RecordAtOrBefore for many iterations over one history: a binary search when the records are
// in iteration order (as a run writes them), a scan otherwise. The history must outlive it.
class HistoryLookup {
 public:
  explicit HistoryLookup(std::span<const HistoryRecord> history);
  const HistoryRecord* AtOrBefore(int32_t iteration) const;

 private:
  std::span<const HistoryRecord> history_;
  bool sorted_;
};

// What "best" means: the lowest test RMS error, the lowest training RMS error, or the highest
// test correlation.
enum class SnapshotCriterion { TestRms, TrainRms, TestCorrelation };

// "test-rms", "train-rms", "test-correlation" and back; false for any other text.
const char* CriterionName(SnapshotCriterion by);
bool CriterionFromText(const std::string& text, SnapshotCriterion& by);
// The criterion the desktop program uses: the test RMS error, or the training RMS error when
// the network has no test set.
inline SnapshotCriterion DefaultCriterion(bool hasTestSet) {
  return hasTestSet ? SnapshotCriterion::TestRms : SnapshotCriterion::TrainRms;
}
// The figure a criterion compares, from one record.
float CriterionFigure(const HistoryRecord& rec, SnapshotCriterion by);

struct SnapshotChoice {
  int32_t Iteration = 0;  // the snapshot's iteration
  HistoryRecord Record;   // the figures it was judged by
};

// The snapshot (iterations in store order) with the best figure by `by`. On a tie the earliest
// snapshot wins (the one trained least). Snapshots with no record at or before them, and records
// whose figure is not a finite number, take no part; nothing when no snapshot is left.
std::optional<SnapshotChoice> ChooseBestSnapshot(std::span<const int32_t> snapshots,
                                                 std::span<const HistoryRecord> history,
                                                 SnapshotCriterion by);

}  // namespace kova
