// The Live Curves window's graph: the error curves of a run that is still training, drawn as
// the NetGraph history graphs are. A HistoryFollower reads the history store as the run appends
// to it, each time only the records added since it last looked; BuildLiveCurves turns the
// records read so far into the graph's curves and AutoSave snapshot marks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/HistoryStore.h"
#include "graph/GraphModel.h"

namespace kova {

// What the curves show: the RMS error, the correlation or the percentage within tolerance.
enum class LiveFigure { Rms, Correlation, Tolerance };

class HistoryFollower {
 public:
  // Reads the store at path, or from now on the store at another path (the records read so far
  // are dropped). A store that no longer holds the records read (a new run writes it afresh) is
  // read again from its start. Returns true when the records changed; an empty path (the run's
  // stores were given up) or a store that does not open changes nothing.
  bool Poll(const std::string& path);
  const std::vector<HistoryRecord>& Records() const { return records_; }
  // Bytes of the store read so far (whole records only).
  long Offset() const { return offset_; }

 private:
  bool StillSame(std::FILE* f) const;

  std::string path_;
  long offset_ = 0;
  std::vector<HistoryRecord> records_;
};

// Fills g's curves for figure from records: curve 0 the training figure (blue, solid, legend
// "Training"), with a test set also curve 1 the test figure (red, dashed, "Test"), against the
// iteration; 500 records or more are thinned to records s, 2s, 3s ... (counting from 1),
// s = n div 500 + 1, as the history graphs are. g.Kind becomes the history kind whose column
// the snapshot marks take (the test figure with a test set, as the graph of both RMS errors
// marks them, else the training figure), and g.Snapshots one mark for each iteration of
// snapshots that has a record at or before it, with that record's figures (marks on when there
// are any and showMarks is set). Everything else in g keeps its value, so a legend the user
// moved or switched off stays so.
void BuildLiveCurves(GraphState& g, LiveFigure figure, const std::vector<HistoryRecord>& records,
                     bool hasTestSet, const std::vector<int32_t>& snapshots, bool showMarks);

}  // namespace kova
