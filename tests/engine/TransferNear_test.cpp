// The forms of the transfer functions with Kova's own exponential (ActivateNear) against
// Activate by bit pattern: a sweep over all floats, dense runs of consecutive floats where the check has
// most to decide, and inputs whose results lie too close to a midpoint between two floats for
// the own exponential (they must take the library's way).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/ForwardPass.h"
#include "engine/Kernels.h"
#include "engine/Transfer.h"

namespace kova {
namespace {

struct Counts {
  int64_t Near = 0, Library = 0, Mismatches = 0;
  float FirstMismatch = 0;
};

// The same bits, or both NaN: which NaN a product of two NaNs gives depends on the order the
// compiler put its operands in, at every call of Activate alike.
bool Same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

void Compare(int32_t code, float a, Counts& c) {
  float y0 = -1, d0 = -1, y1 = -2, d1 = -2;
  Activate(code, a, &y0, &d0);
  ActivateNear(code, a, &y1, &d1);
  if (!Same(y0, y1) || !Same(d0, d1)) {
    if (c.Mismatches++ == 0) c.FirstMismatch = a;
  }
  float y, d;
  const bool near = code == kSigmoid    ? SigmoidNear(a, &y, &d)
                    : code == kGaussian ? GaussianNear(a, &y, &d)
                    : code == kTanh     ? TanhNear(a, &y, &d)
                                        : SechNear(a, &y, &d);
  ++(near ? c.Near : c.Library);
}

// 2^16 consecutive floats from a.
void CompareRun(int32_t code, float a, Counts& c) {
  uint32_t bits = std::bit_cast<uint32_t>(a);
  for (int i = 0; i < 1 << 16; ++i) Compare(code, std::bit_cast<float>(bits++), c);
}

TEST(TransferNear, SameFloatsAsActivate) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int32_t code : {kSigmoid, kGaussian, kTanh, kSech}) {
    SCOPED_TRACE(TransFuncName(code));
    Counts c;
    for (uint64_t b = 0; b < (uint64_t(1) << 32); b += 1021)
      Compare(code, std::bit_cast<float>(uint32_t(b)), c);
    // Around 0 (Sech's margin grows as |a| falls), where the sigmoid's derivative needs a margin
    // of 2^k (1 - v near 1 / 2^k), where Tanh's results fall below 2^-21 (|a| near 7.6), where v
    // reaches 1, and the limits of the own forms (|a| < 80, a^2 < 80, |a| < 40).
    for (float a : {0.0f, 1e-30f, 1e-6f, 0.5f, 2.0f, 7.6f, 16.0f, 17.0f, 36.0f, 37.0f, 39.99f,
                    79.99f, 8.94f, 8.9f})
      for (float s : {1.0f, -1.0f}) CompareRun(code, s * a, c);
    for (float a : {inf, -inf, nan, -nan, 0.0f, -0.0f, 80.0f, -80.0f, 1e-45f, -1e-45f})
      Compare(code, a, c);
    EXPECT_EQ(c.Mismatches, 0) << "first at " << c.FirstMismatch;
    // Both ways ran: the own form on most inputs within its limits, the library on the rest.
    EXPECT_GT(c.Near, code == kSech ? 1000000 : 2000000);
    EXPECT_GT(c.Library, 1000000);
  }
}

// Results this close to a midpoint between two floats are left to the library's exponential.
TEST(TransferNear, MidpointCasesTakeTheLibrary) {
  const float cases[] = {0x1.ffffecp-24f, 0x1.fffffap-24f, 0x1.000008p-23f, 0x1.7ffffcp-22f,
                         0x1.400004p-21f};
  for (float a : cases) {
    SCOPED_TRACE(a);
    float y, d, y0, d0, y1, d1;
    EXPECT_FALSE(SigmoidNear(a, &y, &d));
    Activate(kSigmoid, a, &y0, &d0);
    ActivateNear(kSigmoid, a, &y1, &d1);
    EXPECT_EQ(std::bit_cast<uint32_t>(y0), std::bit_cast<uint32_t>(y1));
    EXPECT_EQ(std::bit_cast<uint32_t>(d0), std::bit_cast<uint32_t>(d1));
  }
  float y, d;
  EXPECT_TRUE(SigmoidNear(0.3f, &y, &d));
  EXPECT_TRUE(GaussianNear(0.3f, &y, &d));
}

// ActivateNodes (the vector forms where the kernel set has more than four lanes, else node by
// node; with and without derivatives) against Activate, on every kernel set, over a sweep of
// floats and every length up to 80 on awkward values, so that they fall into every step and
// the padded last one.
TEST(TransferNear, LayersMatchActivateOnEveryKernelSet) {
  std::vector<float> in;
  for (uint64_t b = 0; b < (uint64_t(1) << 32); b += 4099)
    in.push_back(std::bit_cast<float>(uint32_t(b)));
  const float inf = std::numeric_limits<float>::infinity();
  for (float a :
       {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-7f, 0.3f, -2.5f, 7.6f, -7.7f, 8.94f, -8.95f, 39.99f, 40.0f,
        -40.0f, 79.99f, 80.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN()})
    in.push_back(a);
  while (in.size() % 16 != 13) in.push_back(0.7f);
  const kernels::KernelSet* sets[] = {&kernels::PortableKernels(), kernels::Avx2Kernels(),
                                      kernels::Avx512Kernels()};
  for (int32_t code : {kGaussian, kTanh, kSech}) {
    std::vector<float> wantY(in.size()), wantD(in.size());
    for (size_t i = 0; i < in.size(); ++i) Activate(code, in[i], &wantY[i], &wantD[i]);
    for (const kernels::KernelSet* set : sets) {
      if (!set) continue;
      SCOPED_TRACE(testing::Message() << TransFuncName(code) << " " << set->Name);
      kernels::UseKernels(set);
      std::vector<float> y = in, d(in.size()), e = in;
      ActivateNodes(code, y.data(), d.data(), int32_t(y.size()));
      ActivateNodes(code, e.data(), nullptr, int32_t(e.size()));
      int64_t bad = 0;
      for (size_t i = 0; i < in.size(); ++i)
        if (!Same(y[i], wantY[i]) || !Same(d[i], wantD[i]) || !Same(e[i], wantY[i]))
          if (bad++ < 3) ADD_FAILURE() << "input " << in[i];
      EXPECT_EQ(bad, 0);
      for (int32_t len = 1; len <= 80; ++len) {
        const size_t from = in.size() - size_t(len);
        std::vector<float> ys(in.begin() + long(from), in.end()), ds(size_t(len), -1.0f);
        ActivateNodes(code, ys.data(), ds.data(), len);
        for (int32_t i = 0; i < len; ++i)
          ASSERT_TRUE(Same(ys[size_t(i)], wantY[from + size_t(i)]) &&
                      Same(ds[size_t(i)], wantD[from + size_t(i)]))
              << "length " << len << ", input " << in[from + size_t(i)];
      }
      kernels::UseKernels(nullptr);
    }
  }
}

}  // namespace
}  // namespace kova
