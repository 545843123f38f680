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
};

// The portable kernels (plain C++, several independent sums side by side).
const KernelSet& PortableKernels();
// The AVX2 kernels, or null when the processor lacks AVX2.
const KernelSet* Avx2Kernels();

// The set the engine uses: AVX2 when the processor has it, else portable.
const KernelSet& ActiveKernels();
// Makes the engine use `set` (tests run both forms); null restores the automatic choice.
void UseKernels(const KernelSet* set);

}  // namespace kova::kernels
