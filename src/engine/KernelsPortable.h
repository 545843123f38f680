// The portable row kernels as inline functions, shared by the portable kernel set and by the
// AVX2 kernels, which hand them layers too narrow to fill a register. See Kernels.h for the
// contract of each.
#pragma once

#include <cstdint>

namespace kova::kernels::portable {

// Four nodes' sums run side by side, so the processor overlaps four chains of dependent
// subtractions; each chain still subtracts its terms in column order.
inline void NetInputs(const float* W, int32_t stride, int32_t nodes, int32_t n,
                      const float* __restrict x, float* __restrict a) {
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

inline void BackSums(const float* W, int32_t stride, int32_t nodes, int32_t n,
                     const float* __restrict delta, float* __restrict sums) {
  for (int32_t k = 0; k < n; ++k) sums[k] = 0.0f;
  for (int32_t j = 0; j < nodes; ++j) {
    const float* w = W + int64_t(j) * stride;
    const float d = delta[j];
    for (int32_t k = 0; k < n; ++k) sums[k] += d * w[k];
  }
}

inline void Accumulate(float* __restrict G, int32_t stride, int32_t nodes, int32_t n,
                       const float* __restrict sig, const float* __restrict delta) {
  for (int32_t j = 0; j < nodes; ++j) {
    float* g = G + int64_t(j) * stride;
    const float d = delta[j];
    for (int32_t k = 0; k < n; ++k) g[k] += sig[k] * d;
  }
}

// One row of the update, columns 0 .. n-1.
inline void UpdateRow(float* __restrict w, float* __restrict dw, const float* __restrict g,
                      const float* __restrict mask, int32_t n, float alpha, float eta) {
  if (mask) {
    for (int32_t k = 0; k < n; ++k) {
      dw[k] = alpha * dw[k] + eta * g[k];
      w[k] += dw[k] * mask[k];
    }
  } else {
    for (int32_t k = 0; k < n; ++k) {
      dw[k] = alpha * dw[k] + eta * g[k];
      w[k] += dw[k];
    }
  }
}

// The bias of row j: dW[n] = alpha dW[n] + eta biasGrad, W[n] += dW[n] (never masked).
inline void UpdateBias(float* __restrict w, float* __restrict dw, float biasGrad, int32_t n,
                       float alpha, float eta) {
  dw[n] = alpha * dw[n] + eta * biasGrad;
  w[n] += dw[n];
}

inline void Update(float* W, float* dW, const float* G, const float* mask, int32_t stride,
                   int32_t nodes, int32_t n, const float* biasGrad, float alpha, float eta) {
  for (int32_t j = 0; j < nodes; ++j) {
    const int64_t o = int64_t(j) * stride;
    UpdateBias(W + o, dW + o, biasGrad[j], n, alpha, eta);
    UpdateRow(W + o, dW + o, G + o, mask ? mask + o : nullptr, n, alpha, eta);
  }
}

}  // namespace kova::kernels::portable
