// Run-time storage of the network record: allocation in the documented order with NetSize,
// and release of whatever exists.
#include "engine/LoadSequence.h"

#include <cstdint>
#include <limits>
#include <new>

namespace kova {

namespace {

// Products and sums of the size table saturate at INT64_MAX, so absurd header values give a
// size that is simply refused instead of an overflow.
int64_t Mul(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<int64_t>::max() : r;
}
int64_t Mul(int64_t a, int64_t b, int64_t c) { return Mul(Mul(a, b), c); }
int64_t Add(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<int64_t>::max() : r;
}

}  // namespace

int64_t ComputeNetSize(const NetRecord& net) {
  const int64_t P = net.nPats, I = net.nInputs(), O = net.nOutputs();
  int64_t size = 4 + P * 4 + O * 4 + O * 26 + I * 4 + I * 26;
  for (int i = 0; i < net.nLayers; ++i) {
    const int64_t n = net.Layers[i].nUnits;
    size = Add(size, Add(Mul(P, n, 4), P * 4 + n * 4 * 2));
    if (i > 0) {
      const int64_t m = int64_t(net.Layers[i - 1].nUnits) + 1;
      size = Add(size, Add(Mul(4, Add(Mul(n, m, 4), n * 4)), n * 4));
    }
    if (i == net.nLayers - 1) size = Add(size, Add(Mul(P, n, 4), P * 4));
  }
  return Add(size, I * 4 * 2 + O * 4 * 2);
}

namespace {

bool AllocateLayer(NetRecord& net, int i) {
  LayerRec& L = net.Layers[i];
  const int32_t n = L.nUnits;
  if (!L.Out.Allocate(net.nPats, n) || !L.Deriv.Allocate(n) || !L.Delta.Allocate(n)) return false;
  if (i > 0) {
    const int32_t m = net.Layers[i - 1].nUnits + 1;
    if (!L.dW.Allocate(n, m, true) || !L.W.Allocate(n, m, true) || !L.Mask.Allocate(n, m, true) ||
        !L.Grad.Allocate(n, m, true) || !L.BiasGrad.Allocate(n))
      return false;
  }
  if (i == net.nLayers - 1 && !net.Targets.Allocate(net.nPats, n)) return false;
  return true;
}

bool AllocateAll(NetRecord& net) {
  try {
    net.TrainIdx.assign(size_t(net.trainPats), 0);
    if (net.testPats != 0) net.TestIdx.assign(size_t(net.testPats), 0);
    net.InLabels.assign(size_t(net.nInputs()), std::string());
    net.OutLabels.assign(size_t(net.nOutputs()), std::string());
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < net.nLayers; ++i)
    if (!AllocateLayer(net, i)) return false;
  return net.InMin.Allocate(net.nInputs()) && net.InMax.Allocate(net.nInputs()) &&
         net.OutMin.Allocate(net.nOutputs()) && net.OutMax.Allocate(net.nOutputs());
}

}  // namespace

int AllocateStorage(NetRecord& net) {
  if (net.nLayers < 2 || net.nLayers > kMaxLayers || net.nPats < 0 || net.trainPats < 0 ||
      net.testPats < 0 || net.trainPats > net.nPats || net.testPats > net.nPats)
    return 0;
  for (int i = 0; i < net.nLayers; ++i)
    if (net.Layers[i].nUnits < 1) return 0;
  // NetSize is a 32-bit count: a network that needs more is refused before anything is
  // allocated, which also bounds what a malformed header can make us allocate.
  const int64_t size = ComputeNetSize(net);
  if (size > std::numeric_limits<int32_t>::max()) return 0;
  if (!AllocateAll(net)) {
    ReleaseStorage(net);
    return 0;
  }
  net.NetSize = int32_t(size);
  return 1;
}

void ReleaseStorage(NetRecord& net) {
  net.OutMin.Release();
  net.OutMax.Release();
  net.InMin.Release();
  net.InMax.Release();
  for (int i = kMaxLayers - 1; i >= 0; --i) {
    LayerRec& L = net.Layers[i];
    if (i == net.nLayers - 1) net.Targets.Release();
    L.BiasGrad.Release();
    L.Grad.Release();
    L.Mask.Release();
    L.W.Release();
    L.dW.Release();
    L.Delta.Release();
    L.Deriv.Release();
    L.Out.Release();
  }
  net.Targets.Release();
  net.OutLabels.clear();
  net.OutLabels.shrink_to_fit();
  net.InLabels.clear();
  net.InLabels.shrink_to_fit();
  net.TestIdx.clear();
  net.TestIdx.shrink_to_fit();
  net.TrainIdx.clear();
  net.TrainIdx.shrink_to_fit();
}

}  // namespace kova
