// The reference engine: one plain loop per step of the forward pass, back-propagation and
// weight update, float variables, no shortcuts.
#include "engine/Reference.h"

#include <cmath>
#include <cstring>

#include "model/CFormat.h"

namespace kova::test {
namespace {

// Trains a plain copy of a network so that another engine's results can be checked against it bit
// for bit. CopyNet fills a RefNet, and RefTrain walks the batches of BatchPlan: gradients are
// cleared, each record goes through RefForward and then RefBackPropagate, and RefUpdateWeights
// closes the batch. FirstDifference then compares the copy with a NetRecord. The order of the
// float operations is part of the result, since regrouping a sum can change its last bits.
Rows CopyRows(const FloatMatrix& m, int32_t rows, int32_t cols) {
  Rows out(static_cast<size_t>(rows), std::vector<float>(size_t(cols)));
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) out[r][c] = m[r][c];
  return out;
}

std::vector<float> CopyArray(const FloatArray& a, int32_t n) {
  std::vector<float> out(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out[i] = a[i];
  return out;
}

// Stricter than == for zeros, as 0.0 and -0.0 differ here, and looser for NaN, as two NaNs with
// the same bits count as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Describe(const char* what, int layer, int32_t row, int32_t col, float want, float got) {
  // Nine significant digits are enough to tell any two different floats apart, so a mismatch in
  // the last bit is visible in the text.
  return CFormat("%s of layer %d [%d][%d]: reference %.9g, engine %.9g", what, layer, row, col,
                 double(want), double(got));
}

// The loop bounds come from want, so got must have at least that many rows and columns.
std::string CompareRows(const char* what, int layer, const Rows& want, const FloatMatrix& got) {
  for (size_t r = 0; r < want.size(); ++r)
    for (size_t c = 0; c < want[r].size(); ++c)
      if (!SameBits(want[r][c], got[int32_t(r)][int32_t(c)]))
        return Describe(what, layer, int32_t(r), int32_t(c), want[r][c],
                        got[int32_t(r)][int32_t(c)]);
  return "";
}

std::string CompareArray(const char* what, int layer, const std::vector<float>& want,
                         const FloatArray& got) {
  for (size_t c = 0; c < want.size(); ++c)
    if (!SameBits(want[c], got[int32_t(c)]))
      return Describe(what, layer, 0, int32_t(c), want[c], got[int32_t(c)]);
  return "";
}

}  // namespace

RefNet CopyNet(const NetRecord& net) {
  RefNet ref;
  ref.Layers.resize(size_t(net.nLayers));
  for (int i = 0; i < net.nLayers; ++i) {
    const LayerRec& L = net.Layers[i];
    RefLayer& R = ref.Layers[i];
    R.nUnits = L.nUnits;
    R.TransFunc = L.TransFunc;
    R.Out = CopyRows(L.Out, net.nPats, L.nUnits);
    R.Deriv = CopyArray(L.Deriv, L.nUnits);
    R.Delta = CopyArray(L.Delta, L.nUnits);
    if (i == 0) continue;
    // One column more than the previous layer has units: the bias weight sits at index nUnits of
    // that layer. In a 2-3-1 network, layer 1 has columns 0 and 1 for inputs and 2 for the bias.
    const int32_t m = net.Layers[i - 1].nUnits + 1;
    R.W = CopyRows(L.W, L.nUnits, m);
    R.dW = CopyRows(L.dW, L.nUnits, m);
    R.Mask = CopyRows(L.Mask, L.nUnits, m);
    R.Grad = CopyRows(L.Grad, L.nUnits, m);
    R.BiasGrad = CopyArray(L.BiasGrad, L.nUnits);
  }
  ref.Targets = CopyRows(net.Targets, net.nPats, net.nOutputs());
  // BatchPlan takes its length from this list while the batch size is settled from trainPats, so
  // the two must agree.
  ref.TrainIdx = net.TrainIdx;
  ref.trainPats = net.trainPats;
  ref.WeightRate = net.WeightRate;
  ref.Eta = net.Eta;
  ref.Alpha = net.Alpha;
  ref.FastProp = net.FastProp;
  ref.FullConnect = net.FullConnect;
  ref.Iteration = net.Iteration;
  return ref;
}

