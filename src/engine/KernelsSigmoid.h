// The sigmoid and its derivative over vectors of doubles, for the vector kernel sets: y =
// float(v), y' = float(v (1 - v)) with v = 1 / (1 + e^-a), the same floats as the scalar form
// with the library's exp. The exponential here is Kova's own (Cody-Waite reduction by ln 2, a
// degree-13 polynomial, scaling by 2^k: within 3 ulp of e^x), so its double may differ from the
// library's in the last bits; the library's is within 1 ulp. A lane is kept only when that
// difference cannot change a float: v and v (1 - v) must lie farther from the midpoint between
// two floats than their possible difference (kVMargin double ulps for v; for the derivative
// kVMargin / (1 - v), as 1 - v loses relative precision near 1). Every other lane
// (|a| > 80, results below the normal floats, NaN) is computed by the scalar form.
//
// Included inside an unnamed namespace of each kernel file, after KernelsBlock.h, with
// KOVA_KERNEL defined as that file's target attribute (GCC and clang both honour the attribute
// on every function and template; clang ignores a target pragma).
#pragma once

template <int M>
struct DVec;
template <>
struct DVec<4> {
  typedef double T __attribute__((vector_size(32)));
  typedef int64_t I __attribute__((vector_size(32)));
  typedef float F __attribute__((vector_size(16)));
};
template <>
struct DVec<8> {
  typedef double T __attribute__((vector_size(64)));
  typedef int64_t I __attribute__((vector_size(64)));
  typedef float F __attribute__((vector_size(32)));
};

// Nodes 0 .. nodes-1 through K::Step<kU> (kU vectors of M lanes at once): eight vectors a step
// while there are as many, then four, two and one; the last nodes (fewer than a vector) go
// through one more step on a copy padded with zeros.
template <int M, class K>
KOVA_KERNEL void RunSteps(float* y, float* deriv, int32_t nodes) {
  int32_t j = 0;
  for (; j + 8 * M <= nodes; j += 8 * M) K::template Step<8>(y + j, deriv + j);
  if (j + 4 * M <= nodes) {
    K::template Step<4>(y + j, deriv + j);
    j += 4 * M;
  }
  if (j + 2 * M <= nodes) {
    K::template Step<2>(y + j, deriv + j);
    j += 2 * M;
  }
  for (; j + M <= nodes; j += M) K::template Step<1>(y + j, deriv + j);
  if (j < nodes) {
    alignas(64) float ty[M] = {}, td[M];
    const int32_t left = nodes - j;
    for (int32_t q = 0; q < left; ++q) ty[q] = y[j + q];
    K::template Step<1>(ty, td);
    for (int32_t q = 0; q < left; ++q) {
      y[j + q] = ty[q];
      deriv[j + q] = td[q];
    }
  }
}

template <int M>
struct SigmoidKernel {
  using D = typename DVec<M>::T;
  using I = typename DVec<M>::I;

  static constexpr double kInvLn2 = 1.4426950408889634;
  static constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to integer
  static constexpr double kLn2Hi = 0.6931471803691238;  // ln 2 to 32 bits: kd * kLn2Hi is exact
  static constexpr double kLn2Lo = 1.9082149292705877e-10;  // ln 2 - kLn2Hi
  static constexpr double kLimit = 80.0;                    // |a| beyond: scalar form
  static constexpr int64_t kVMargin = 32;                   // double ulps, see above

  // e^x for |x| <= kLimit, of kU vectors at once: every step runs over all of them before
  // the next, so that their independent chains of dependent steps share the pipes instead of
  // waiting one after the other.
  template <int kU>
  KOVA_KERNEL static void Exp(const D* x, D* e) {
    static constexpr double kCoef[] = {
        // Taylor coefficients 1/n!, n = 12 down to 0 (13 comes first), in Horner form.
        2.0876756987868100e-09,
        2.5052108385441720e-08,
        2.7557319223985888e-07,
        2.7557319223985893e-06,
        2.4801587301587302e-05,
        1.9841269841269841e-04,
        1.3888888888888889e-03,
        8.3333333333333333e-03,
        4.1666666666666667e-02,
        1.6666666666666667e-01,
        0.5,
        1.0,
        1.0};
    D r[kU], p[kU];
    I k[kU];
    for (int u = 0; u < kU; ++u) {
      const D z = x[u] * kInvLn2 + kShift;
      const D kd = z - kShift;
      k[u] = reinterpret_cast<I>(z) - reinterpret_cast<I>(D{} + kShift);
      r[u] = (x[u] - kd * kLn2Hi) - kd * kLn2Lo;
      p[u] = D{} + 1.6059043836821613e-10;
    }
    for (double c : kCoef)
      for (int u = 0; u < kU; ++u) p[u] = p[u] * r[u] + c;
    for (int u = 0; u < kU; ++u) {
      const I scale = (k[u] + 1023) << 52;
      e[u] = p[u] * reinterpret_cast<D>(scale);
    }
  }

