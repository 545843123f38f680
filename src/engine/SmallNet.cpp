// Small networks: the hidden and output transfer functions are template arguments, so every
// loop runs straight through with the activation inline.
#include "engine/SmallNet.h"

#include "engine/Kernels.h"
#include "engine/Transfer.h"

namespace kova {
namespace {

// Nodes of a layer from which the vector sigmoid is faster than the library's exp node by node.
constexpr int32_t kVectorNodes = 4;

template <int32_t kHidden, int32_t kOutput>
struct Small {
  // s = -bias, s -= W[j][k] * x[k] in column order, a = -s; activation and derivative.
  // A sigmoid layer of a vector's nodes or more goes through the vector kernel after its net
  // inputs (the same bits as Activate node by node, in a fraction of the time).
  template <int32_t kCode>
  static void Layer(LayerRec& L, int32_t n, const float* __restrict x, float* __restrict y) {
    float* __restrict deriv = L.Deriv.Data();
    const kernels::KernelSet& ks = kernels::ActiveKernels();
    const bool vector = kCode == kSigmoid && L.nUnits >= kVectorNodes && ks.Lanes > 4;
    for (int32_t j = 0; j < L.nUnits; ++j) {
      const float* __restrict w = L.W[j];
      float s = -w[n];
      for (int32_t k = 0; k < n; ++k) s -= w[k] * x[k];
      if (vector)
        y[j] = -s;
      else
        Activate(kCode, -s, &y[j], &deriv[j]);
    }
    if (vector) ks.SigmoidDeriv(y, deriv, L.nUnits);
  }

  static void Forward(NetRecord& net, int32_t r) {
    LayerRec& H = net.Layers[1];
    LayerRec& O = net.Layers[2];
    Layer<kHidden>(H, net.Layers[0].nUnits, net.Layers[0].Out[r], H.Out[r]);
    Layer<kOutput>(O, H.nUnits, H.Out[r], O.Out[r]);
  }

  // kH > 0: exactly kH hidden nodes, the sums in registers (as UpdateLayer's signals).
  template <int32_t kH>
  static void ErrorTermsOf(NetRecord& net, int32_t r) {
    LayerRec& H = net.Layers[1];
    LayerRec& O = net.Layers[2];
    const int32_t hidden = kH > 0 ? kH : H.nUnits;
    const float* __restrict y = O.Out[r];
    const float* __restrict t = net.Targets[r];
    float* __restrict od = O.Delta.Data();
    for (int32_t j = 0; j < O.nUnits; ++j) od[j] = (t[j] - y[j]) * O.Deriv[j];
    float sums[kSmallNodes];
    for (int32_t k = 0; k < hidden; ++k) sums[k] = 0.0f;
    for (int32_t j = 0; j < O.nUnits; ++j) {
      const float* __restrict w = O.W[j];
      const float d = od[j];
      for (int32_t k = 0; k < hidden; ++k) sums[k] += d * w[k];
    }
    for (int32_t k = 0; k < hidden; ++k) H.Delta[k] = H.Deriv[k] * sums[k];
  }

  static void ErrorTerms(NetRecord& net, int32_t r) {
    switch (net.Layers[1].nUnits) {
      case 1:
        return ErrorTermsOf<1>(net, r);
      case 2:
        return ErrorTermsOf<2>(net, r);
      case 3:
        return ErrorTermsOf<3>(net, r);
      default:
        return ErrorTermsOf<0>(net, r);
    }
  }

