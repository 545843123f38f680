// Blocked products for a block of patterns that share one set of weights, written once over
// GCC vector types of N floats and compiled for each instruction set (plain SSE, AVX2,
// AVX-512) by the file that includes it. Every output element keeps its own running sum in a
// register lane and takes its terms one at a time in the order of the single-pattern kernels,
// with a separate multiply and add (the files are built with -ffp-contract=off), so a block
// gives the same bits as its patterns one by one. Register blocking only decides how many
// independent sums are in flight at once.
//
// Notation: P patterns; row p of a pattern matrix starts at p * ld. W is a padded weight
// matrix (stride floats between rows) with n used columns plus the bias at column n. `panel`
// is scratch of 2N * max(n, nodes) floats, 64-byte aligned, one per thread.
//
// Included inside an unnamed namespace of each kernel file, so each instruction set has its
// own copy of every template, with KOVA_KERNEL defined as that file's target attribute (empty for
// the portable set): every function here carries it.
#pragma once

template <int N>
struct Vec;
template <>
struct Vec<4> {
  typedef float T __attribute__((vector_size(16)));
  typedef float U __attribute__((vector_size(16), aligned(4)));
};
template <>
struct Vec<8> {
  typedef float T __attribute__((vector_size(32)));
  typedef float U __attribute__((vector_size(32), aligned(4)));
};
template <>
struct Vec<16> {
  typedef float T __attribute__((vector_size(64)));
  typedef float U __attribute__((vector_size(64), aligned(4)));
};

// Register blocking of one instruction set: N lanes; RP patterns side by side in the net inputs
// and back sums (two vectors each); RJ rows by KV vectors in the gradient sums.
template <int N, int RP, int RJ, int KV>
struct Block {
  using V = typename Vec<N>::T;
  using VU = typename Vec<N>::U;
  static constexpr int32_t kPanelNodes = 2 * N;  // nodes of a panel strip

  KOVA_KERNEL static V Load(const float* p) { return *reinterpret_cast<const VU*>(p); }
  KOVA_KERNEL static void Store(float* p, V v) { *reinterpret_cast<VU*>(p) = v; }
  KOVA_KERNEL static V LoadPart(const float* p, int32_t count) {
    V v = {};
    for (int32_t q = 0; q < count; ++q) v[q] = p[q];
    return v;
  }
  KOVA_KERNEL static void StorePart(float* p, V v, int32_t count) {
    for (int32_t q = 0; q < count; ++q) p[q] = v[q];
  }

  // ---- Net inputs: a[p][j] = -s, s = -W[j][n], then s -= W[j][k] * x_p[k] for k = 0 .. n-1.
  // A panel holds 2N nodes transposed, panel[k * 2N + q] = W[j0 + q][k] (0 past the last node),
  // so that one load gives column k of 2N nodes.
  KOVA_KERNEL static void FillPanel(const float* W, int64_t stride, int32_t n, int32_t count,
                                    float* panel, float* bias) {
    for (int32_t q = 0; q < 2 * N; ++q) bias[q] = q < count ? -W[q * stride + n] : 0.0f;
    if (count < 2 * N)
      for (int32_t k = 0; k < n; ++k)
        for (int32_t q = count; q < 2 * N; ++q) panel[k * 2 * N + q] = 0.0f;
    // Tiles of 16 columns: the 16 panel lines of a tile stay in the first-level cache while
    // every row of the strip is read into them.
    for (int32_t k0 = 0; k0 < n; k0 += 16) {
      const int32_t k1 = n - k0 < 16 ? n : k0 + 16;
      for (int32_t q = 0; q < count; ++q) {
        const float* w = W + q * stride;
        for (int32_t k = k0; k < k1; ++k) panel[k * 2 * N + q] = w[k];
      }
    }
  }

