// Names of the transfer functions as the user sees them.
#include "engine/Transfer.h"

namespace kova {

void ActivateCalled(int32_t code, float a, float* y, float* deriv) { Activate(code, a, y, deriv); }

void ActivateNearCalled(int32_t code, float a, float* y, float* deriv) {
  switch (code) {
    case kGaussian:
      return ActivateNear<kGaussian>(a, y, deriv);
    case kTanh:
      return ActivateNear<kTanh>(a, y, deriv);
    case kSech:
      return ActivateNear<kSech>(a, y, deriv);
    default:  // the sigmoid's form declined (or an unknown code)
      Activate(code, a, y, deriv);
  }
}

const char* TransFuncName(int32_t code) {
  switch (code) {
    case kSigmoid:
      return "Sigmoid";
    case kGaussian:
      return "Gaussian";
    case kTanh:
      return "Tanh";
    case kSech:
      return "Sech";
    default:
      return "";
  }
}

std::string TransSummary(const NetRecord& net) {
  const int32_t first = net.Layers[1].TransFunc;
  for (int i = 2; i < net.nLayers; ++i)
    if (net.Layers[i].TransFunc != first) return "Hybrid";
  return TransFuncName(first);
}

}  // namespace kova
