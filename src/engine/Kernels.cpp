// The portable row kernels and the choice between them and the AVX2 kernels.
#include "engine/Kernels.h"

#include <atomic>

namespace kova::kernels {
namespace {

// Four nodes' sums run side by side, so the processor overlaps four chains of dependent
// subtractions; each chain still subtracts its terms in column order.
void NetInputsPortable(const float* W, int32_t stride, int32_t nodes, int32_t n, const float* x,
                       float* a) {
  int32_t j = 0;
  for (; j + 4 <= nodes; j += 4) {
    const float* w0 = W + int64_t(j) * stride;
    const float* w1 = w0 + stride;
    const float* w2 = w1 + stride;
    const float* w3 = w2 + stride;
    float s0 = -w0[n], s1 = -w1[n], s2 = -w2[n], s3 = -w3[n];
    for (int32_t k = 0; k < n; ++k) {
      const float xk = x[k];
      s0 -= w0[k] * xk;
      s1 -= w1[k] * xk;
      s2 -= w2[k] * xk;
      s3 -= w3[k] * xk;
    }
    a[j] = -s0;
    a[j + 1] = -s1;
    a[j + 2] = -s2;
    a[j + 3] = -s3;
  }
  for (; j < nodes; ++j) {
    const float* w = W + int64_t(j) * stride;
    float s = -w[n];
    for (int32_t k = 0; k < n; ++k) s -= w[k] * x[k];
    a[j] = -s;
  }
}

void BackSumsPortable(const float* W, int32_t stride, int32_t nodes, int32_t n,
                      const float* delta, float* sums) {
  for (int32_t k = 0; k < n; ++k) sums[k] = 0.0f;
  for (int32_t j = 0; j < nodes; ++j) {
    const float* w = W + int64_t(j) * stride;
    const float d = delta[j];
    for (int32_t k = 0; k < n; ++k) sums[k] += d * w[k];
  }
}

void AccumulatePortable(float* G, int32_t stride, int32_t nodes, int32_t n, const float* sig,
                        const float* delta) {
  for (int32_t j = 0; j < nodes; ++j) {
    float* g = G + int64_t(j) * stride;
    const float d = delta[j];
    for (int32_t k = 0; k < n; ++k) g[k] += sig[k] * d;
  }
}

void UpdateRowPortable(float* W, float* dW, const float* G, const float* mask, int32_t n,
                       float alpha, float eta) {
  if (mask) {
    for (int32_t k = 0; k < n; ++k) {
      dW[k] = alpha * dW[k] + eta * G[k];
      W[k] += dW[k] * mask[k];
    }
  } else {
    for (int32_t k = 0; k < n; ++k) {
      dW[k] = alpha * dW[k] + eta * G[k];
      W[k] += dW[k];
    }
  }
}

const KernelSet kPortable{"portable", NetInputsPortable, BackSumsPortable, AccumulatePortable,
                          UpdateRowPortable};

std::atomic<const KernelSet*> gForced{nullptr};

const KernelSet& AutomaticKernels() {
  static const KernelSet* const chosen = [] {
    const KernelSet* avx2 = Avx2Kernels();
    return avx2 ? avx2 : &kPortable;
  }();
  return *chosen;
}

}  // namespace

const KernelSet& PortableKernels() { return kPortable; }

const KernelSet& ActiveKernels() {
  const KernelSet* forced = gForced.load(std::memory_order_relaxed);
  return forced ? *forced : AutomaticKernels();
}

void UseKernels(const KernelSet* set) { gForced.store(set, std::memory_order_relaxed); }

}  // namespace kova::kernels