  // Grad = 0 + sig * delta, BiasGrad = 0 + delta, dW = Alpha dW + Eta Grad, W += dW (times
  // the mask unless FullConnect).
  // kN > 0: rows of exactly kN sources, unrolled, the signals in registers (an array of them
  // written one by one and read a vector at a time would stall the processor longer than
  // these rows take); kN = 0: any width.
  template <int32_t kN>
  static void UpdateLayer(LayerRec& L, const LayerRec& B, int32_t r, float fp, bool masked,
                          float alpha, float eta) {
    const int32_t n = kN > 0 ? kN : B.nUnits;
    float sig[kSmallNodes];
    for (int32_t k = 0; k < n; ++k) sig[k] = fp * B.Delta[k] + B.Out[r][k];
    for (int32_t j = 0; j < L.nUnits; ++j) {
      float* __restrict w = L.W[j];
      float* __restrict dw = L.dW[j];
      float* __restrict g = L.Grad[j];
      const float* __restrict m = L.Mask[j];
      const float d = L.Delta[j];
      const float b = 0.0f + d;
      L.BiasGrad[j] = b;
      dw[n] = alpha * dw[n] + eta * b;
      w[n] += dw[n];
      for (int32_t k = 0; k < n; ++k) {
        g[k] = 0.0f + sig[k] * d;
        dw[k] = alpha * dw[k] + eta * g[k];
        w[k] += masked ? dw[k] * m[k] : dw[k];
      }
    }
  }

  static void UpdateAny(LayerRec& L, const LayerRec& B, int32_t r, float fp, bool masked,
                        float alpha, float eta) {
    switch (B.nUnits) {
      case 1:
        return UpdateLayer<1>(L, B, r, fp, masked, alpha, eta);
      case 2:
        return UpdateLayer<2>(L, B, r, fp, masked, alpha, eta);
      case 3:
        return UpdateLayer<3>(L, B, r, fp, masked, alpha, eta);
      default:
        return UpdateLayer<0>(L, B, r, fp, masked, alpha, eta);
    }
  }

  static void Update(NetRecord& net, int32_t r) {
    const bool masked = net.FullConnect != 1;
    UpdateAny(net.Layers[2], net.Layers[1], r, net.FastProp, masked, net.Alpha, net.Eta);
    UpdateAny(net.Layers[1], net.Layers[0], r, net.FastProp, masked, net.Alpha, net.Eta);
  }

  // Grad += sig * delta, BiasGrad += delta.
  static void AccumulateLayer(LayerRec& L, const LayerRec& B, int32_t r, float fp) {
    const int32_t n = B.nUnits;
    float sig[kSmallNodes];
    for (int32_t k = 0; k < n; ++k) sig[k] = fp * B.Delta[k] + B.Out[r][k];
    for (int32_t j = 0; j < L.nUnits; ++j) {
      float* __restrict g = L.Grad[j];
      const float d = L.Delta[j];
      L.BiasGrad[j] += d;
      for (int32_t k = 0; k < n; ++k) g[k] += sig[k] * d;
    }
  }

  static void Accumulate(NetRecord& net, int32_t r) {
    AccumulateLayer(net.Layers[2], net.Layers[1], r, net.FastProp);
    AccumulateLayer(net.Layers[1], net.Layers[0], r, net.FastProp);
  }

  static constexpr SmallNetPath kPath{Forward, ErrorTerms, Update, Accumulate};
};

template <int32_t kHidden>
const SmallNetPath* ForOutput(int32_t code) {
  switch (code) {
    case kSigmoid:
      return &Small<kHidden, kSigmoid>::kPath;
    case kGaussian:
      return &Small<kHidden, kGaussian>::kPath;
    case kTanh:
      return &Small<kHidden, kTanh>::kPath;
    case kSech:
      return &Small<kHidden, kSech>::kPath;
    default:
      return nullptr;
  }
}

}  // namespace

const SmallNetPath* SmallPathFor(const NetRecord& net) {
  if (net.nLayers != 3) return nullptr;
  for (int i = 0; i < 3; ++i)
    if (net.Layers[i].nUnits > kSmallNodes) return nullptr;
  const int32_t out = net.Layers[2].TransFunc;
  switch (net.Layers[1].TransFunc) {
    case kSigmoid:
      return ForOutput<kSigmoid>(out);
    case kGaussian:
      return ForOutput<kGaussian>(out);
    case kTanh:
      return ForOutput<kTanh>(out);
    case kSech:
      return ForOutput<kSech>(out);
    default:
      return nullptr;
  }
}

}  // namespace kova
