// A plain, obviously-correct training engine for checking the fast one: its own copy of the
// network in vectors of rows, the forward pass, error terms, gradient sums and weight update
// written loop by loop as Kova documents them, and the batching order of a training run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova::test {

using Rows = std::vector<std::vector<float>>;

struct RefLayer {
  int32_t nUnits = 0;
  int32_t TransFunc = 0;
  Rows Out;  // nPats rows x nUnits
  std::vector<float> Deriv, Delta, BiasGrad;
  Rows W, dW, Mask, Grad;  // nUnits rows x nPrev + 1 (layers >= 1)
};

struct RefNet {
  std::vector<RefLayer> Layers;
  Rows Targets;
  std::vector<int32_t> TrainIdx;
  int32_t trainPats = 0;
  int32_t WeightRate = 0;
  float Eta = 0, Alpha = 0, FastProp = 0;
  int32_t FullConnect = 1;
  int32_t Iteration = 0;
  int32_t Position = 0;  // p: the next position in TrainIdx
};

// A copy of everything the engine reads and writes.
RefNet CopyNet(const NetRecord& net);

// The transfer function of code on net input a: true with y (and deriv when not null), or
// false when the code is unknown.
bool RefActivate(int32_t code, float a, float* y, float* deriv);

void RefForward(RefNet& net, int32_t r, bool withDeriv);
void RefClearGradients(RefNet& net);
void RefBackPropagate(RefNet& net, int32_t r);
void RefUpdateWeights(RefNet& net);

// WeightRate when it is between 1 and trainPats - 1, else trainPats.
int32_t RefPatsPerUpdate(int32_t weightRate, int32_t trainPats);
// The records of each batch of a run of `iterations` iterations from position 0: batches of
// PatsPerUpdate positions that wrap from the end of TrainIdx to its start; the run ends with
// the batch in which the last iteration closes.
std::vector<std::vector<int32_t>> BatchPlan(const std::vector<int32_t>& trainIdx,
                                            int32_t patsPerUpdate, int32_t iterations);
// Trains the reference for `iterations` more iterations along BatchPlan (from Position 0).
void RefTrain(RefNet& net, int32_t iterations);

// Empty when every weight, weight change, gradient, output, derivative and error term of net
// has the same bit pattern as in ref; otherwise a description of the first difference.
std::string FirstDifference(const RefNet& ref, const NetRecord& net);

}  // namespace kova::test
