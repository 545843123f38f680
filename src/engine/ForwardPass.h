// The forward pass: the one definition of a network output. For record r, each node of layer
// i >= 1 sums s = -bias, then s -= W[j][k] * x[k] for k = 0 .. nPrev-1 in that order, every step
// rounded to float; the net input is a = -s. The activation goes to row r of Out.
#pragma once

#include <cstdint>

#include "model/NetRecord.h"

namespace kova {

// Training pass: activations of row r of every layer and derivatives in Deriv.
void ForwardTrain(NetRecord& net, int32_t r);
// Activations only (test set, recall, reports and graphs). A layer with an unknown transfer
// code keeps its outputs.
void ForwardEval(NetRecord& net, int32_t r);
// Activations only, in rows the caller owns: rows[0] holds the nInputs inputs and rows[i]
// receives the nUnits activations of layer i (1 .. nLayers - 1). No Out row of the record is
// read or written; the sums and roundings are those of ForwardEval, so the results are the same
// bit for bit. A layer with an unknown transfer code leaves its row as it was. With firstLayer
// above 1 the rows of the layers before it are taken as they are and only the later layers run.
void ForwardEvalRows(const NetRecord& net, float* const* rows, int firstLayer = 1);

// Replaces the net inputs y[0 .. nodes-1] by the activations of transfer code `code` and, when
// deriv is not null, stores the derivatives. An unknown code leaves everything as it is.
void ActivateNodes(int32_t code, float* y, float* deriv, int32_t nodes);

}  // namespace kova
