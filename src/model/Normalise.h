// Scaling of inputs and targets into the band 0.15 .. 0.85 and back.
// Scale: x' = (x - min) / (max - min) * 0.7 + 0.15, with the quotient in float and the rest in
// double, stored as float. Unscale: (x' - 0.15) * (1 / 0.7) * (max - min) + min wholly in
// long double, rounded to float.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "model/NetRecord.h"

namespace kova {

// The scaling band: data values are mapped per node into kBandLow .. kBandLow + kBandWidth
// (0.15 .. 0.85), clear of the flat ends of the transfer functions.
constexpr double kBandLow = 0.15;
constexpr double kBandWidth = 0.7;
// The band's width in extended precision, for the reciprocal that Unscale multiplies by.
constexpr long double kBandWidthExtended = 0.7L;

// A range wider than the largest float (e.g. -3e38 .. 3e38) has an infinite float span; its
// quotient and its product are then formed in wider precision, which would otherwise give NaN
// (infinity over infinity, zero times infinity). Every other range takes the plain float path.
inline float ScaleValue(float x, float min, float max) {
  const float span = max - min;
  if (std::isinf(span)) {
    const double q = (double(x) - double(min)) / (double(max) - double(min));
    return float(double(float(q)) * kBandWidth + kBandLow);
  }
  float q = (x - min) / span;
  return float(q * kBandWidth + kBandLow);
}
// The one conversion back to data units, used by every export and report. The whole expression
// is evaluated in long double (the band's lower edge is the double kBandLow widened) and rounded
// to float once, so the difference and the span (finite even for the widest float range) lose
// nothing before the final rounding.
inline float UnscaleValue(float scaled, float min, float max) {
  return float(((long double)scaled - kBandLow) * (1.0L / kBandWidthExtended) *
                   ((long double)max - min) +
               min);
}

// A stored output or target of output node i (zero-based) in data units: unscaled with the
// node's range when targ_norm is set, otherwise as stored.
inline float OutputInDataUnits(const NetRecord& net, float v, int32_t i) {
  return net.targ_norm ? UnscaleValue(v, net.OutMin[i], net.OutMax[i]) : v;
}
// A stored input of input node i (zero-based) in data units, unscaled when pat_norm is set.
inline float InputInDataUnits(const NetRecord& net, float v, int32_t i) {
  return net.pat_norm ? UnscaleValue(v, net.InMin[i], net.InMax[i]) : v;
}

// Runs after the data reader has read every record: learns (training) or reads (recall) the
// ranges and scales the input layer's Out and Targets; in training also switches pat_norm or
// targ_norm on when data lies outside 0 .. 1. Returns 1, or 0 with "Bad or missing pattern
// normalization data" / "Bad or missing target normalization data" (recall only).
int ApplyScaling(NetRecord& net, std::string& msg);

// Recall-mode readers of the NORMALIZE section of net.FileName (stream forms for tests).
// Return 1 on success, 0 on any failure (missing section or list, a number short, max <= min).
int ReadInputRanges(NetRecord& net);
int ReadInputRanges(NetRecord& net, std::FILE* f);
int ReadOutputRanges(NetRecord& net);
int ReadOutputRanges(NetRecord& net, std::FILE* f);

}  // namespace kova
