// AutoSave snapshots on the history graphs of a training window: which snapshots a graph marks
// and where, how the marks and their legend row are drawn, which mark lies near a point, and
// the status-bar text of a mark. Marks that are switched off leave the graph as it is drawn
// without them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/SnapshotChoice.h"
#include "graph/DeviceContext.h"
#include "graph/GraphModel.h"

namespace kova {

// The marks' colour (orange, apart from the builders' blue, green, red and black) and legend.
constexpr Colour kSnapshotColour = Rgb(255, 128, 0);
constexpr const char* kSnapshotLegend = "AutoSave snapshots";
// The word beside the best snapshot's mark (the one Save Best Snapshot writes).
constexpr const char* kBestSnapshotLabel = "best";

// True for the kinds that mark snapshots: the training and test RMS error, correlation and
// tolerance histories (not the learn rate).
bool MarksSnapshots(GraphKind kind);

// Fills g.Snapshots for a history graph from the AutoSave store and the history store: one mark
// per snapshot that has a record at or before its iteration, at (snapshot iteration, the
// record's figure of the graph's column), in store order; marks on when there are any.
void BuildSnapshotMarks(GraphState& g, const std::string& autoSavePath,
                        const std::string& historyPath, bool hasTestSet);

// Adds to m the mark of the snapshot at iteration with the figure of column in rec, the last
// history record at or before it; nothing when the iteration is not positive, there is no such
// record or its figure is not a finite number.
void AddSnapshotMark(SnapshotMarkSet& m, int32_t iteration, const HistoryRecord* rec, int column);

// The marks drawn over the curves (PaintGraph does this when they are on): a filled diamond in
// kSnapshotColour (black outline on the printer) at every mark DrawnSnapshotMarks keeps
// (drawn whole on the plotting area's edge), the selected one ringed in black, the best one (BestSnapshotMark)
// labelled kBestSnapshotLabel above it (below it near the top edge).
void DrawSnapshotMarks(const GraphState& g, DeviceContext& dc, bool printing);
// The marks DrawSnapshotMarks draws (indices in store order): those on the plotting area or its
// edge, thinned where they would crowd. A mark whose x lies closer than a diamond's width
// (2 * (CharWidth / 2 + 1) pixels) to one already kept is left out, walking from the left; the
// best mark, the last one on the plot and the selected one are always kept. The marks
// themselves (and NearestSnapshotMark) are not changed.
std::vector<int> DrawnSnapshotMarks(const GraphState& g);
// One mark's diamond centred on (x, y), with the tools already selected.
void DrawSnapshotDiamond(DeviceContext& dc, int x, int y, int charWidth);

// The index of the mark nearest to p (pixels of the graph as last drawn) within `radius`
// pixels; nothing when none is that close or the marks are off.
std::optional<int> NearestSnapshotMark(const GraphState& g, Point p, int radius);

// The index of the best mark by DefaultCriterion(g.Snapshots.HasTestSet); nothing without marks.
std::optional<int> BestSnapshotMark(const GraphState& g);

// "AutoSave snapshot of iteration 500: training RMS 0.012345, correlation 0.9876, tolerance
// 95.0%; test RMS 0.023456, correlation 0.9512, tolerance 90.0%", the test figures only with a
// test set, followed by " (recorded at iteration 495)" when the record is an earlier one.
std::string SnapshotStatusText(const GraphState& g, int mark);

}  // namespace kova
