// The tick search and the label format.
#include "graph/Ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/CFormat.h"

namespace kova {

namespace {

// Conversion to an integer, as the rounding steps use it (so -0.0 becomes +0).
double Trunc(double v) { return double(int64_t(v)); }

// More passes than any finite range needs; a guard against a range so narrow against its
// magnitude that double steps cannot round it.
constexpr int kMaxPasses = 200;

// One search's state in the notation of Ticks.h; lower .. upper is the data range.
struct Search {
  double L = 0, lower = 0, upper = 0;
  double roundedLow = 0, roundedHigh = 0;  // the rounded ends, low first
  double S = 0, s = 0;
  float q = 0;
  int kind = 0, subdiv = 0;
  bool reversed = false, ok = false;
};

Search SearchTicks(float a, float b, int length) {
  Search r;
  r.L = std::clamp(length, 400, 800);
  r.reversed = b < a;
  r.upper = std::max<double>(a, b);
  r.lower = std::min<double>(a, b);
  const double t = 10.0 * (r.upper - r.lower) / r.L;
  if (!(t > 0) || !std::isfinite(t)) return r;
  const double lg = std::log10(t);
  int k = int(lg);
  if (lg < 0) k = k - 1;
  double p = std::pow(10.0, k) * 1.00000000001;
  int m = int(t / p) + 1;
  bool grew = false;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    double minor;
    if (m >= 5) {
      minor = 10 * p, r.subdiv = 5, r.kind = 3;
    } else if (m >= 2) {
      minor = 5 * p, r.subdiv = 4, r.kind = 2;
    } else {
      minor = 2 * p, r.subdiv = 5, r.kind = 1;
    }
    r.S = r.subdiv * minor;
    r.s = minor >= 1 ? minor * 1.0000003 : minor * 1.0000006;
    const double e = r.s * 0.01;
    r.roundedLow = Trunc(r.lower / r.S * 1.0000006) * r.S;
    while (r.roundedLow > r.lower) {
      if (r.roundedLow - e <= r.lower) {
        r.roundedLow = r.lower;
        break;
      }
      r.roundedLow = r.roundedLow - r.S;
    }
    r.roundedHigh = Trunc((r.upper - r.roundedLow) / r.S * 1.000003) * r.S + r.roundedLow;
    while (r.roundedHigh < r.upper) {
      if (r.roundedHigh + e >= r.upper) {
        r.roundedHigh = r.upper;
        break;
      }
      r.roundedHigh = r.roundedHigh + r.S;
    }
    r.q = float(r.s / ((r.roundedHigh - r.roundedLow) / r.L));
    if (r.q < 20) {
      grew = true;
      m = m + 1;
      if (m > 5) {
        m = 1;
        p = 10 * p;
      }
    } else if (r.q < 40 || grew) {
      r.ok = true;
      return r;
    } else {
      m = m - 1;
    }
  }
  return r;
}

// The candidate multipliers of the label-width test, per kind.
constexpr int kWidthTable[4][5] = {
    {0, 0, 0, 0, 0}, {1, 2, 4, 5, 8}, {1, 2, 4, 5, 10}, {1, 2, 4, 8, 10}};

// Digits of precision the labels need (negative: exponent form with -P significant digits).
int LabelPrecision(double M, const Search& r) {
  const int D = int(std::log10(M) + 40);
  int P = 0;
  for (int i = 0; i < 5; ++i) {
    const int j = kWidthTable[r.kind][i] * r.subdiv;
    const double v = (j + 1) * r.s;
    const int d = std::max(D + 1 - int(std::log10(v) + 40), 1);
    P = d < 6 ? -d : -6;
    if (M <= 999999 && std::pow(10.0, d - 7) <= M) {
      if (M >= 1 && v < 1) P = d + 1;
      if (M < 1) P = 2 - int(std::log10(v));
      if (v >= 1) P = int(std::log10(M)) + 1;
      P = std::min(P, 7);
    }
    const int w = P >= 0 ? 8 * P + 8 : 64 - 8 * P;
    if (w <= int(r.q) * j) break;
  }
  return P;
}

}  // namespace

Ticks NiceTicks(float a, float b, int length) {
  const Search r = SearchTicks(a, b, length);
  Ticks t;
  if (!r.ok) {
    t.low = a, t.high = b;
    return t;
  }
  t.low = float(r.reversed ? r.roundedHigh : r.roundedLow);
  t.high = float(r.reversed ? r.roundedLow : r.roundedHigh);
  t.step = float(r.S);
  t.subdiv = r.subdiv;
  t.minor = r.s;
  t.pixelsPerMinor = r.q;
  t.kind = r.kind;
  return t;
}

std::string NiceTicksFormat(float a, float b, int length) {
  const Search r = SearchTicks(a, b, length);
  if (!r.ok) return "";
  const double absA = std::fabs(double(a)), absB = std::fabs(double(b));
  const double M = absA > absB ? absA : absB + r.s;
  const int P = LabelPrecision(M, r);
  if (P > 0) {
    const long W = P + 2;
    // The digits before the point, plus one.
    const std::string fixed = CFormat("%-20.10f", M);
    const long n = long(std::min(fixed.find('.'), fixed.size())) + 1;
    return n >= W ? CFormat("%%%ld.0f", n) : CFormat("%%%ld.%ldf", W, W - n - 1);
  }
  const long Q = 2 - P;
  // The characters after the 'e', the padding to 20 included.
  const std::string exponent = CFormat("%-20.10e", M);
  const size_t e = exponent.find('e', exponent.find_first_not_of(' '));
  const long after = e == std::string::npos ? 0 : long(exponent.size() - e - 1);
  return CFormat("%%-%ld.%lde", after + Q + 1, Q - 2);
}

std::string FormatTick(const std::string& format, float value) {
  return CFormat(format.c_str(), double(value));
}

}  // namespace kova
