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
// End of a batch: dW = Alpha dW + Eta Grad; W += dW (times Mask unless FullConnect).
void UpdateWeights(NetRecord& net);

}  // namespace kova
