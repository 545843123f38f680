// The fused path of small networks trained one pattern per update: three layers of at most
// kSmallNodes nodes each (2-2-1, 8-16-4 ...). Each step is one function with the transfer
// functions fixed at compile time and no kernel table, thread split or scratch, doing the
// float operations of ForwardTrain, ErrorTerms and UpdateOnePattern in their order, so the
// results are the same bits.
#pragma once

#include <cstdint>

#include "model/NetRecord.h"

namespace kova {

constexpr int32_t kSmallNodes = 16;

struct SmallNetPath {
  void (*Forward)(NetRecord& net, int32_t r);     // as ForwardTrain
  void (*ErrorTerms)(NetRecord& net, int32_t r);  // as ErrorTerms
  void (*Update)(NetRecord& net, int32_t r);      // as UpdateOnePattern
  void (*Accumulate)(NetRecord& net, int32_t r);  // as AccumulateGradients
};

// The path for net, or null when it is not small (or a transfer code is unknown).
const SmallNetPath* SmallPathFor(const NetRecord& net);

}  // namespace kova
