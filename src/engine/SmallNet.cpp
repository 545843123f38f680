// Small networks: the hidden and output transfer functions are template arguments, so every
// loop runs straight through with the activation inline.
#include "engine/SmallNet.h"

#include "engine/ForwardPass.h"
#include "engine/Kernels.h"
#include "engine/Metrics.h"
#include "engine/Transfer.h"

namespace kova {
namespace {

// Nodes of a layer from which the vector sigmoid is faster than the library's exp node by node.
constexpr int32_t kVectorNodes = 4;

template <int32_t kHidden, int32_t kOutput>
struct Small {
  // s = -bias, s -= W[j][k] * x[k] in column order, a = -s; activation and derivative.
  // A layer of a vector's nodes or more goes through the vector forms after its net inputs
  // (the same bits as Activate node by node, in a fraction of the time).
  template <int32_t kCode>
  static void Layer(LayerRec& L, int32_t n, const float* __restrict x, float* __restrict y) {
    float* __restrict deriv = L.Deriv.Data();
    const kernels::KernelSet& ks = kernels::ActiveKernels();
    if (L.nUnits >= kVectorNodes && ks.Lanes > 4) {
      for (int32_t j = 0; j < L.nUnits; ++j) y[j] = -NetInput(L.W[j], n, x);
      if (kCode == kSigmoid)
        ks.SigmoidDeriv(y, deriv, L.nUnits);
      else
        ActivateNodes(kCode, y, deriv, L.nUnits);
      return;
    }
    for (int32_t j = 0; j < L.nUnits; ++j)
      ActivateNear<kCode>(-NetInput(L.W[j], n, x), &y[j], &deriv[j]);
  }

  // s of a node with weights w.
  static float NetInput(const float* __restrict w, int32_t n, const float* __restrict x) {
    float s = -w[n];
    for (int32_t k = 0; k < n; ++k) s -= w[k] * x[k];
    return s;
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
      // Adds to the existing gradients and leaves the weights alone, so the gradients must be
      // cleared before a batch's first pattern.
      L.BiasGrad[j] += d;
      for (int32_t k = 0; k < n; ++k) g[k] += sig[k] * d;
    }
  }

  static void Accumulate(NetRecord& net, int32_t r) {
    AccumulateLayer(net.Layers[2], net.Layers[1], r, net.FastProp);
    AccumulateLayer(net.Layers[1], net.Layers[0], r, net.FastProp);
  }

  // Forward, ErrorTerms and Update of one pattern in one pass: the values each step hands to
  // the next stay in registers (the network's arrays still take every one of them).
  static void Train(NetRecord& net, int32_t r) {
    LayerRec& I = net.Layers[0];
    LayerRec& H = net.Layers[1];
    LayerRec& O = net.Layers[2];
    const int32_t ni = I.nUnits, nh = H.nUnits, no = O.nUnits;
    const float* __restrict x = I.Out[r];
    float* __restrict hy = H.Out[r];
    float* __restrict oy = O.Out[r];
    Layer<kHidden>(H, ni, x, hy);
    Layer<kOutput>(O, nh, hy, oy);
    const float* __restrict t = net.Targets[r];
    float* __restrict od = O.Delta.Data();
    const float* __restrict oderiv = O.Deriv.Data();
    float sums[kSmallNodes];
    for (int32_t k = 0; k < nh; ++k) sums[k] = 0.0f;
    for (int32_t j = 0; j < no; ++j) {
      const float d = (t[j] - oy[j]) * oderiv[j];
      od[j] = d;
      const float* __restrict w = O.W[j];
      for (int32_t k = 0; k < nh; ++k) sums[k] += d * w[k];
    }
    float* __restrict hdelta = H.Delta.Data();
    const float* __restrict hderiv = H.Deriv.Data();
    for (int32_t k = 0; k < nh; ++k) hdelta[k] = hderiv[k] * sums[k];
    Update(net, r);
  }

