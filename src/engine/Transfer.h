// The four transfer functions and their derivatives, evaluated in double and stored as float.
//   0 Sigmoid  y = 1 / (1 + e^-a)          y' = y (1 - y)
//   1 Gaussian y = e^(-a^2)                y' = -2 a y
//   2 Tanh     t = tanh a, y = (t + 1) / 2 y' = (1 - t^2) / 2
//   3 Sech     y = 1 / cosh a              y' = -sinh(a) y^2   (0 and 0 when cosh overflows)
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "model/NetRecord.h"

namespace kova {

// Activation of net input a for code; also stores the derivative when deriv is not null.
// Returns false (and writes nothing) for a code outside 0 .. 3.
inline bool Activate(int32_t code, float a, float* y, float* deriv) {
  double x = a;
  switch (code) {
    case kSigmoid: {
      double v = 1.0 / (1.0 + std::exp(-x));
      *y = float(v);
      if (deriv) *deriv = float(v * (1.0 - v));
      return true;
    }
    case kGaussian: {
      double v = std::exp(-(x * x));
      *y = float(v);
      if (deriv) *deriv = float(-2.0 * x * v);
      return true;
    }
    case kTanh: {
      double t = std::tanh(x);
      *y = float((t + 1.0) * 0.5);
      if (deriv) *deriv = float((1.0 - t * t) * 0.5);
      return true;
    }
    case kSech: {
      double c = std::cosh(x);
      if (std::isinf(c)) {
        *y = 0.0f;
        if (deriv) *deriv = 0.0f;
        return true;
      }
      double v = 1.0 / c;
      *y = float(v);
      if (deriv) *deriv = float(-std::sinh(x) * v * v);
      return true;
    }
    default:
      return false;
  }
}

// "Sigmoid", "Gaussian", "Tanh", "Sech"; "" for other codes.
const char* TransFuncName(int32_t code);
// The name of layer 1's function when every layer 1 .. nLayers-1 has it, else "Hybrid".
std::string TransSummary(const NetRecord& net);

}  // namespace kova
