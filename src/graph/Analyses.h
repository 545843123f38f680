// The figures of NetGraph's three analyses of a trained network: the hidden node strengths, the
// input contributions of the input interrogator and the 40 x 40 contour grid of one output over
// two inputs. Each runs the forward pass on scratch rows of its own, so the activations stored in
// the layers' Out rows (which reports and exports read) stay as they were.
//
// The input values of every pass are the scaled inputs of the input layer's Out: the band
// 0.15 .. 0.85 spans each input's data range when pat_norm is set, 0 .. 1 is the range otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

// Called with a percentage (a multiple of 5) as a long analysis goes on; each value once.
using ProgressFn = std::function<void(int percent)>;
// Asked between the steps of a long analysis (from the thread that runs it); true stops it, and
// the analysis then returns kAnalysisCancelled with its outputs unchanged.
using CancelFn = std::function<bool()>;
constexpr int kAnalysisCancelled = -1;

// "Inputs/Patterns Processed 45%" and "Contours Processed 45%", the status-bar texts of the
// interrogator and the contour sampling.
std::string InterrogatorProgressText(int percent);
std::string ContourProgressText(int percent);
// "Hidden Nodes Processed 45%", the hidden node analyzer's.
std::string HiddenNodeProgressText(int percent);

// Hidden node strengths: for every hidden layer l (1 .. nLayers - 2), strengths[l - 1] holds one
// figure per node, the share in percent of the layer's summed variance (over all nPats records)
// that the node's activation has. Float arithmetic throughout: the mean is sum / float(nPats),
// the variance a float sum of (activation - mean)^2, the layer total a float sum in node order
// (1.0 when it is 0 or less), each figure float(variance / total) * 100; so a layer's figures add
// up to 100, or are all 0 when no node varies. progress (may be empty) gets
// k = ((pass - 1) * nPats + p + 1) * 100 div (2 * nPats) after record p of pass 1 or 2 whenever
// k is a multiple of 5; cancelled (may be empty) is asked before each record. Returns 1, 0 when
// memory runs out, or kAnalysisCancelled.
int HiddenNodeStrengths(const NetRecord& net, std::vector<std::vector<float>>& strengths,
                        const ProgressFn& progress = {}, const CancelFn& cancelled = {});

// The input interrogator's table: Share[i * nOutputs + k] is the part (0 .. 1) of output k's
// summed moves that come from input i. A record's inputs are pushed one at a time to the bottom
// (0.15, or 0 without pat_norm) and then to the top (0.85, or 1) of their range; each push adds
// |varied output - base output| (float) to the sum of that input and output: first every low
// push of the record, then every high push. Every output's sums are then divided by their float
// total over the inputs (1.0 when it is 0 or less).
struct InputContributionTable {
  int32_t nInputs = 0, nOutputs = 0;
  std::vector<float> Share;

  // The figures of output node k (0-based), one per input in node order: Share * 100.
  std::vector<float> Figures(int32_t k) const;
};

// Runs 1 + 2 * nInputs forward passes per record over all nPats records. The passes of up to 256
// records at a time run on the engine's worker threads (workers::ThreadCount()); their moves are
// then added to the sums on the calling thread in record order, so the figures are the same bit
// for bit for any number of threads. progress (may be empty, called on the calling thread) gets
// k = (p * 100 + 100) div nPats of record p, once record p's moves are summed, whenever k is a
// multiple of 5. cancelled (may be empty) is asked before each round. Returns 1, 0 when memory
// runs out, or kAnalysisCancelled.
int InterrogateInputs(const NetRecord& net, InputContributionTable& table,
                      const ProgressFn& progress = {}, const CancelFn& cancelled = {});

// The output nodes the interrogator plots when the user typed `typed` for one node: a number
// above nOutputs or 0 means the last output node, a negative number node 1.
int32_t InterrogatorOutputNode(int32_t typed, int32_t nOutputs);

// The contour grid block: [0] and [1] the two input nodes (1-based, as floats), then 1600 outputs
// in scaled units, entry 2 + 40 r + c for column c (first input) and row r (second input).
constexpr int kContourSide = 40;
constexpr int kContourPoints = kContourSide * kContourSide;
constexpr int kContourBlock = 2 + kContourPoints;

// Samples output node `output` over inputs a and b (1-based, a != b; numbers out of range are
// clamped into it): every other input keeps its value of record nPats div 2 (0 without
// records); column c sets input a to u = float(c * (1.0 / 39.0)), row r sets input b to v
// likewise, each mapped into the band as float(u * 0.7 + 0.15) when pat_norm is set. progress (may be empty) gets
// k = (r * 100 + 100) div 40 whenever it is a multiple of 5. Fills `block` with kContourBlock
// floats; cancelled (may be empty) is asked before each row. Returns 1, 0 when memory runs out,
// or kAnalysisCancelled (block then undefined).
int SampleContourGrid(const NetRecord& net, int32_t a, int32_t b, int32_t output,
                      std::vector<float>& block, const ProgressFn& progress = {},
                      const CancelFn& cancelled = {});

}  // namespace kova
