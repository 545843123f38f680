// Back-propagation with momentum and DORA-Zodu.
//
// Notation: layer i has nodes j, the layer below (i - 1) has nodes k; n = nPrev. For record r,
// delta_j of the output layer is (target - output) * Deriv[j]; of a hidden layer it is
// Deriv[k] * (sum over the layer above of Delta[j] * W[j][k], summed from 0 in node order).
// The signal of source k is sig_k = FastProp * Delta[k] + Out[r][k] of the layer below (the
// input layer's Delta is zero), and Grad[j][k] += sig_k * delta_j, BiasGrad[j] += delta_j.
// The update at the end of a batch is dW = Alpha dW + Eta Grad, W += dW (times Mask unless
// FullConnect); the bias uses BiasGrad and is never masked.
#include "engine/BackProp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Kernels.h"
#include "engine/KernelsPortable.h"
#include "engine/Workers.h"

namespace kova {
namespace {

using kernels::KernelSet;
using kernels::kNarrowWidth;

// Signals are formed on the stack this many sources at a time (1 KiB), so no allocation.
constexpr int32_t kSigChunk = 256;

// Runs rowsOf(j0, j1) over rows [0, rows) cut into pieces of whole groups of 8 rows, as many
// as `work` multiply-adds are worth (workers::PiecesFor); each piece runs on one thread.
template <class F>
void ForRowPieces(int32_t rows, int64_t work, const F& rowsOf) {
  auto piece = [&](int32_t k, int32_t pieces) {
    int64_t j0, j1;
    workers::PieceRange(rows, 8, k, pieces, &j0, &j1);
    if (j0 < j1) rowsOf(j0, j1);
  };
  workers::RunPieces(workers::PiecesFor(work, (int64_t(rows) + 7) / 8), piece);
}

void OutputDeltas(NetRecord& net, int32_t r) {
  LayerRec& L = net.OutputLayer();
  const float* y = L.Out[r];
  const float* t = net.Targets[r];
  for (int32_t j = 0; j < L.nUnits; ++j) L.Delta[j] = (t[j] - y[j]) * L.Deriv[j];
}

// Delta of layer i from the error terms and weights of layer i + 1.
void HiddenDeltas(NetRecord& net, int i, const KernelSet& ks) {
  LayerRec& L = net.Layers[i];
  const LayerRec& A = net.Layers[i + 1];
  float* d = L.Delta.Data();
  if (L.nUnits < kNarrowWidth)
    kernels::portable::BackSums(A.W.Data(), A.W.Stride(), A.nUnits, L.nUnits, A.Delta.Data(), d);
  else
    ks.BackSums(A.W.Data(), A.W.Stride(), A.nUnits, L.nUnits, A.Delta.Data(), d);
  for (int32_t k = 0; k < L.nUnits; ++k) d[k] = L.Deriv[k] * d[k];
}

// Signals of sources k0 .. k0 + width - 1 into sig.
void Signals(float fp, const float* below, const float* out, int32_t k0, int32_t width,
             float* sig) {
  for (int32_t k = 0; k < width; ++k) sig[k] = fp * below[k0 + k] + out[k0 + k];
}

// Wide layers: signals formed in a stack buffer, a chunk at a time, for the row kernel. Kept out
// of line so that the narrow path does not pay for the buffer's aligned frame.
__attribute__((noinline)) void AccumulateWide(LayerRec& L, const LayerRec& B, int32_t r, float fp,
                                              const KernelSet& ks) {
  alignas(64) float sig[kSigChunk];
  const float* out = B.Out[r];
  const float* below = B.Delta.Data();
  for (int32_t k0 = 0; k0 < B.nUnits; k0 += kSigChunk) {
    const int32_t width = std::min(kSigChunk, B.nUnits - k0);
    Signals(fp, below, out, k0, width, sig);
    // Rows of Grad are independent sums: threads take whole rows.
    ForRowPieces(L.nUnits, int64_t(width) * L.nUnits, [&](int64_t j0, int64_t j1) {
      ks.Accumulate(L.Grad[int32_t(j0)] + k0, L.Grad.Stride(), int32_t(j1 - j0), width, sig,
                    L.Delta.Data() + j0);
    });
  }
}

void AccumulateLayer(NetRecord& net, int i, int32_t r, const KernelSet& ks) {
  LayerRec& L = net.Layers[i];
  const LayerRec& B = net.Layers[i - 1];
  const float* delta = L.Delta.Data();
  for (int32_t j = 0; j < L.nUnits; ++j) L.BiasGrad[j] += delta[j];
  const float fp = net.FastProp;
  if (B.nUnits >= kNarrowWidth) return AccumulateWide(L, B, r, fp, ks);
  // Narrow layers: signals formed in place, a buffer would cost more.
  const float* __restrict out = B.Out[r];
  const float* __restrict below = B.Delta.Data();
  for (int32_t j = 0; j < L.nUnits; ++j) {
    float* __restrict g = L.Grad[j];
    const float d = delta[j];
    for (int32_t k = 0; k < B.nUnits; ++k) g[k] += (fp * below[k] + out[k]) * d;
  }
}

void UpdateLayer(NetRecord& net, int i, const KernelSet& ks) {
  LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  const float* mask = net.FullConnect != 1 ? L.Mask.Data() : nullptr;
  if (n < kNarrowWidth)
    return kernels::portable::Update(L.W.Data(), L.dW.Data(), L.Grad.Data(), mask, L.W.Stride(),
                                     L.nUnits, n, L.BiasGrad.Data(), net.Alpha, net.Eta);
  // Every weight's update stands alone: threads take whole rows.
  const int64_t stride = L.W.Stride();
  // The update streams four arrays: it is worth a thread at a quarter of the product's work.
  ForRowPieces(L.nUnits, 4 * int64_t(n) * L.nUnits, [&](int64_t j0, int64_t j1) {
    const int64_t o = j0 * stride;
    ks.Update(L.W.Data() + o, L.dW.Data() + o, L.Grad.Data() + o, mask ? mask + o : nullptr,
              L.W.Stride(), int32_t(j1 - j0), n, L.BiasGrad.Data() + j0, net.Alpha, net.Eta);
  });
}

}  // namespace

// Grad is cleared as one block: besides the first nPrev columns this writes the unused bias
// column and the padding, which are zero already (no kernel writes them).
void ClearGradients(NetRecord& net) {
  for (int i = net.nLayers - 1; i >= 1; --i) {
    LayerRec& L = net.Layers[i];
    std::memset(L.BiasGrad.Data(), 0, size_t(L.nUnits) * sizeof(float));
    const size_t rowBytes = size_t(L.Grad.Stride()) * sizeof(float);
    ForRowPieces(L.Grad.Rows(), 4 * int64_t(L.Grad.Rows()) * L.Grad.Stride(),
                 [&](int64_t j0, int64_t j1) {
                   std::memset(L.Grad[int32_t(j0)], 0, size_t(j1 - j0) * rowBytes);
                 });
  }
}

void BackPropagate(NetRecord& net, int32_t r) {
  ErrorTerms(net, r);
  AccumulateGradients(net, r);
}

void ErrorTerms(NetRecord& net, int32_t r) {
  const KernelSet& ks = kernels::ActiveKernels();
  OutputDeltas(net, r);
  for (int i = net.nLayers - 2; i >= 1; --i) HiddenDeltas(net, i, ks);
}

void AccumulateGradients(NetRecord& net, int32_t r) {
  const KernelSet& ks = kernels::ActiveKernels();
  for (int i = net.nLayers - 1; i >= 1; --i) AccumulateLayer(net, i, r, ks);
}

void UpdateOnePattern(NetRecord& net, int32_t r) {
  const KernelSet& ks = kernels::ActiveKernels();
  const float fp = net.FastProp;
  for (int i = net.nLayers - 1; i >= 1; --i) {
    LayerRec& L = net.Layers[i];
    const LayerRec& B = net.Layers[i - 1];
    const int32_t n = B.nUnits;
    const float* mask = net.FullConnect != 1 ? L.Mask.Data() : nullptr;
    // The signals of the sources: on the stack for narrow layers, else in a buffer kept by the
    // thread (allocated once for the widest layer seen).
    alignas(64) float small[kSigChunk];
    static thread_local std::vector<float> wide;
    float* sig = small;
    if (n > kSigChunk) {
      if (wide.size() < size_t(n)) wide.resize(size_t(n));
      sig = wide.data();
    }
    Signals(fp, B.Delta.Data(), B.Out[r], 0, n, sig);
    const KernelSet& use = n < kNarrowWidth ? kernels::PortableKernels() : ks;
    const int64_t stride = L.W.Stride();
    ForRowPieces(L.nUnits, 5 * int64_t(n) * L.nUnits, [&](int64_t j0, int64_t j1) {
      const int64_t o = j0 * stride;
      use.AccumulateUpdate(L.W.Data() + o, L.dW.Data() + o, L.Grad.Data() + o,
                           mask ? mask + o : nullptr, L.W.Stride(), int32_t(j1 - j0), n, sig,
                           L.Delta.Data() + j0, L.BiasGrad.Data() + j0, net.Alpha, net.Eta);
    });
  }
}

void UpdateWeights(NetRecord& net) {
  const KernelSet& ks = kernels::ActiveKernels();
  for (int i = net.nLayers - 1; i >= 1; --i) UpdateLayer(net, i, ks);
}

}  // namespace kova