// Works in double and rounds to float once, at the end. An unknown code returns before y or deriv
// is written.
bool RefActivate(int32_t code, float a, float* y, float* deriv) {
  double v, d;
  if (code == 0) {
    v = 1.0 / (1.0 + std::exp(-double(a)));
    d = v * (1.0 - v);
  } else if (code == 1) {
    v = std::exp(-(double(a) * double(a)));
    d = -2.0 * double(a) * v;
  } else if (code == 2) {
    const double t = std::tanh(double(a));
    v = (t + 1.0) * 0.5;
    d = (1.0 - t * t) * 0.5;
  } else if (code == 3) {
    const double c = std::cosh(double(a));
    // For large inputs cosh overflows to infinity, and so does sinh. The general formula would
    // then multiply infinity by zero and give NaN, so the limit 0 is set directly.
    if (std::isinf(c)) {
      v = 0.0;
      d = 0.0;
    } else {
      v = 1.0 / c;
      d = -std::sinh(double(a)) * v * v;
    }
  } else {
    return false;
  }
  *y = float(v);
  if (deriv) *deriv = float(d);
  return true;
}

// Layers must be visited upwards because each reads the outputs just written below it. Out keeps a
// row for each record, but Deriv holds a single record, so back-propagation has to follow before
// the next forward pass with derivatives.
void RefForward(RefNet& net, int32_t r, bool withDeriv) {
  for (size_t i = 1; i < net.Layers.size(); ++i) {
    RefLayer& L = net.Layers[i];
    const std::vector<float>& x = net.Layers[i - 1].Out[r];
    const int32_t n = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < L.nUnits; ++j) {
      const float* w = L.W[j].data();
      // Accumulates the negated net input and flips the sign afterwards. With bias 0.1, weights
      // 0.5 and 0.25 and inputs 1 and 2, s ends near -1.1 and a near 1.1. If the terms cancel
      // exactly, a becomes -0.0, which a bitwise comparison can notice.
      float s = -w[n];
      for (int32_t k = 0; k < n; ++k) s -= w[k] * x[k];
      float a = -s;
      RefActivate(L.TransFunc, a, &L.Out[r][j], withDeriv ? &L.Deriv[j] : nullptr);
    }
  }
}

void RefClearGradients(RefNet& net) {
  for (size_t i = net.Layers.size() - 1; i >= 1; --i) {
    RefLayer& L = net.Layers[i];
    const int32_t n = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < L.nUnits; ++j) {
      L.BiasGrad[j] = 0;
      // The bias column of Grad keeps its copied value, because the bias sum is held in BiasGrad.
      for (int32_t k = 0; k < n; ++k) L.Grad[j][k] = 0;
    }
  }
}

void RefBackPropagate(RefNet& net, int32_t r) {
  const int last = int(net.Layers.size()) - 1;
  RefLayer& O = net.Layers[last];
  for (int32_t j = 0; j < O.nUnits; ++j)
    O.Delta[j] = (net.Targets[r][j] - O.Out[r][j]) * O.Deriv[j];
  // Runs downwards, since each layer needs the finished error terms of the layer above. The bias
  // column of A.W is not used here.
  for (int i = last - 1; i >= 1; --i) {
    RefLayer& L = net.Layers[i];
    const RefLayer& A = net.Layers[i + 1];
    for (int32_t k = 0; k < L.nUnits; ++k) {
      float sum = 0;
      for (int32_t j = 0; j < A.nUnits; ++j) sum += A.Delta[j] * A.W[j][k];
      L.Delta[k] = L.Deriv[k] * sum;
    }
  }
  // A separate pass, because the FastProp term reads the Delta of the layer below, which must
  // already belong to this record. With FastProp 1.5, lower delta 0.1, output 0.4 and delta 0.2,
  // the sum grows by (0.15 + 0.4) * 0.2 = 0.11. Layer 0's Delta is not computed here and stays as
  // copied.
  for (int i = last; i >= 1; --i) {
    RefLayer& L = net.Layers[i];
    const RefLayer& B = net.Layers[i - 1];
    for (int32_t j = 0; j < L.nUnits; ++j) {
      const float delta = L.Delta[j];
      L.BiasGrad[j] += delta;
      for (int32_t k = 0; k < B.nUnits; ++k)
        L.Grad[j][k] += (net.FastProp * B.Delta[k] + B.Out[r][k]) * delta;
    }
  }
}

