// The AVX2 row kernels. Eight floats per register; every lane does exactly the float
// operations of the portable kernels in the same order (separate multiply and add, never
// fused), so the two forms agree bit for bit.
//
// Forward sums run across nodes: an 8 x 8 block of W (8 rows, 8 columns) is transposed in
// registers so that register q holds column k + q of the 8 rows, and the 8 running sums take
// their terms column by column. Two such groups of 8 nodes run side by side to hide the latency
// of the dependent subtractions. Back sums, gradients and the update run along a row. The
// block kernels for several patterns at once come from KernelsBlock.h.
#include "engine/Kernels.h"

#include "engine/KernelsPortable.h"

#include <immintrin.h>

#define KOVA_AVX2 __attribute__((target("avx2")))

namespace kova::kernels {
namespace {

// Lanes of a register.
constexpr int32_t kLanes = 8;
// Back sums keep this many registers of sums (64 columns) while they walk the rows.
constexpr int32_t kSumRegs = 8;

// c[q] lane p = w[p * stride + k + q] for p, q < 8 (rows 0..7 of the block at column k). The
// 128-bit halves of rows p and p + 4 share a register, so only in-lane shuffles are needed.
KOVA_AVX2 inline void Transpose8(const float* w, int64_t stride, int32_t k, __m256 c[8]) {
  for (int half = 0; half < 2; ++half) {
    const float* b = w + k + 4 * half;
    __m256 t[4];
    for (int p = 0; p < 4; ++p)
      t[p] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(b + p * stride)),
                                  _mm_loadu_ps(b + (p + 4) * stride), 1);
    const __m256 u0 = _mm256_unpacklo_ps(t[0], t[1]);
    const __m256 u1 = _mm256_unpackhi_ps(t[0], t[1]);
    const __m256 u2 = _mm256_unpacklo_ps(t[2], t[3]);
    const __m256 u3 = _mm256_unpackhi_ps(t[2], t[3]);
    c[4 * half + 0] = _mm256_shuffle_ps(u0, u2, 0x44);
    c[4 * half + 1] = _mm256_shuffle_ps(u0, u2, 0xEE);
    c[4 * half + 2] = _mm256_shuffle_ps(u1, u3, 0x44);
    c[4 * half + 3] = _mm256_shuffle_ps(u1, u3, 0xEE);
  }
}

// Lane p = -w[p * stride + n]: the starting sums of 8 nodes.
KOVA_AVX2 inline __m256 NegatedBiases(const float* w, int64_t stride, int32_t n) {
  alignas(32) float b[kLanes];
  for (int p = 0; p < kLanes; ++p) b[p] = -w[p * stride + n];
  return _mm256_load_ps(b);
}

KOVA_AVX2 inline __m256 Negate(__m256 v) { return _mm256_xor_ps(v, _mm256_set1_ps(-0.0f)); }

// Net inputs of `groups` (1 or 2) groups of 8 nodes starting at row w.
template <int kGroups>
KOVA_AVX2 inline void NetInputs8(const float* w, int64_t stride, int32_t n, const float* x,
                                 float* a) {
  __m256 s[kGroups];
  for (int g = 0; g < kGroups; ++g) s[g] = NegatedBiases(w + g * kLanes * stride, stride, n);
  int32_t k = 0;
  __m256 c[kGroups][kLanes];
  for (; k + kLanes <= n; k += kLanes) {
    for (int g = 0; g < kGroups; ++g) Transpose8(w + g * kLanes * stride, stride, k, c[g]);
    for (int q = 0; q < kLanes; ++q) {
      const __m256 xk = _mm256_broadcast_ss(x + k + q);
      for (int g = 0; g < kGroups; ++g) s[g] = _mm256_sub_ps(s[g], _mm256_mul_ps(c[g][q], xk));
    }
  }
  if (k < n) {  // the last columns; the block reaches into the bias and padding, unused
    for (int g = 0; g < kGroups; ++g) Transpose8(w + g * kLanes * stride, stride, k, c[g]);
    for (int q = 0; q < n - k; ++q) {
      const __m256 xk = _mm256_broadcast_ss(x + k + q);
      for (int g = 0; g < kGroups; ++g) s[g] = _mm256_sub_ps(s[g], _mm256_mul_ps(c[g][q], xk));
    }
  }
  for (int g = 0; g < kGroups; ++g) _mm256_storeu_ps(a + g * kLanes, Negate(s[g]));
}

