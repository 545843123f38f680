// Row kernels of the forward pass and back-propagation, in a portable form and an AVX2 form
// chosen at start-up. Both forms give bit-identical results: every sum takes its terms in
// column order (a node's net input starts from its bias), one float rounding per step, no fused multiply-add. Vector code works across nodes
// (forward sums) or across the columns of a row (back sums, gradients, the update), never
// across the terms of one sum.
//
// Notation: W is a padded matrix of `nodes` rows (stride floats apart) and n + 1 used columns,
// the bias at column n. Reading the padding of a row is allowed; writing it is not.
#pragma once

#include <cstdint>

namespace kova::kernels {

// Layers whose rows are narrower than this (or, for net inputs, with fewer nodes than
// kNarrowNodes) run the portable kernels inline: for them the call costs more than the work.
constexpr int32_t kNarrowWidth = 8;
constexpr int32_t kNarrowNodes = 4;

struct KernelSet {
  const char* Name;
  // a[j] = -s with s = -W[j][n], then s -= W[j][k] * x[k] for k = 0 .. n-1 (j < nodes).
  void (*NetInputs)(const float* W, int32_t stride, int32_t nodes, int32_t n, const float* x,
                    float* a);
  // sums[k] = 0, then sums[k] += delta[j] * W[j][k] for j = 0 .. nodes-1 (k < n).
  void (*BackSums)(const float* W, int32_t stride, int32_t nodes, int32_t n, const float* delta,
                   float* sums);
  // G[j][k] += sig[k] * delta[j] for j < nodes, k < n.
  void (*Accumulate)(float* G, int32_t stride, int32_t nodes, int32_t n, const float* sig,
                     const float* delta);
  // For every row j: the bias dW[j][n] = alpha * dW[j][n] + eta * biasGrad[j], W[j][n] +=
  // dW[j][n]; then for k < n: dW[j][k] = alpha * dW[j][k] + eta * G[j][k]; W[j][k] += dW[j][k],
  // or W[j][k] += dW[j][k] * mask[j][k] when mask is not null. W, dW, G, mask share the stride.
  void (*Update)(float* W, float* dW, const float* G, const float* mask, int32_t stride,
                 int32_t nodes, int32_t n, const float* biasGrad, float alpha, float eta);

  // Blocks of P patterns sharing W (KernelsBlock.h). Each output element's sum runs in the
  // order of the single-pattern kernel above, so a block equals its patterns one by one.
  // panel: kPanelLanes * max(n, nodes) floats of scratch, 64-byte aligned.
  // a[p * ld + j] = NetInputs of input row x[p], j < nodes.
  void (*NetInputsBlock)(const float* W, int32_t stride, int32_t nodes, int32_t n,
                         const float* const* x, int32_t P, float* a, int32_t ld, float* panel);
  // The same from weights laid out once for as long as they stay fixed: PanelNodes nodes per
  // strip, strip s at panels + s * (n + 1) * PanelNodes floats (PanelFloats). FillPanels lays
  // out strips s0 .. s1 - 1 of W; NetInputsPanels computes `nodes` nodes from the strip
  // `panels` points to.
  void (*FillPanels)(const float* W, int32_t stride, int32_t nodes, int32_t n, int32_t s0,
                     int32_t s1, float* panels);
  void (*NetInputsPanels)(const float* panels, int32_t nodes, int32_t n, const float* const* x,
                          int32_t P, float* a, int32_t ld);
  int32_t PanelNodes;
  // s[p * lds + k] = BackSums of d[p * ldd ..], k < n.
  void (*BackSumsBlock)(const float* W, int32_t stride, int32_t nodes, int32_t n, const float* d,
                        int32_t ldd, int32_t P, float* s, int32_t lds, float* panel);
  // G[j][k] += sig[p][off + k] * d[p * ldd + j] for p = 0 .. P-1, rows j0 <= j < j1, k < n.
  // Each sig row must be readable to off + SigPadding(n) floats.
  void (*AccumulateBlock)(float* G, int32_t stride, int32_t j0, int32_t j1, int32_t n,
                          const float* const* sig, int32_t off, const float* d, int32_t ldd,
                          int32_t P);
  // A batch of one pattern, gradient sums and update in one pass over each row j < nodes:
  // G[j][k] = 0 + sig[k] * delta[j] (k < n), biasGrad[j] = 0 + delta[j], then the update as
  // Update does it. The same bits as clearing, Accumulate and Update one after the other.
  void (*AccumulateUpdate)(float* W, float* dW, float* G, const float* mask, int32_t stride,
                           int32_t nodes, int32_t n, const float* sig, const float* delta,
                           float* biasGrad, float alpha, float eta);
  // Sigmoid of the net inputs y[j] (j < nodes) in place and its derivative, in double:
  // v = 1 / (1 + exp(-a)), y = float(v), deriv = float(v * (1 - v)) (KernelsSigmoid.h).
  void (*SigmoidDeriv)(float* y, float* deriv, int32_t nodes);
  int32_t Lanes;  // floats per vector register
};

// Panel scratch per thread of the block kernels: kPanelLanes floats per source or node.
constexpr int32_t kPanelLanes = 32;
// Floats of the laid-out panels of a layer of `nodes` nodes and n sources.
constexpr int64_t PanelFloats(const KernelSet& ks, int32_t nodes, int32_t n) {
  return int64_t(nodes + ks.PanelNodes - 1) / ks.PanelNodes * ks.PanelNodes * (n + 1);
}
// Whether rows `stride` floats apart fall into at least half of the 64 sets of a first-level
// cache of 64-byte lines: a stripe of 64 such rows, read down by the gradient sums, then stays in
// the cache. Rows 2^k lines apart share a few sets and evict each other.
inline bool RowsSpread(int64_t stride) {
  bool seen[64] = {};
  int32_t sets = 0;
  for (int64_t p = 0; p < 64; ++p) {
    const int64_t set = p * stride * 4 / 64 % 64;
    sets += seen[set] ? 0 : 1;
    seen[set] = true;
  }
  return sets >= 32;
}

// Row length of a block's signal rows for n sources (whole-vector reads of any kernel set).
constexpr int32_t SigPadding(int32_t n) { return (n + 63) / 64 * 64 + 64; }

// The portable kernels (plain C++, several independent sums side by side).
const KernelSet& PortableKernels();
// The AVX2 kernels, or null when the processor lacks AVX2.
const KernelSet* Avx2Kernels();
// The AVX2 row kernels with AVX-512 block kernels, or null without AVX-512F.
const KernelSet* Avx512Kernels();

// The set the engine uses: AVX-512, else AVX2 when the processor has it, else portable.
const KernelSet& ActiveKernels();
// Makes the engine use `set` (tests run both forms); null restores the automatic choice.
void UseKernels(const KernelSet* set);

}  // namespace kova::kernels