void RefUpdateWeights(RefNet& net) {
  for (size_t i = net.Layers.size() - 1; i >= 1; --i) {
    RefLayer& L = net.Layers[i];
    const int32_t n = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < L.nUnits; ++j) {
      // The old change must be read before it is overwritten, as it carries the momentum. The sums
      // are added, not subtracted, because the error is target minus output.
      L.dW[j][n] = net.Alpha * L.dW[j][n] + net.Eta * L.BiasGrad[j];
      L.W[j][n] += L.dW[j][n];
      for (int32_t k = 0; k < n; ++k) {
        L.dW[j][k] = net.Alpha * L.dW[j][k] + net.Eta * L.Grad[j][k];
        // The mask scales only what is added to the weight. dW keeps the unmasked change, and a
        // weight with mask 0 stays at its value. The bias is not masked.
        if (net.FullConnect == 1)
          L.W[j][k] += L.dW[j][k];
        else
          L.W[j][k] += L.dW[j][k] * L.Mask[j][k];
      }
    }
  }
}

int32_t RefPatsPerUpdate(int32_t weightRate, int32_t trainPats) {
  return weightRate >= 1 && weightRate < trainPats ? weightRate : trainPats;
}

std::vector<std::vector<int32_t>> BatchPlan(const std::vector<int32_t>& trainIdx,
                                            int32_t patsPerUpdate, int32_t iterations) {
  std::vector<std::vector<int32_t>> plan;
  const int32_t trainPats = int32_t(trainIdx.size());
  int32_t p = 0, closed = 0;
  // Checked between batches only, so a started batch is always filled. Ten records in batches of 4
  // for one iteration give positions 0-3, 4-7 and 8, 9, 0, 1. trainIdx must not be empty and
  // patsPerUpdate must be at least 1.
  while (closed < iterations) {
    std::vector<int32_t> batch;
    for (int32_t q = 0; q < patsPerUpdate; ++q) {
      // Wrapping is left until the next record is needed, so p may equal trainPats between
      // batches.
      if (p == trainPats) p = 0;
      batch.push_back(trainIdx[p]);
      if (p == trainPats - 1) ++closed;
      ++p;
    }
    plan.push_back(batch);
  }
  return plan;
}

void RefTrain(RefNet& net, int32_t iterations) {
  const int32_t per = RefPatsPerUpdate(net.WeightRate, net.trainPats);
  for (const std::vector<int32_t>& batch : BatchPlan(net.TrainIdx, per, iterations)) {
    RefClearGradients(net);
    for (int32_t r : batch) {
      RefForward(net, r, true);
      RefBackPropagate(net, r);
    }
    RefUpdateWeights(net);
  }
  // Counts the requested iterations, even when the last batch ran on into another pass.
  net.Iteration += iterations;
}

std::string FirstDifference(const RefNet& ref, const NetRecord& net) {
  for (size_t i = 0; i < ref.Layers.size(); ++i) {
    const RefLayer& R = ref.Layers[i];
    const LayerRec& L = net.Layers[i];
    const int li = int(i);
    // Outputs are compared before weights, so a wrong weight may first be reported as a differing
    // output.
    std::string d = CompareRows("Out", li, R.Out, L.Out);
    if (d.empty()) d = CompareArray("Deriv", li, R.Deriv, L.Deriv);
    if (d.empty()) d = CompareArray("Delta", li, R.Delta, L.Delta);
    if (d.empty() && i > 0) d = CompareRows("W", li, R.W, L.W);
    if (d.empty() && i > 0) d = CompareRows("dW", li, R.dW, L.dW);
    if (d.empty() && i > 0) d = CompareRows("Grad", li, R.Grad, L.Grad);
    if (d.empty() && i > 0) d = CompareArray("BiasGrad", li, R.BiasGrad, L.BiasGrad);
    if (!d.empty()) return d;
  }
  return "";
}

}  // namespace kova::test