  // Distance of v from the midpoint between the two floats around it, in double ulps (v a
  // positive normal float value in double).
  KOVA_KERNEL static I MidpointDistance(D v) {
    const I low = reinterpret_cast<I>(v) & ((int64_t(1) << 29) - 1);
    const I dist = low - (int64_t(1) << 28);
    return dist < 0 ? -dist : dist;
  }

  using F = typename DVec<M>::F;

  // True when every lane of ok is set (a tree of lane swaps, so no lane leaves a register).
  KOVA_KERNEL static bool AllSet(I ok) {
    if constexpr (M == 8) {
      ok &= __builtin_shufflevector(ok, ok, 4, 5, 6, 7, 0, 1, 2, 3);
      ok &= __builtin_shufflevector(ok, ok, 2, 3, 0, 1, 6, 7, 4, 5);
      ok &= __builtin_shufflevector(ok, ok, 1, 0, 3, 2, 5, 4, 7, 6);
    } else {
      ok &= __builtin_shufflevector(ok, ok, 2, 3, 0, 1);
      ok &= __builtin_shufflevector(ok, ok, 1, 0, 3, 2);
    }
    return ok[0] != 0;
  }

  // M floats from p (any alignment) as doubles.
  KOVA_KERNEL static D Widen(const float* p) {
    F in;
    __builtin_memcpy(&in, p, sizeof in);
    return __builtin_convertvector(in, D);
  }

  // kU vectors side by side: the polynomial and the division are chains of dependent steps,
  // and independent vectors fill their latency.
  template <int kU>
  KOVA_KERNEL static void Step(float* y, float* deriv) {
    D a[kU], v[kU], d[kU];
    I ok[kU];
    for (int u = 0; u < kU; ++u) {
      a[u] = Widen(y + u * M);
      const D absA = a[u] < 0 ? -a[u] : a[u];
      ok[u] = absA < kLimit;
      a[u] = -(ok[u] ? a[u] : D{});
    }
    D e[kU];
    Exp<kU>(a, e);
    for (int u = 0; u < kU; ++u) v[u] = 1.0 / (1.0 + e[u]);
    for (int u = 0; u < kU; ++u) {
      d[u] = v[u] * (1.0 - v[u]);
      const I okV = (v[u] >= 0x1p-125) & (MidpointDistance(v[u]) > kVMargin);
      // The derivative's margin is kVMargin / (1 - v) ulps: |d - m| (1 - v) > kVMargin ulp(d).
      const I okD = (d[u] >= 0x1p-125) & (MidpointGap(d[u]) * (1.0 - v[u]) > kVMargin * Ulp(d[u]));
      ok[u] &= okV & okD;
    }
    Keep<kU, SigmoidKernel>(v, d, ok, y, deriv);
  }

  // The results of kU vectors: a lane whose ok is set takes float(v) and float(d), any other
  // goes through Self::FallBack(y, deriv) on its net input (the library's form).
  template <int kU, class Self>
  KOVA_KERNEL static void Keep(const D* v, const D* d, const I* ok, float* y, float* deriv) {
    for (int u = 0; u < kU; ++u) {
      float* yu = y + u * M;
      float* du = deriv + u * M;
      if (AllSet(ok[u])) {
        const F yf = __builtin_convertvector(v[u], F), df = __builtin_convertvector(d[u], F);
        __builtin_memcpy(yu, &yf, sizeof yf);
        __builtin_memcpy(du, &df, sizeof df);
        continue;
      }
      for (int q = 0; q < M; ++q) {
        if (ok[u][q]) {
          yu[q] = float(v[u][q]);
          du[q] = float(d[u][q]);
        } else {
          Self::FallBack(&yu[q], &du[q]);
        }
      }
    }
  }

  // Up to eight vectors per step: the 13 dependent steps of the polynomial take about 80
  // cycles, and enough independent vectors in flight fill them.
  KOVA_KERNEL static void Run(float* y, float* deriv, int32_t nodes) {
    RunSteps<M, SigmoidKernel>(y, deriv, nodes);
  }

  // |d - m| with m the midpoint between the two floats around d (d's bits with the low 29
  // replaced by 2^28; d a positive normal float value in double), and ulp(d) from its exponent.
  KOVA_KERNEL static D MidpointGap(D d) {
    const int64_t low = (int64_t(1) << 29) - 1;
    const D m = reinterpret_cast<D>((reinterpret_cast<I>(d) & ~low) | (int64_t(1) << 28));
    const D gap = d - m;
    return gap < 0 ? -gap : gap;
  }
  KOVA_KERNEL static D Ulp(D d) {
    return reinterpret_cast<D>((reinterpret_cast<I>(d) & (int64_t(0x7ff) << 52)) -
                               (int64_t(52) << 52));
  }

  // The scalar form (Transfer.h): in double with the library's exp.
  KOVA_KERNEL static void FallBack(float* y, float* deriv) {
    const double v = 1.0 / (1.0 + __builtin_exp(-double(*y)));
    *y = float(v);
    *deriv = float(v * (1.0 - v));
  }
};
