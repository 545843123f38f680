// The fused path of small networks trained one pattern per update: three layers of at most
// kSmallNodes nodes each (2-2-1, 8-16-4 ...). Each step is one function with the transfer
// functions fixed at compile time and no kernel table, thread split or scratch, doing the
// float operations of ForwardTrain, ErrorTerms and UpdateOnePattern in their order, so the
// results are the same bits; a range of patterns goes through all three steps pattern by
// pattern in one call.
#pragma once

#include <cstdint>

#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

constexpr int32_t kSmallNodes = 16;

// Positions p0 .. p1 - 1 of the training order, each a batch of one pattern trained in one pass
// (Forward, ErrorTerms and Update) with its training figures added to run.Sums as
// AccumulateTrainingFigures adds them; none of them may be the last of an iteration. Between
// two patterns nothing else may read or change the network. Fully connected networks of at
// most 4 inputs, 4 hidden nodes and 2 outputs keep their weights in registers from the first
// pattern to the last.
using SmallRange = void (*)(NetRecord& net, RunState& run, int32_t p0, int32_t p1);

struct SmallNetPath {
  void (*Forward)(NetRecord& net, int32_t r);     // as ForwardTrain
  void (*ErrorTerms)(NetRecord& net, int32_t r);  // as ErrorTerms
  void (*Update)(NetRecord& net, int32_t r);      // as UpdateOnePattern
  void (*Accumulate)(NetRecord& net, int32_t r);  // as AccumulateGradients
  SmallRange Range;                               // any small shape (SmallRangeFor)
};

// The path for net, or null when it is not small (or a transfer code is unknown).
const SmallNetPath* SmallPathFor(const NetRecord& net);

// The range trainer for net, or null when SmallPathFor(net) is null.
SmallRange SmallRangeFor(const NetRecord& net);

}  // namespace kova
