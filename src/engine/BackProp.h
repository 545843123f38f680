// Back-propagation with momentum and DORA-Zodu, gradients summed over a batch.
#pragma once

#include <cstdint>

#include "model/NetRecord.h"

namespace kova {

// Start of a batch: BiasGrad and the first nPrev columns of Grad to 0 (layers 1 ..).
void ClearGradients(NetRecord& net);
// After ForwardTrain(net, r): error terms of every layer, then Grad[j][k] +=
// (FastProp * Delta[k] of the layer below + Out[r][k] of the layer below) * delta_j and
// BiasGrad[j] += delta_j.
void BackPropagate(NetRecord& net, int32_t r);
// The two halves of BackPropagate: the error terms of every layer (Delta), then the gradient
// terms of record r added to Grad and BiasGrad.
void ErrorTerms(NetRecord& net, int32_t r);
void AccumulateGradients(NetRecord& net, int32_t r);
// A batch of the one record r, whose error terms are in Delta, in one pass per layer: Grad and
// BiasGrad set to r's terms (as ClearGradients then AccumulateGradients leave them), then the
// update of UpdateWeights. Bit-identical to those three calls.
void UpdateOnePattern(NetRecord& net, int32_t r);
// End of a batch: dW = Alpha dW + Eta Grad; W += dW (times Mask unless FullConnect).
void UpdateWeights(NetRecord& net);

}  // namespace kova
