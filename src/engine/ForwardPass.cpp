// The forward pass: net inputs of a layer from the row kernels, then the layer's transfer
// function node by node.
#include "engine/ForwardPass.h"

#include "engine/Kernels.h"
#include "engine/KernelsPortable.h"
#include "engine/Transfer.h"
#include "engine/Workers.h"

namespace kova {
namespace {

// The vector forms of Gaussian, Tanh and Sech, for processors with AVX2 (every kernel set of
// more than four lanes).
namespace avx2 {
#define KOVA_KERNEL __attribute__((target("avx2")))
#include "engine/KernelsSigmoid.h"
#include "engine/KernelsTransfer.h"
#undef KOVA_KERNEL
}  // namespace avx2

bool KnownCode(int32_t code) { return code >= kSigmoid && code <= kSech; }

constexpr int32_t kVectorNodes = 4;  // fewer go node by node

// Replaces the net inputs in y by the activations of code (a compile-time constant after
// inlining, so the switch stays out of the node loop); deriv may be null. Gaussian, Tanh and
// Sech go by Kova's own exponential, the same floats: with derivatives through the vector
// forms (a node in about 4.8, 5.1 and 6.9 ns against the library's 6.6, 16 and 26 on the
// bench's machine), else node by node (ActivateNear).

template <int32_t kCode>
void ActivateLayer(float* y, float* deriv, int32_t nodes) {
  if (kCode == kSigmoid && deriv) return kernels::ActiveKernels().SigmoidDeriv(y, deriv, nodes);
  if constexpr (kCode != kSigmoid)
    if (deriv && nodes >= kVectorNodes && kernels::ActiveKernels().Lanes > 4)
      return avx2::TransferKernel<4, kCode>::Run(y, deriv, nodes);
  if (deriv) {
    for (int32_t j = 0; j < nodes; ++j) ActivateNear<kCode>(y[j], &y[j], &deriv[j]);
  } else {
    for (int32_t j = 0; j < nodes; ++j) {
      float unused;
      if (kCode == kSigmoid)  // node after node, the library's way is as fast here
        Activate(kCode, y[j], &y[j], nullptr);
      else
        ActivateNear<kCode>(y[j], &y[j], &unused);
    }
  }
}

}  // namespace

void ActivateNodes(int32_t code, float* y, float* deriv, int32_t nodes) {
  switch (code) {
    case kSigmoid:
      ActivateLayer<kSigmoid>(y, deriv, nodes);
      break;
    case kGaussian:
      ActivateLayer<kGaussian>(y, deriv, nodes);
      break;
    case kTanh:
      ActivateLayer<kTanh>(y, deriv, nodes);
      break;
    case kSech:
      ActivateLayer<kSech>(y, deriv, nodes);
      break;
    default:
      break;
  }
}

namespace {

// Net inputs of a wide layer; threads take whole groups of 16 nodes.
void WideNetInputs(const LayerRec& L, int32_t n, const float* x, float* y,
                   const kernels::KernelSet& ks) {
  auto piece = [&](int32_t k, int32_t pieces) {
    int64_t j0, j1;
    workers::PieceRange(L.nUnits, 16, k, pieces, &j0, &j1);
    if (j0 < j1) ks.NetInputs(L.W[int32_t(j0)], L.W.Stride(), int32_t(j1 - j0), n, x, y + j0);
  };
  workers::RunPieces(workers::PiecesFor(int64_t(n) * L.nUnits, (L.nUnits + 15) / 16), piece);
}

// Layer i from the activations x of layer i - 1 into y. A layer with an unknown transfer code is
// left as it was (its outputs and derivatives keep their values), as the transfer function would
// write nothing.
void ForwardLayer(const NetRecord& net, int i, const float* x, float* y, float* deriv,
                  const kernels::KernelSet& ks) {
  const LayerRec& L = net.Layers[i];
  if (!KnownCode(L.TransFunc)) return;
  const int32_t n = net.Layers[i - 1].nUnits;
  const bool narrow = L.nUnits < kernels::kNarrowNodes || n < kernels::kNarrowWidth;
  if (narrow)  // inline: a call through the kernel table costs more than a narrow layer's sums
    kernels::portable::NetInputs(L.W.Data(), L.W.Stride(), L.nUnits, n, x, y);
  else
    WideNetInputs(L, n, x, y, ks);
  ActivateNodes(L.TransFunc, y, deriv, L.nUnits);
}

// Layer i of record r, in the layers' Out rows.
void ForwardLayer(NetRecord& net, int i, int32_t r, bool withDeriv, const kernels::KernelSet& ks) {
  LayerRec& L = net.Layers[i];
  ForwardLayer(net, i, net.Layers[i - 1].Out[r], L.Out[r], withDeriv ? L.Deriv.Data() : nullptr,
               ks);
}

}  // namespace

void ForwardTrain(NetRecord& net, int32_t r) {
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  for (int i = 1; i < net.nLayers; ++i) ForwardLayer(net, i, r, true, ks);
}

void ForwardEval(NetRecord& net, int32_t r) {
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  for (int i = 1; i < net.nLayers; ++i) ForwardLayer(net, i, r, false, ks);
}

void ForwardEvalRows(const NetRecord& net, float* const* rows, int firstLayer) {
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  for (int i = firstLayer < 1 ? 1 : firstLayer; i < net.nLayers; ++i)
    ForwardLayer(net, i, rows[i - 1], rows[i], nullptr, ks);
}

}  // namespace kova