  template <int R>
  KOVA_KERNEL static void NetPanel(const float* panel, const float* bias, int32_t n,
                                   const float* const* x, float* a, int64_t ld, int32_t count) {
    V s[R][2];
    for (int r = 0; r < R; ++r) {
      s[r][0] = Load(bias);
      s[r][1] = Load(bias + N);
    }
    for (int32_t k = 0; k < n; ++k) {
      const V w0 = Load(panel + k * 2 * N), w1 = Load(panel + k * 2 * N + N);
      for (int r = 0; r < R; ++r) {
        const float xk = x[r][k];
        s[r][0] = s[r][0] - w0 * xk;
        s[r][1] = s[r][1] - w1 * xk;
      }
    }
    for (int r = 0; r < R; ++r) {
      float* out = a + r * ld;
      if (count >= 2 * N) {
        Store(out, -s[r][0]);
        Store(out + N, -s[r][1]);
      } else if (count > N) {
        Store(out, -s[r][0]);
        StorePart(out + N, -s[r][1], count - N);
      } else {
        StorePart(out, -s[r][0], count);
      }
    }
  }

  // Panels of every node of a layer, laid out once while its weights stay fixed: strip s
  // (nodes 2N s .. 2N s + 2N - 1) at panels + s * StripFloats(n), its 2N negated biases first,
  // then the panel. FillPanels lays out strips s0 .. s1 - 1.
  static constexpr int64_t StripFloats(int32_t n) { return int64_t(n + 1) * 2 * N; }

  KOVA_KERNEL static void FillPanels(const float* W, int32_t stride, int32_t nodes, int32_t n,
                                     int32_t s0, int32_t s1, float* panels) {
    for (int32_t s = s0; s < s1; ++s) {
      const int32_t j = s * 2 * N, count = nodes - j < 2 * N ? nodes - j : 2 * N;
      float* strip = panels + s * StripFloats(n);
      FillPanel(W + int64_t(j) * stride, stride, n, count, strip + 2 * N, strip);
    }
  }

  KOVA_KERNEL static void NetPatterns(const float* panel, const float* bias, int32_t n,
                                      const float* const* x, int32_t P, float* a, int64_t ld,
                                      int32_t count) {
    int32_t p = 0;
    for (; p + RP <= P; p += RP) NetPanel<RP>(panel, bias, n, x + p, a + p * ld, ld, count);
    for (; p + 4 <= P; p += 4) NetPanel<4>(panel, bias, n, x + p, a + p * ld, ld, count);
    for (; p + 2 <= P; p += 2) NetPanel<2>(panel, bias, n, x + p, a + p * ld, ld, count);
    for (; p < P; ++p) NetPanel<1>(panel, bias, n, x + p, a + p * ld, ld, count);
  }

  // Nodes 0 .. nodes-1 of P patterns: x[p] is the input row of pattern p, a the output rows.
  KOVA_KERNEL static void NetInputs(const float* W, int32_t stride, int32_t nodes, int32_t n,
                                    const float* const* x, int32_t P, float* a, int32_t ld,
                                    float* panel) {
    alignas(64) float bias[2 * N];
    for (int32_t j = 0; j < nodes; j += 2 * N) {
      const int32_t count = nodes - j < 2 * N ? nodes - j : 2 * N;
      FillPanel(W + int64_t(j) * stride, stride, n, count, panel, bias);
      NetPatterns(panel, bias, n, x, P, a + j, ld, count);
    }
  }

  // Nodes 0 .. nodes-1 of P patterns from laid-out panels (FillPanels; nodes counted from the
  // strip `panels` points to).
  KOVA_KERNEL static void NetInputsPanels(const float* panels, int32_t nodes, int32_t n,
                                          const float* const* x, int32_t P, float* a, int32_t ld) {
    for (int32_t j = 0; j < nodes; j += 2 * N) {
      const int32_t count = nodes - j < 2 * N ? nodes - j : 2 * N;
      const float* strip = panels + j / (2 * N) * StripFloats(n);
      NetPatterns(strip + 2 * N, strip, n, x, P, a + j, ld, count);
    }
  }

