// Small networks built in memory for the tests of the core: node counts, records and the
// held-out test records in one call, with storage allocated as the load sequence leaves it;
// then single nodes' weights and records' inputs set by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Storage.h"
#include "model/NetRecord.h"

namespace kova::test {

// Sizes net for `units` nodes per layer (input first) and nPats records, the last testPats of
// them held out, and allocates its storage: every layer Sigmoid, weights, masks, inputs and
// targets 0, TrainIdx 0 .. trainPats - 1 and TestIdx trainPats .. nPats - 1 in order.
inline void SizeNet(NetRecord& net, const std::vector<int32_t>& units, int32_t nPats = 1,
                    int32_t testPats = 0) {
  net.nLayers = int32_t(units.size());
  for (int i = 0; i < net.nLayers; ++i) {
    net.Layers[i].nUnits = units[size_t(i)];
    net.Layers[i].TransFunc = kSigmoid;
  }
  net.nPats = nPats;
  net.testPats = testPats;
  net.trainPats = nPats - testPats;
  ASSERT_EQ(AllocateStorage(net), 1);
  net.TrainIdx.clear();
  for (int32_t r = 0; r < net.trainPats; ++r) net.TrainIdx.push_back(r);
  net.TestIdx.clear();
  for (int32_t r = net.trainPats; r < nPats; ++r) net.TestIdx.push_back(r);
}

// Every connection of net present, biases included (every mask 1).
inline void ConnectAll(NetRecord& net) {
  for (int i = 1; i < net.nLayers; ++i)
    for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k) net.Layers[i].Mask[j][k] = 1.0f;
}

// Node j of layer i gets weights w (one per node of layer i - 1) and bias b: its net input is
// b + sum w[k] x[k].
inline void SetNode(NetRecord& net, int i, int32_t j, const std::vector<float>& w, float b) {
  LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  ASSERT_EQ(int32_t(w.size()), n);
  for (int32_t k = 0; k < n; ++k) L.W[j][k] = w[size_t(k)];
  L.W[j][n] = b;
}

// Record r's inputs, written straight into the input layer's Out (scaled units).
inline void SetInputs(NetRecord& net, int32_t r, const std::vector<float>& x) {
  for (size_t k = 0; k < x.size(); ++k) net.Layers[0].Out[r][k] = x[k];
}

}  // namespace kova::test
