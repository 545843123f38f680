// Run-time storage of the network record: allocation with NetSize, in the order TrainIdx,
// TestIdx, the label tables, each layer from the input up (Out, Deriv, Delta, then dW, W, Mask,
// Grad and BiasGrad above the input, Targets at the output), then InMin, InMax, OutMin, OutMax;
// and release of whatever exists.
#include "engine/Storage.h"

#include <cstdint>
#include <limits>
#include <new>

#include "engine/Kernels.h"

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

// The terms of NetSize, as the run-time arrays were sized on the 32-bit system the count comes
// from: every float, index and pointer takes 4 bytes.
constexpr int64_t kStartBytes = 4;    // the count starts at 4
constexpr int64_t kValueBytes = 4;    // a float of an array or matrix row
constexpr int64_t kIndexBytes = 4;    // an entry of a pattern index list
constexpr int64_t kPointerBytes = 4;  // a pointer of a matrix's row vector or a label table
constexpr int64_t kLabelBytes = 26;   // a label buffer: 25 characters and the terminator
// The matrices of a layer above the input sized n x (nPrev + 1): dW, W, Mask and Grad.
constexpr int64_t kWeightMatrices = 4;
// The vectors of n floats every layer has: Deriv and Delta.
constexpr int64_t kNodeVectors = 2;
// The scaling ranges come in pairs: InMin and InMax, OutMin and OutMax.
constexpr int64_t kRangeArrays = 2;

// A matrix of rows x cols floats: the rows and the row vector.
int64_t MatrixBytes(int64_t rows, int64_t cols) {
  return Add(Mul(rows, cols, kValueBytes), rows * kPointerBytes);
}

}  // namespace

int64_t ComputeNetSize(const NetRecord& net) {
  const int64_t P = net.nPats, I = net.nInputs(), O = net.nOutputs();
  int64_t size = kStartBytes + P * kIndexBytes + O * kPointerBytes + O * kLabelBytes +
                 I * kPointerBytes + I * kLabelBytes;
  for (int i = 0; i < net.nLayers; ++i) {
    const int64_t n = net.Layers[i].nUnits;
    size = Add(size, Add(MatrixBytes(P, n), n * kValueBytes * kNodeVectors));  // Out, Deriv, Delta
    if (i > 0) {
      const int64_t m = int64_t(net.Layers[i - 1].nUnits) + 1;
      // dW, W, Mask and Grad, then BiasGrad
      size = Add(size, Add(Mul(kWeightMatrices, MatrixBytes(n, m)), n * kValueBytes));
    }
    if (i == net.nLayers - 1) size = Add(size, MatrixBytes(P, n));  // Targets
  }
  return Add(size, I * kValueBytes * kRangeArrays + O * kValueBytes * kRangeArrays);
}

namespace {

constexpr int64_t kInputPadBytes = 8 << 20;

bool AllocateLayer(NetRecord& net, int i) {
  LayerRec& L = net.Layers[i];
  const int32_t n = L.nUnits;
  // The training block kernels read the input rows as gradient-sum signals, whole vectors past
  // the end of a row: the last record's row has that much zero room behind it. Rows a power of
  // two of cache lines apart would evict each other there: they get an odd number of lines
  // (while the padding costs at most kInputPadBytes).
  int64_t stride = n;
  if (i == 0 && !kernels::RowsSpread(n)) {
    const int64_t lines = (n + 15) / 16 | 1;
    if ((lines * 16 - n) * int64_t(net.nPats) * int64_t(sizeof(float)) <= kInputPadBytes)
      stride = lines * 16;
  }
  const int32_t tail = i == 0 ? kernels::SigPadding(n) - n : 0;
  if (!L.Out.Allocate(net.nPats, n, stride, tail) || !L.Deriv.Allocate(n) || !L.Delta.Allocate(n))
    return false;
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