  // ---- Back sums: s[p][k] = 0, then s[p][k] += d[p][j] * W[j][k] for j = 0 .. nodes-1. A panel
  // holds 2N columns of every row, panel[j * 2N + q] = W[j][k0 + q] (0 past column n).
  template <int R>
  KOVA_KERNEL static void BackPanel(const float* panel, int32_t nodes, const float* d, int64_t ldd,
                                    float* s, int64_t lds, int32_t count) {
    V acc[R][2];
    for (int r = 0; r < R; ++r) acc[r][0] = acc[r][1] = V{};
    for (int32_t j = 0; j < nodes; ++j) {
      const V w0 = Load(panel + j * 2 * N), w1 = Load(panel + j * 2 * N + N);
      for (int r = 0; r < R; ++r) {
        const float dj = d[r * ldd + j];
        acc[r][0] = acc[r][0] + dj * w0;
        acc[r][1] = acc[r][1] + dj * w1;
      }
    }
    for (int r = 0; r < R; ++r) {
      float* out = s + r * lds;
      if (count >= 2 * N) {
        Store(out, acc[r][0]);
        Store(out + N, acc[r][1]);
      } else if (count > N) {
        Store(out, acc[r][0]);
        StorePart(out + N, acc[r][1], count - N);
      } else {
        StorePart(out, acc[r][0], count);
      }
    }
  }

  // Columns 0 .. n-1 of P patterns; d rows hold `nodes` error terms, s rows n sums.
  KOVA_KERNEL static void BackSums(const float* W, int32_t stride, int32_t nodes, int32_t n,
                                   const float* d, int32_t ldd, int32_t P, float* s, int32_t lds,
                                   float* panel) {
    for (int32_t k0 = 0; k0 < n; k0 += 2 * N) {
      const int32_t count = n - k0 < 2 * N ? n - k0 : 2 * N;
      for (int32_t j = 0; j < nodes; ++j) {
        const float* w = W + int64_t(j) * stride + k0;
        for (int32_t q = 0; q < 2 * N; ++q) panel[j * 2 * N + q] = q < count ? w[q] : 0.0f;
      }
      int32_t p = 0;
      for (; p + RP <= P; p += RP)
        BackPanel<RP>(panel, nodes, d + p * int64_t(ldd), ldd, s + p * int64_t(lds) + k0, lds,
                      count);
      for (; p + 2 <= P; p += 2)
        BackPanel<2>(panel, nodes, d + p * int64_t(ldd), ldd, s + p * int64_t(lds) + k0, lds,
                     count);
      for (; p < P; ++p)
        BackPanel<1>(panel, nodes, d + p * int64_t(ldd), ldd, s + p * int64_t(lds) + k0, lds,
                     count);
    }
  }

  // ---- Gradient sums: G[j][k] += sig[p][k] * d[p][j] for p = 0 .. P-1 (j < nodes, k < n).
  // sig[p] points to pattern p's signal row; the rows are read in whole vectors (what follows
  // them must be readable); G is written only in columns below n.
  template <int RR, int KK>
  KOVA_KERNEL static void GradTile(float* G, int64_t stride, int32_t width, const float* const* sig,
                                   const float* d, int64_t ldd, int32_t P) {
    V acc[RR][KK];
    for (int r = 0; r < RR; ++r)
      for (int v = 0; v < KK; ++v) {
        const int32_t c = width - v * N;
        acc[r][v] = c >= N ? Load(G + r * stride + v * N) : LoadPart(G + r * stride + v * N, c);
      }
    // With 16 vector registers a 4 x 3 tile has no room to keep its last signal vector beside
    // its twelve sums, a broadcast and a product: that vector is then read from memory (the
    // first-level cache) for each row, as a multiply's memory operand, instead of one of the sums
    // going to the stack between two steps.
    constexpr bool kReload = N < 16 && RR * KK + KK + 2 > 16;
    constexpr int kKept = kReload ? KK - 1 : KK;
    for (int32_t p = 0; p < P; ++p) {
      V sv[KK];
      const float* row = sig[p];
      for (int v = 0; v < kKept; ++v) sv[v] = Load(row + v * N);
      for (int r = 0; r < RR; ++r) {
        const float dj = d[p * ldd + r];
        for (int v = 0; v < kKept; ++v) acc[r][v] = acc[r][v] + sv[v] * dj;
        if constexpr (kReload) {
          const float* last = row + (KK - 1) * N;
          __asm__ volatile("" : "+r"(last));  // a fresh load for every row
          acc[r][KK - 1] = acc[r][KK - 1] + Load(last) * dj;
        }
      }
    }
    for (int r = 0; r < RR; ++r)
      for (int v = 0; v < KK; ++v) {
        const int32_t c = width - v * N;
        if (c >= N)
          Store(G + r * stride + v * N, acc[r][v]);
        else
          StorePart(G + r * stride + v * N, acc[r][v], c);
      }
  }

