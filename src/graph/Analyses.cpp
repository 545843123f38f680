// The hidden node analyzer, the input interrogator and the contour sampling, on scratch rows.
#include "graph/Analyses.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/ForwardPass.h"

namespace kova {
namespace {

// One activation row per layer (row 0 the inputs), for ForwardEvalRows.
class ScratchRows {
 public:
  bool Allocate(const NetRecord& net) {
    rows_.resize(net.nLayers);
    pointers_.resize(net.nLayers);
    for (int i = 0; i < net.nLayers; ++i) {
      if (!rows_[i].Allocate(net.Layers[i].nUnits)) return false;
      pointers_[i] = rows_[i].Data();
    }
    return true;
  }
  float* Row(int layer) { return pointers_[layer]; }
  float* const* Rows() const { return pointers_.data(); }

 private:
  std::vector<FloatArray> rows_;
  std::vector<float*> pointers_;
};

// Calls progress with k when k is a multiple of 5 other than the last one reported.
class Progress {
 public:
  explicit Progress(const ProgressFn& fn) : fn_(fn) {}
  void Report(int k) {
    if (!fn_ || k % 5 != 0 || k == last_) return;
    last_ = k;
    fn_(k);
  }

 private:
  const ProgressFn& fn_;
  int last_ = -1;
};

void CopyInputs(const NetRecord& net, int32_t p, float* row) {
  std::memcpy(row, net.Layers[0].Out[p], sizeof(float) * size_t(net.nInputs()));
}

// Adds every hidden node's activation of each record (pass 1), or its squared distance from
// mean (pass 2), to sums; both indexed [layer][node].
void SumHiddenActivations(const NetRecord& net, ScratchRows& rows,
                          std::vector<std::vector<float>>& sums,
                          const std::vector<std::vector<float>>* mean) {
  for (int32_t p = 0; p < net.nPats; ++p) {
    CopyInputs(net, p, rows.Row(0));
    ForwardEvalRows(net, rows.Rows());
    for (int l = 1; l + 1 < net.nLayers; ++l) {
      const float* out = rows.Row(l);
      std::vector<float>& acc = sums[l - 1];
      for (int32_t j = 0; j < net.Layers[l].nUnits; ++j) {
        if (mean) {
          const float d = out[j] - (*mean)[l - 1][j];
          acc[j] += d * d;
        } else {
          acc[j] += out[j];
        }
      }
    }
  }
}

// Divides each value by the float total of values (1.0 when it is 0 or less), in place.
void ShareOfTotal(float* values, int32_t count, int32_t stride) {
  float total = 0;
  for (int32_t i = 0; i < count; ++i) total += values[i * stride];
  if (total <= 0) total = 1.0f;
  for (int32_t i = 0; i < count; ++i) values[i * stride] = values[i * stride] / total;
}

}  // namespace

std::string InterrogatorProgressText(int percent) {
  return "Inputs/Patterns Processed " + std::to_string(percent) + "%";
}

std::string ContourProgressText(int percent) {
  return "Contours Processed " + std::to_string(percent) + "%";
}

int HiddenNodeStrengths(const NetRecord& net, std::vector<std::vector<float>>& strengths) {
  try {
    ScratchRows rows;
    if (!rows.Allocate(net)) return 0;
    const int hidden = net.nLayers - 2;
    std::vector<std::vector<float>> mean(hidden), acc(hidden);
    for (int l = 1; l <= hidden; ++l) {
      mean[l - 1].assign(net.Layers[l].nUnits, 0.0f);
      acc[l - 1].assign(net.Layers[l].nUnits, 0.0f);
    }
    SumHiddenActivations(net, rows, mean, nullptr);
    for (std::vector<float>& layer : mean)
      for (float& m : layer) m = m / float(net.nPats);
    SumHiddenActivations(net, rows, acc, &mean);
    for (std::vector<float>& layer : acc) {
      ShareOfTotal(layer.data(), int32_t(layer.size()), 1);
      for (float& v : layer) v = v * 100;
    }
    strengths = std::move(acc);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

std::vector<float> InputContributionTable::Figures(int32_t k) const {
  std::vector<float> figures(nInputs);
  for (int32_t i = 0; i < nInputs; ++i) figures[i] = Share[size_t(i) * nOutputs + k] * 100;
  return figures;
}

int InterrogateInputs(const NetRecord& net, InputContributionTable& table,
                      const ProgressFn& progress) {
  const int32_t nIn = net.nInputs(), nOut = net.nOutputs();
  const int outLayer = net.nLayers - 1;
  const float low = net.pat_norm ? 0.15f : 0.0f, high = net.pat_norm ? 0.85f : 1.0f;
  try {
    ScratchRows base, varied;
    if (!base.Allocate(net) || !varied.Allocate(net)) return 0;
    std::vector<float> diffs(size_t(nIn) * nOut), sums(size_t(nIn) * nOut, 0.0f);
    Progress shown(progress);
    // The outputs' moves when each input in turn is set to `value`, into diffs.
    auto push = [&](float value) {
      const float* baseOut = base.Row(outLayer);
      const float* out = varied.Row(outLayer);
      for (int32_t i = 0; i < nIn; ++i) {
        float* in = varied.Row(0);
        std::memcpy(in, base.Row(0), sizeof(float) * size_t(nIn));
        in[i] = value;
        ForwardEvalRows(net, varied.Rows());
        for (int32_t k = 0; k < nOut; ++k)
          diffs[size_t(i) * nOut + k] = std::fabs(out[k] - baseOut[k]);
      }
      for (size_t x = 0; x < sums.size(); ++x) sums[x] += diffs[x];
    };
    for (int32_t p = 0; p < net.nPats; ++p) {
      shown.Report((p * 100 + 100) / net.nPats);
      CopyInputs(net, p, base.Row(0));
      ForwardEvalRows(net, base.Rows());
      push(low);
      push(high);
    }
    for (int32_t k = 0; k < nOut; ++k) ShareOfTotal(sums.data() + k, nIn, nOut);
    table.nInputs = nIn;
    table.nOutputs = nOut;
    table.Share = std::move(sums);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int32_t InterrogatorOutputNode(int32_t typed, int32_t nOutputs) {
  if (typed < 0) return 1;
  if (typed == 0 || typed > nOutputs) return nOutputs;
  return typed;
}

int SampleContourGrid(const NetRecord& net, int32_t a, int32_t b, int32_t output,
                      std::vector<float>& block, const ProgressFn& progress) {
  try {
    ScratchRows rows;
    if (!rows.Allocate(net)) return 0;
    block.assign(kContourBlock, 0.0f);
    float* in = rows.Row(0);
    if (net.nPats > 0) CopyInputs(net, net.nPats / 2, in);
    block[0] = float(a);
    block[1] = float(b);
    const float* out = rows.Row(net.nLayers - 1);
    Progress shown(progress);
    for (int r = 0; r < kContourSide; ++r) {
      for (int c = 0; c < kContourSide; ++c) {
        shown.Report((r * 100 + 100) / kContourSide);
        float u = float(c * (1.0 / 39.0)), v = float(r * (1.0 / 39.0));
        if (net.pat_norm) {
          u = float(u * 0.7 + 0.15);
          v = float(v * 0.7 + 0.15);
        }
        in[a - 1] = u;
        in[b - 1] = v;
        ForwardEvalRows(net, rows.Rows());
        block[2 + kContourSide * r + c] = out[output - 1];
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

}  // namespace kova
