// Gaussian, Tanh and Sech with their derivatives over vectors of doubles, for the vector
// kernel sets. Included after KernelsSigmoid.h (inside the same namespace, with the same
// KOVA_KERNEL) and after engine/Transfer.h.
#pragma once

// The same floats as Activate: each from SigmoidKernel's exponential, each lane kept only when
// its results lie too far from a midpoint between two floats for the difference from the
// library's doubles to matter, every other lane by Activate. Checked over every float input.
// The exponential lies within 3 ulp of e^x, the library's within 1:
//   Gaussian: v = e^-(a^2) (a^2 exact), y' = -2 a v; both within 5 ulp of the library's, and
//     the check asks for kVMargin.
//   Tanh: t = 1 - 2 / (e^2a + 1) lies within 2^-48 of the library's tanh a, and so do
//     y = (t + 1) / 2 and y' = (1 - t^2) / 2: the check asks for 2^-46 (absolute).
//   Sech: E = e^|a|, E2 = e^2|a|, r = 1 / (E2 + 1), y = 2 E r within 16 ulp of the library's,
//     y' = -sign(a) (E2 - 1) r y within 16 / min(E2 - 1, 1) ulp (E2 - 1 carries the error of
//     E2): the check asks for 256 and 512 / min(E2 - 1, 1).
template <int M, int32_t kCode>
struct TransferKernel {
  using K = SigmoidKernel<M>;
  using D = typename K::D;
  using I = typename K::I;

  // True in the lanes of v (positive) that lie farther than gap from a float midpoint.
  KOVA_KERNEL static I Clear(D v, D gap) { return (v >= 0x1p-125) & (K::MidpointGap(v) > gap); }

  template <int kU>
  KOVA_KERNEL static void Step(float* y, float* deriv) {
    D a[kU], x[kU], e[kU], v[kU], d[kU];
    I ok[kU];
    for (int u = 0; u < kU; ++u) {
      a[u] = K::Widen(y + u * M);
      const D absA = a[u] < 0 ? -a[u] : a[u];
      if constexpr (kCode == kGaussian) {
        const D q = a[u] * a[u];
        ok[u] = q < K::kLimit;
        x[u] = -(ok[u] ? q : D{});
      } else if constexpr (kCode == kTanh) {
        ok[u] = absA < 40.0;
        x[u] = ok[u] ? 2.0 * a[u] : D{};
      } else {
        ok[u] = absA < 40.0;
        x[u] = ok[u] ? absA : D{};
      }
    }
    K::template Exp<kU>(x, e);
    if constexpr (kCode == kGaussian) {
      for (int u = 0; u < kU; ++u) {
        v[u] = e[u];
        d[u] = -2.0 * a[u] * v[u];
        const D absD = d[u] < 0 ? -d[u] : d[u];
        ok[u] &= (v[u] >= 0x1p-125) & (K::MidpointDistance(v[u]) > K::kVMargin) &
                 (absD >= 0x1p-125) & (K::MidpointDistance(absD) > K::kVMargin);
      }
    } else if constexpr (kCode == kTanh) {
      for (int u = 0; u < kU; ++u) {
        const D t = 1.0 - 2.0 / (e[u] + 1.0);
        v[u] = (t + 1.0) * 0.5;
        d[u] = (1.0 - t * t) * 0.5;
        ok[u] &= Clear(v[u], D{} + 0x1p-46) & Clear(d[u], D{} + 0x1p-46);
      }
    } else {
      D e2[kU], x2[kU];
      for (int u = 0; u < kU; ++u) x2[u] = 2.0 * x[u];
      K::template Exp<kU>(x2, e2);
      for (int u = 0; u < kU; ++u) {
        const D r = 1.0 / (e2[u] + 1.0);
        v[u] = (2.0 * e[u]) * r;
        const D w = e2[u] - 1.0;
        const D m = (w * r) * v[u];
        d[u] = a[u] < 0 ? m : -m;
        const D scale = w < 1.0 ? w : D{} + 1.0;
        ok[u] &= Clear(v[u], 256.0 * K::Ulp(v[u])) & (m >= 0x1p-125) &
                 (K::MidpointGap(m) * scale > 512.0 * K::Ulp(m));
      }
    }
    K::template Keep<kU, TransferKernel>(v, d, ok, y, deriv);
  }

  KOVA_KERNEL static void Run(float* y, float* deriv, int32_t nodes) {
    RunSteps<M, TransferKernel>(y, deriv, nodes);
  }
  // A lane the vector form cannot vouch for: the library's form.
  KOVA_KERNEL static void FallBack(float* y, float* deriv) { Activate(kCode, *y, y, deriv); }
};