  // Rows j0 .. j1-1 of G (d rows hold the error terms of every node, indexed by j). The work
  // goes in tiles of KV vectors of columns: every row group of a tile reads the same stripe of
  // the signal rows, so the stripe of kChunk patterns stays in the first-level cache while the
  // groups take their turns. The patterns of a block go through in chunks, one after another,
  // with each sum stored in G between two chunks: every element still takes its terms in
  // pattern order, one rounding per step.
  static constexpr int32_t kChunk = 64;

  template <int KK>
  KOVA_KERNEL static void GradStripe(float* G, int64_t st, int32_t j0, int32_t j1, int32_t width,
                                     const float* const* sig, const float* d, int64_t ldd,
                                     int32_t P) {
    int32_t j = j0;
    for (; j + RJ <= j1; j += RJ) GradTile<RJ, KK>(G + j * st, st, width, sig, d + j, ldd, P);
    for (; j + 2 <= j1; j += 2) GradTile<2, KK>(G + j * st, st, width, sig, d + j, ldd, P);
    for (; j < j1; ++j) GradTile<1, KK>(G + j * st, st, width, sig, d + j, ldd, P);
  }

  KOVA_KERNEL static void Accumulate(float* G, int32_t stride, int32_t j0, int32_t j1, int32_t n,
                                     const float* const* sig, int32_t off, const float* d,
                                     int32_t ldd, int32_t P) {
    const int64_t st = stride;
    for (int32_t p0 = 0; p0 < P; p0 += kChunk) {
      const int32_t pc = P - p0 < kChunk ? P - p0 : kChunk;
      const float* const* s = sig + p0;
      const float* e = d + p0 * int64_t(ldd);
      for (int32_t k = 0; k < n; k += KV * N) {
        const int32_t width = n - k < KV * N ? n - k : KV * N;
        const float* rows[kChunk];
        for (int32_t q = 0; q < pc; ++q) rows[q] = s[q] + off + k;
        // The next stripe of signals comes from the outer caches while this one is worked
        // on (a block's signal rows are larger than the second-level cache).
        if (k + KV * N < n)
          for (int32_t q = 0; q < pc; ++q) {
            const float* next = s[q] + off + k + KV * N;
            for (int32_t b = 0; b < KV * N; b += 16) __builtin_prefetch(next + b);
            __builtin_prefetch(next + KV * N - 1);
          }
        if (width > 2 * N)
          GradStripe<KV>(G + k, st, j0, j1, width, rows, e, ldd, pc);
        else if (width > N)
          GradStripe<2>(G + k, st, j0, j1, width, rows, e, ldd, pc);
        else
          GradStripe<1>(G + k, st, j0, j1, width, rows, e, ldd, pc);
      }
    }
  }

  // ---- One pattern: G = 0 + sig * d, then dW = alpha dW + eta G, W += dW (times the mask).
  KOVA_KERNEL static void AccumulateUpdate(float* W, float* dW, float* G, const float* mask,
                                           int32_t stride, int32_t nodes, int32_t n,
                                           const float* sig, const float* delta, float* biasGrad,
                                           float alpha, float eta) {
    for (int32_t j = 0; j < nodes; ++j) {
      const int64_t o = int64_t(j) * stride;
      float* w = W + o;
      float* dw = dW + o;
      float* g = G + o;
      const float* m = mask ? mask + o : nullptr;
      const float d = delta[j];
      const float b = 0.0f + d;
      biasGrad[j] = b;
      dw[n] = alpha * dw[n] + eta * b;
      w[n] += dw[n];
      int32_t k = 0;
      for (; k + N <= n; k += N) {
        const V gv = 0.0f + Load(sig + k) * d;
        const V step = alpha * Load(dw + k) + eta * gv;
        Store(g + k, gv);
        Store(dw + k, step);
        Store(w + k, m ? Load(w + k) + step * Load(m + k) : Load(w + k) + step);
      }
      for (; k < n; ++k) {
        g[k] = 0.0f + sig[k] * d;
        dw[k] = alpha * dw[k] + eta * g[k];
        w[k] += m ? dw[k] * m[k] : dw[k];
      }
    }
  }
};
