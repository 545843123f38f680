// Small loaded networks for the graph tests: storage allocated as the load sequence leaves it,
// weights set by hand and inputs written straight into the input layer's Out (scaled units).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Storage.h"
#include "model/NetRecord.h"

namespace kova::test {

// Sizes net for `units` nodes per layer (input first) and nPats records, every layer Sigmoid,
// all records in the training set; weights 0.
inline void SizeNet(NetRecord& net, const std::vector<int32_t>& units, int32_t nPats) {
  net.nLayers = int32_t(units.size());
  for (int i = 0; i < net.nLayers; ++i) {
    net.Layers[i].nUnits = units[i];
    net.Layers[i].TransFunc = kSigmoid;
  }
  net.nPats = net.trainPats = nPats;
  net.testPats = 0;
  ASSERT_EQ(AllocateStorage(net), 1);
  net.TrainIdx.clear();
  for (int32_t r = 0; r < nPats; ++r) net.TrainIdx.push_back(r);
  net.TestIdx.clear();
}

// Node j of layer i gets weights w (one per node of layer i - 1) and bias b: its net input is
// b + sum w[k] x[k].
inline void SetNode(NetRecord& net, int i, int32_t j, const std::vector<float>& w, float b) {
  LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  ASSERT_EQ(int32_t(w.size()), n);
  for (int32_t k = 0; k < n; ++k) L.W[j][k] = w[k];
  L.W[j][n] = b;
}

inline void SetInputs(NetRecord& net, int32_t r, const std::vector<float>& x) {
  for (size_t k = 0; k < x.size(); ++k) net.Layers[0].Out[r][k] = x[k];
}

}  // namespace kova::test
