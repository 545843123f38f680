// The series builders of NetGraph: what each graph kind shows. A builder fills a graph's
// CURVE_DEF once, when its window is made, from the network record, the history store or a data
// block of an analysis (Analyses.h); it never changes the network.
//
// Conventions of every builder:
//   - Test curves exist when RunMode is 1 (training) and testPats > 0; otherwise (recall, or
//     training without a test set) one set of records is shown.
//   - A record's place on a sequence axis is its record number + 1. A curve walking TrainIdx or
//     TestIdx takes the record numbers in list order; a curve "in order" walks 0, 1, 2, ...
//   - Data units: outputs and targets of output node j are unscaled with OutMin/OutMax[j - 1]
//     when targ_norm is set, inputs of input node i with InMin/InMax[i - 1] when pat_norm is
//     set, by UnscaleValue (model/Normalise.h). Node arguments are 1-based.
//   - Styles: solid, dotted, no line = PenStyle 0, 2, 5; circle, square = Marker 1, 2. The
//     random test selection (overMeth 3) draws the training and test curves of the sequence
//     graphs as squares and circles without lines, and only when there are test curves.
//   - Fixed ranges are 0 and 0 (both axes automatic) unless a builder says otherwise.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/HistoryStore.h"
#include "graph/GraphModel.h"
#include "model/NetRecord.h"

namespace kova {

// What a graph reads besides the network record.
struct GraphSource {
  std::string HistoryPath;              // history kinds: the history store's path
  std::span<const float> Values;        // kinds 7 and 8: one figure per node
  std::span<const float> ContourBlock;  // kind 11: the 1602-float grid block (Analyses.h)
};

// Builds graph `kind` for `node` into g as a NetGraph window does when it is made: the curves,
// titles and fixed ranges, and for kind 11 IsContour, the palette of numColors colours (256 on
// displays of 16 bits per pixel or more, else 10), the levels, the polygons and ContourOK.
// Every other field of g keeps its value at creation. Returns 1, or 0 when memory ran out
// (the curves are then left empty, and a contour graph has ContourOK 0).
int BuildGraph(GraphState& g, GraphKind kind, int32_t node, const NetRecord& net,
               const GraphSource& source, int numColors = 256);

// Whether the NetGraph command that opens kind is enabled over the record (the windows also
// need that no graph is open): the input plots (6) always; the histories (0, 2, 9, 12) from the
// 3rd iteration, the test histories (1, 10, 13, and 14 with both RMS errors) then with a test
// set only; every other kind
// from the 2nd iteration, the scatter (4) and error plots (5) with targets only (training, or
// a recall with a target file).
bool GraphEnabled(const NetRecord& net, GraphKind kind);
// The parts of that rule, for a message that names the one not met: the iterations kind needs
// (0, 2 or 3), and whether it needs targets and a test set.
int32_t GraphIterationsNeeded(GraphKind kind);
bool GraphNeedsTargets(GraphKind kind);
bool GraphNeedsTestSet(GraphKind kind);

// History kinds (0, 1, 2, 9, 10, 12, 13): one blue curve of (iteration, figure) from the whole
// 32-byte records of the store (a partly written last record is not counted). Stores of 500
// records or more are thinned to records s, 2s, 3s, ... (counting from 1), s = n div 500 + 1.
// A store that cannot be opened gives a curve of no points. Kind 14 is
// BuildBothRmsHistoryGraph.
void BuildHistoryGraph(CURVE_DEF& g, GraphKind kind, const std::string& historyPath);
// Kind 14: the training RMS error (curve 0: blue, solid, legend "Training") and the test RMS
// error (curve 1: red, dashed, legend "Test") of the same records, thinned as above.
void BuildBothRmsHistoryGraph(CURVE_DEF& g, const std::string& historyPath);
// The figure of history column `column` (0 RmsTrain, 1 RmsTest, 2 Eta, 3 CorrTrain, 4 CorrTest,
// 5 TolTrain, 6 TolTest) of a record.
float HistoryFigure(const HistoryRecord& rec, int column);

// Kind 4: targets against outputs in scaled units, with the diagonal; fixed ranges -0.1 .. 1.1.
void BuildScatterGraph(CURVE_DEF& g, const NetRecord& net);
// Kind 3: outputs (and targets) of output node j against the record sequence, in data units.
void BuildOutputSequenceGraph(CURVE_DEF& g, const NetRecord& net, int32_t j);
// Kind 5: target - output of node j; node 0 means the last output node.
void BuildErrorSequenceGraph(CURVE_DEF& g, const NetRecord& net, int32_t j);
// Kind 6: input node i against the record sequence, in data units.
void BuildInputSequenceGraph(CURVE_DEF& g, const NetRecord& net, int32_t i);
// Kind 7: the strengths of hidden layer l (1 = the first hidden layer); fixed x 0 .. n + 1.
void BuildHiddenStrengthsGraph(CURVE_DEF& g, const NetRecord& net, int32_t l,
                               std::span<const float> values);
// Kind 8: the input contributions on output node j (0 names the last); fixed x 0 .. nInputs + 1;
// the input labels as XNames when the data file gives them (InLabelsOK).
void BuildContributionsGraph(CURVE_DEF& g, const NetRecord& net, int32_t j,
                             std::span<const float> values);
// Kind 11 on a GraphState whose Contour palette and NumColors are set: the 1600 grid points of
// inputs a and b (from the block) as one black curve, the grid values unscaled with output j's
// range when targ_norm is set, ZMin, ZMax, the levels ZMin + float(float(i * (ZMax - ZMin)) /
// (NumColors - 1)) and the polygons. ContourOK is 1 when generation succeeded.
void BuildContourGraph(GraphState& g, const NetRecord& net, int32_t j,
                       std::span<const float> block);

}  // namespace kova