  static void TrainRange(NetRecord& net, RunState& run, int32_t p0, int32_t p1) {
    const LayerRec& O = net.Layers[2];
    for (int32_t p = p0; p < p1; ++p) {
      const int32_t r = net.TrainIdx[p];
      Train(net, r);
      for (int32_t j = 0; j < O.nUnits; ++j)
        AddTrainingTerms(run.Sums, run.TolMonitor, run.ScaledTolerance, O.Out[r][j],
                         net.Targets[r][j]);
    }
  }

  static constexpr SmallNetPath kPath{Forward, ErrorTerms, Update, Accumulate, TrainRange};
};

// kI inputs, kH hidden nodes, kO outputs, every connection present (FullConnect 1): every loop
// unrolled, the weights, their changes and each pattern's values in registers over the whole
// range; the transfer functions are chosen per node (a branch taken the same way every time).
// The float operations are those of Small::Train in its order.
template <int kI, int kH, int kO>
struct Tiny {
  static void Run(NetRecord& net, RunState& run, int32_t p0, int32_t p1) {
    if (p0 >= p1) return;
    LayerRec& I = net.Layers[0];
    LayerRec& H = net.Layers[1];
    LayerRec& O = net.Layers[2];
    const int32_t hCode = H.TransFunc, oCode = O.TransFunc;
    const float fp = net.FastProp, alpha = net.Alpha, eta = net.Eta;
    float wh[kH][kI + 1], dwh[kH][kI + 1], gh[kH][kI] = {};
    float wo[kO][kH + 1], dwo[kO][kH + 1], go[kO][kH] = {};
    for (int j = 0; j < kH; ++j)
      for (int k = 0; k <= kI; ++k) {
        wh[j][k] = H.W[j][k];
        dwh[j][k] = H.dW[j][k];
      }
    for (int j = 0; j < kO; ++j)
      for (int k = 0; k <= kH; ++k) {
        wo[j][k] = O.W[j][k];
        dwo[j][k] = O.dW[j][k];
      }
    float inDelta[kI];
    for (int k = 0; k < kI; ++k) inDelta[k] = I.Delta[k];
    TrainSums sums = run.Sums;
    const int32_t tolMonitor = run.TolMonitor;
    const float tolerance = run.ScaledTolerance;
    float hy[kH] = {}, hd[kH] = {}, hDelta[kH] = {}, oy[kO] = {}, od[kO] = {}, oDelta[kO] = {};
    for (int32_t p = p0; p < p1; ++p) {
      const int32_t r = net.TrainIdx[p];
      const float* __restrict x = I.Out[r];
      float xs[kI];
      for (int k = 0; k < kI; ++k) xs[k] = x[k];
      for (int j = 0; j < kH; ++j) {
        float s = -wh[j][kI];
        for (int k = 0; k < kI; ++k) s -= wh[j][k] * xs[k];
        ActivateNear(hCode, -s, &hy[j], &hd[j]);
      }
      float* __restrict hOut = H.Out[r];
      for (int j = 0; j < kH; ++j) hOut[j] = hy[j];
      for (int j = 0; j < kO; ++j) {
        float s = -wo[j][kH];
        for (int k = 0; k < kH; ++k) s -= wo[j][k] * hy[k];
        ActivateNear(oCode, -s, &oy[j], &od[j]);
      }
      float* __restrict oOut = O.Out[r];
      const float* __restrict t = net.Targets[r];
      for (int j = 0; j < kO; ++j) oOut[j] = oy[j];
      // Error terms, with the weights before this pattern's update.
      float back[kH];
      for (int k = 0; k < kH; ++k) back[k] = 0.0f;
      for (int j = 0; j < kO; ++j) {
        oDelta[j] = (t[j] - oy[j]) * od[j];
        for (int k = 0; k < kH; ++k) back[k] += oDelta[j] * wo[j][k];
      }
      for (int k = 0; k < kH; ++k) hDelta[k] = hd[k] * back[k];
      for (int j = 0; j < kO; ++j) AddTrainingTerms(sums, tolMonitor, tolerance, oy[j], t[j]);
      // The update, output layer first.
      float sig[kH];
      for (int k = 0; k < kH; ++k) sig[k] = fp * hDelta[k] + hy[k];
      for (int j = 0; j < kO; ++j) {
        const float d = oDelta[j];
        const float b = 0.0f + d;
        dwo[j][kH] = alpha * dwo[j][kH] + eta * b;
        wo[j][kH] += dwo[j][kH];
        for (int k = 0; k < kH; ++k) {
          go[j][k] = 0.0f + sig[k] * d;
          dwo[j][k] = alpha * dwo[j][k] + eta * go[j][k];
          wo[j][k] += dwo[j][k];
        }
      }
      float sx[kI];
      for (int k = 0; k < kI; ++k) sx[k] = fp * inDelta[k] + xs[k];
      for (int j = 0; j < kH; ++j) {
        const float d = hDelta[j];
        const float b = 0.0f + d;
        dwh[j][kI] = alpha * dwh[j][kI] + eta * b;
        wh[j][kI] += dwh[j][kI];
        for (int k = 0; k < kI; ++k) {
          gh[j][k] = 0.0f + sx[k] * d;
          dwh[j][k] = alpha * dwh[j][k] + eta * gh[j][k];
          wh[j][k] += dwh[j][k];
        }
      }
    }
    // What the last pattern leaves in the network, as the one-by-one steps leave it.
    for (int j = 0; j < kH; ++j) {
      for (int k = 0; k <= kI; ++k) {
        H.W[j][k] = wh[j][k];
        H.dW[j][k] = dwh[j][k];
        if (k < kI) H.Grad[j][k] = gh[j][k];
      }
      H.BiasGrad[j] = 0.0f + hDelta[j];
      H.Deriv[j] = hd[j];
      H.Delta[j] = hDelta[j];
    }
    for (int j = 0; j < kO; ++j) {
      for (int k = 0; k <= kH; ++k) {
        O.W[j][k] = wo[j][k];
        O.dW[j][k] = dwo[j][k];
        if (k < kH) O.Grad[j][k] = go[j][k];
      }
      O.BiasGrad[j] = 0.0f + oDelta[j];
      O.Deriv[j] = od[j];
      O.Delta[j] = oDelta[j];
    }
    run.Sums = sums;
  }
};

template <int kI, int kH>
SmallRange TinyFor(int32_t outputs) {
  switch (outputs) {
    case 1:
      return Tiny<kI, kH, 1>::Run;
    case 2:
      return Tiny<kI, kH, 2>::Run;
    default:
      return nullptr;
  }
}

template <int kI>
SmallRange TinyFor(int32_t hidden, int32_t outputs) {
  switch (hidden) {
    case 1:
      return TinyFor<kI, 1>(outputs);
    case 2:
      return TinyFor<kI, 2>(outputs);
    case 3:
      return TinyFor<kI, 3>(outputs);
    case 4:
      return TinyFor<kI, 4>(outputs);
    default:
      return nullptr;
  }
}

SmallRange TinyFor(const NetRecord& net) {
  const int32_t hidden = net.Layers[1].nUnits, outputs = net.Layers[2].nUnits;
  switch (net.Layers[0].nUnits) {
    case 1:
      return TinyFor<1>(hidden, outputs);
    case 2:
      return TinyFor<2>(hidden, outputs);
    case 3:
      return TinyFor<3>(hidden, outputs);
    case 4:
      return TinyFor<4>(hidden, outputs);
    default:
      return nullptr;
  }
}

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
  // The sig and sums arrays hold kSmallNodes floats, so a hidden layer of 17 nodes would run past
  // their end.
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

SmallRange SmallRangeFor(const NetRecord& net) {
  const SmallNetPath* path = SmallPathFor(net);
  if (!path) return nullptr;
  if (net.FullConnect == 1)
    if (SmallRange tiny = TinyFor(net)) return tiny;
  return path->Range;
}

}  // namespace kova