// Four nodes with 128-bit registers (4 x 4 transposes).
KOVA_AVX2 inline void NetInputs4(const float* w, int64_t stride, int32_t n, const float* x,
                                 float* a) {
  __m128 s = _mm_set_ps(-w[3 * stride + n], -w[2 * stride + n], -w[stride + n], -w[n]);
  int32_t k = 0;
  for (; k < n; k += 4) {
    __m128 c0 = _mm_loadu_ps(w + k), c1 = _mm_loadu_ps(w + stride + k);
    __m128 c2 = _mm_loadu_ps(w + 2 * stride + k), c3 = _mm_loadu_ps(w + 3 * stride + k);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    const __m128 c[4] = {c0, c1, c2, c3};
    const int32_t width = n - k < 4 ? n - k : 4;
    for (int q = 0; q < width; ++q) s = _mm_sub_ps(s, _mm_mul_ps(c[q], _mm_set1_ps(x[k + q])));
  }
  _mm_storeu_ps(a, _mm_xor_ps(s, _mm_set1_ps(-0.0f)));
}

KOVA_AVX2 void NetInputsAvx2(const float* W, int32_t stride, int32_t nodes, int32_t n,
                             const float* x, float* a) {
  const int64_t st = stride;
  int32_t j = 0;
  for (; j + 2 * kLanes <= nodes; j += 2 * kLanes) NetInputs8<2>(W + j * st, st, n, x, a + j);
  for (; j + kLanes <= nodes; j += kLanes) NetInputs8<1>(W + j * st, st, n, x, a + j);
  for (; j + 4 <= nodes; j += 4) NetInputs4(W + j * st, st, n, x, a + j);
  if (j < nodes) portable::NetInputs(W + j * st, stride, nodes - j, n, x, a + j);
}

// Sums of kRegs registers of columns from k0 over every row.
template <int kRegs>
KOVA_AVX2 inline void BackSumStrip(const float* W, int64_t stride, int32_t nodes,
                                   const float* delta, int32_t k0, __m256 acc[kSumRegs]) {
  for (int q = 0; q < kRegs; ++q) acc[q] = _mm256_setzero_ps();
  for (int32_t j = 0; j < nodes; ++j) {
    const float* w = W + j * stride + k0;
    const __m256 d = _mm256_broadcast_ss(delta + j);
    for (int q = 0; q < kRegs; ++q)
      acc[q] = _mm256_add_ps(acc[q], _mm256_mul_ps(d, _mm256_loadu_ps(w + q * kLanes)));
  }
}

KOVA_AVX2 void BackSumsAvx2(const float* W, int32_t stride, int32_t nodes, int32_t n,
                            const float* delta, float* sums) {
  if (n < kLanes) return portable::BackSums(W, stride, nodes, n, delta, sums);
  // Columns are read in whole registers: the last one may reach into the bias and padding,
  // whose sums are dropped.
  const int32_t regs = (n + kLanes - 1) / kLanes;
  __m256 acc[kSumRegs];
  for (int32_t r0 = 0; r0 < regs; r0 += kSumRegs) {
    const int32_t count = regs - r0 < kSumRegs ? regs - r0 : kSumRegs;
    const int32_t k0 = r0 * kLanes;
    switch (count) {
      case 1:
        BackSumStrip<1>(W, stride, nodes, delta, k0, acc);
        break;
      case 2:
        BackSumStrip<2>(W, stride, nodes, delta, k0, acc);
        break;
      case 3:
        BackSumStrip<3>(W, stride, nodes, delta, k0, acc);
        break;
      case 4:
        BackSumStrip<4>(W, stride, nodes, delta, k0, acc);
        break;
      case 5:
        BackSumStrip<5>(W, stride, nodes, delta, k0, acc);
        break;
      case 6:
        BackSumStrip<6>(W, stride, nodes, delta, k0, acc);
        break;
      case 7:
        BackSumStrip<7>(W, stride, nodes, delta, k0, acc);
        break;
      default:
        BackSumStrip<8>(W, stride, nodes, delta, k0, acc);
        break;
    }
    for (int32_t q = 0; q < count; ++q) {
      const int32_t k = k0 + q * kLanes;
      if (k + kLanes <= n) {
        _mm256_storeu_ps(sums + k, acc[q]);
      } else {
        alignas(32) float tail[kLanes];
        _mm256_store_ps(tail, acc[q]);
        for (int32_t c = k; c < n; ++c) sums[c] = tail[c - k];
      }
    }
  }
}

KOVA_AVX2 void AccumulateAvx2(float* G, int32_t stride, int32_t nodes, int32_t n, const float* sig,
                              const float* delta) {
  if (n < kLanes) return portable::Accumulate(G, stride, nodes, n, sig, delta);
  for (int32_t j = 0; j < nodes; ++j) {
    float* g = G + int64_t(j) * stride;
    const __m256 d = _mm256_broadcast_ss(delta + j);
    int32_t k = 0;
    for (; k + kLanes <= n; k += kLanes)
      _mm256_storeu_ps(
          g + k, _mm256_add_ps(_mm256_loadu_ps(g + k), _mm256_mul_ps(_mm256_loadu_ps(sig + k), d)));
    for (; k < n; ++k) g[k] += sig[k] * delta[j];
  }
}

// Two registers of a row at a time, every load before the stores, so that a store to dW or W
// never stands between a load and the same column of the next array.
KOVA_AVX2 inline void UpdateRowAvx2(float* w, float* dw, const float* g, const float* mask,
                                    int32_t n, __m256 va, __m256 ve) {
  int32_t k = 0;
  for (; k + 2 * kLanes <= n; k += 2 * kLanes) {
    const __m256 d0 = _mm256_loadu_ps(dw + k), d1 = _mm256_loadu_ps(dw + k + kLanes);
    const __m256 g0 = _mm256_loadu_ps(g + k), g1 = _mm256_loadu_ps(g + k + kLanes);
    __m256 w0 = _mm256_loadu_ps(w + k), w1 = _mm256_loadu_ps(w + k + kLanes);
    const __m256 n0 = _mm256_add_ps(_mm256_mul_ps(va, d0), _mm256_mul_ps(ve, g0));
    const __m256 n1 = _mm256_add_ps(_mm256_mul_ps(va, d1), _mm256_mul_ps(ve, g1));
    if (mask) {
      w0 = _mm256_add_ps(w0, _mm256_mul_ps(n0, _mm256_loadu_ps(mask + k)));
      w1 = _mm256_add_ps(w1, _mm256_mul_ps(n1, _mm256_loadu_ps(mask + k + kLanes)));
    } else {
      w0 = _mm256_add_ps(w0, n0);
      w1 = _mm256_add_ps(w1, n1);
    }
    _mm256_storeu_ps(dw + k, n0);
    _mm256_storeu_ps(dw + k + kLanes, n1);
    _mm256_storeu_ps(w + k, w0);
    _mm256_storeu_ps(w + k + kLanes, w1);
  }
  for (; k + kLanes <= n; k += kLanes) {
    const __m256 d = _mm256_add_ps(_mm256_mul_ps(va, _mm256_loadu_ps(dw + k)),
                                   _mm256_mul_ps(ve, _mm256_loadu_ps(g + k)));
    const __m256 step = mask ? _mm256_mul_ps(d, _mm256_loadu_ps(mask + k)) : d;
    const __m256 nw = _mm256_add_ps(_mm256_loadu_ps(w + k), step);
    _mm256_storeu_ps(dw + k, d);
    _mm256_storeu_ps(w + k, nw);
  }
}

KOVA_AVX2 void UpdateAvx2(float* W, float* dW, const float* G, const float* mask, int32_t stride,
                          int32_t nodes, int32_t n, const float* biasGrad, float alpha, float eta) {
  if (n < kLanes) return portable::Update(W, dW, G, mask, stride, nodes, n, biasGrad, alpha, eta);
  const __m256 va = _mm256_set1_ps(alpha), ve = _mm256_set1_ps(eta);
  const int32_t vec = n / kLanes * kLanes;
  for (int32_t j = 0; j < nodes; ++j) {
    const int64_t o = int64_t(j) * stride;
    const float* m = mask ? mask + o : nullptr;
    portable::UpdateBias(W + o, dW + o, biasGrad[j], n, alpha, eta);
    UpdateRowAvx2(W + o, dW + o, G + o, m, vec, va, ve);
    portable::UpdateRow(W + o + vec, dW + o + vec, G + o + vec, m ? m + vec : nullptr, n - vec,
                        alpha, eta);
  }
}

#define KOVA_KERNEL KOVA_AVX2
#include "engine/KernelsBlock.h"
#include "engine/KernelsSigmoid.h"
#undef KOVA_KERNEL

using Avx2Block = Block<8, 6, 4, 3>;

const KernelSet kAvx2{"avx2",
                      NetInputsAvx2,
                      BackSumsAvx2,
                      AccumulateAvx2,
                      UpdateAvx2,
                      Avx2Block::NetInputs,
                      Avx2Block::FillPanels,
                      Avx2Block::NetInputsPanels,
                      Avx2Block::kPanelNodes,
                      Avx2Block::BackSums,
                      Avx2Block::Accumulate,
                      Avx2Block::AccumulateUpdate,
                      SigmoidKernel<4>::Run,
                      8};

}  // namespace

const KernelSet* Avx2Kernels() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
}

}  // namespace kova::kernels
