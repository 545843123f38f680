// The hidden node analyzer, the input interrogator and the contour sampling, on scratch rows.
#include "graph/Analyses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "engine/ForwardPass.h"
#include "engine/Transfer.h"
#include "engine/Workers.h"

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
// mean (pass 2), to sums; both indexed [layer][node]. step(p) is asked before record p; false
// stops the pass (and is returned).
bool SumHiddenActivations(const NetRecord& net, ScratchRows& rows,
                          std::vector<std::vector<float>>& sums,
                          const std::vector<std::vector<float>>* mean,
                          const std::function<bool(int32_t)>& step) {
  for (int32_t p = 0; p < net.nPats; ++p) {
    if (!step(p)) return false;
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
  return true;
}

// Divides each value by the float total of values (1.0 when it is 0 or less), in place.
void ShareOfTotal(float* values, int32_t count, int32_t stride) {
  float total = 0;
  for (int32_t i = 0; i < count; ++i) total += values[i * stride];
  if (total <= 0) total = 1.0f;
  for (int32_t i = 0; i < count; ++i) values[i * stride] = values[i * stride] / total;
}

// The AVX2 clone is chosen by an ifunc resolver that runs while the program is being loaded,
// before ThreadSanitizer's run time is ready (a TSan build crashed there before main): that
// build has the portable code only.
#if defined(__SANITIZE_THREAD__)
#define KOVA_NO_TARGET_CLONES 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KOVA_NO_TARGET_CLONES 1
#endif
#endif
#ifdef KOVA_NO_TARGET_CLONES
#define KOVA_TARGET_CLONES
#else
#define KOVA_TARGET_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// Terms from..to - 1 of every first-layer sum: s[j] = start[j] - w[from][j] * first, then
// s[j] -= w[k][j] * x[k] for k = from + 1 .. to - 1, where w[k] is the row of input k (nodes
// floats). Vectorised across the nodes, in blocks that stay in registers; each node's sum
// still takes its terms one at a time, in input order.
KOVA_TARGET_CLONES void SubtractTerms(const float* __restrict w, int32_t nodes,
                                      const float* __restrict start, float first,
                                      const float* __restrict x, int32_t from, int32_t to,
                                      float* __restrict s) {
  constexpr int32_t kBlock = 32;
  for (int32_t j0 = 0; j0 < nodes; j0 += kBlock) {
    const int32_t width = nodes - j0 < kBlock ? nodes - j0 : kBlock;
    float acc[kBlock];
    const float* row = w + size_t(from) * nodes + j0;
    for (int32_t j = 0; j < width; ++j) acc[j] = start[j0 + j] - row[j] * first;
    for (int32_t k = from + 1; k < to; ++k) {
      row = w + size_t(k) * nodes + j0;
      const float xk = x[k];
      for (int32_t j = 0; j < width; ++j) acc[j] -= row[j] * xk;
    }
    for (int32_t j = 0; j < width; ++j) s[j0 + j] = acc[j];
  }
}

// The interrogator's passes of one record: the base pass and passes with one input pushed. The
// first layer's sums of the base pass are kept after every term (Prefix row k: node j's running
// sum after inputs 0 .. k - 1), so a pass with input i pushed restarts each sum at input i
// instead of at the bias. The arithmetic is the forward pass's own (s = -bias, s -= w * x in
// input order, net input -s, then the transfer function), so every output is that of
// ForwardEvalRows bit for bit, with half the first layer's terms on average.
class PushedPasses {
 public:
  // False when memory runs out, or when the first layer's transfer code is unknown (the plain
  // pass then runs, which leaves such a layer's row as it was).
  bool Prepare(const NetRecord& net) {
    const LayerRec& L = net.Layers[1];
    if (net.nLayers < 2 || L.TransFunc < kSigmoid || L.TransFunc > kSech) return false;
    code_ = L.TransFunc;
    inputs_ = net.nInputs();
    nodes_ = L.nUnits;
    weights_.assign(size_t(inputs_) * nodes_, 0.0f);
    prefix_.assign(size_t(inputs_ + 1) * nodes_, 0.0f);
    sums_.assign(size_t(nodes_), 0.0f);
    for (int32_t j = 0; j < nodes_; ++j) {
      for (int32_t k = 0; k < inputs_; ++k) weights_[size_t(k) * nodes_ + j] = L.W[j][k];
      prefix_[j] = -L.W[j][inputs_];
    }
    return true;
  }

  // The pass of the inputs in rows.Row(0), keeping the first layer's running sums.
  void Base(const NetRecord& net, ScratchRows& rows) {
    const float* x = rows.Row(0);
    for (int32_t k = 0; k < inputs_; ++k)
      SubtractTerms(weights_.data(), nodes_, Prefix(k), x[k], x, k, k + 1, Prefix(k + 1));
    Finish(net, rows, Prefix(inputs_));
  }

  // The pass of base's inputs with input i set to value, into rows (row 0 is not used).
  void Pushed(const NetRecord& net, const float* x, int32_t i, float value, ScratchRows& rows) {
    SubtractTerms(weights_.data(), nodes_, Prefix(i), value, x, i, inputs_, sums_.data());
    Finish(net, rows, sums_.data());
  }

 private:
  float* Prefix(int32_t k) { return prefix_.data() + size_t(k) * nodes_; }

  void Finish(const NetRecord& net, ScratchRows& rows, const float* s) {
    float* y = rows.Row(1);
    for (int32_t j = 0; j < nodes_; ++j) Activate(code_, -s[j], &y[j], nullptr);
    ForwardEvalRows(net, rows.Rows(), 2);
  }

  int32_t code_ = kSigmoid, inputs_ = 0, nodes_ = 0;
  std::vector<float> weights_;  // the first layer's weights by input: entry k * nodes + j
  std::vector<float> prefix_;   // inputs + 1 rows of nodes running sums
  std::vector<float> sums_;
};

// The moves of a round of records are kept until they are summed: at most this many floats
// (16 MB), and at most 256 records a round.
constexpr size_t kRoundFloats = size_t(4) << 20;

// One thread's rows for the interrogator's passes of a record.
class RecordPasses {
 public:
  // False when memory runs out.
  bool Prepare(const NetRecord& net) {
    if (!base_.Allocate(net) || !varied_.Allocate(net)) return false;
    prefixed_ = passes_.Prepare(net);
    return true;
  }

  // Record p's output moves: moves[i * nOutputs + k] = |varied output k - base output k| with
  // input i pushed to the bottom of its range, then the same nInputs * nOutputs floats with it
  // pushed to the top.
  void Moves(const NetRecord& net, int32_t p, float* moves) {
    const int32_t nIn = net.nInputs(), nOut = net.nOutputs();
    CopyInputs(net, p, base_.Row(0));
    if (prefixed_)
      passes_.Base(net, base_);
    else
      ForwardEvalRows(net, base_.Rows());
    const float low = net.pat_norm ? 0.15f : 0.0f, high = net.pat_norm ? 0.85f : 1.0f;
    Push(net, low, moves);
    Push(net, high, moves + size_t(nIn) * nOut);
  }

 private:
  // The outputs' moves when each input in turn is set to value.
  void Push(const NetRecord& net, float value, float* diffs) {
    const int32_t nIn = net.nInputs(), nOut = net.nOutputs();
    const float* x = base_.Row(0);
    const float* baseOut = base_.Row(net.nLayers - 1);
    const float* out = varied_.Row(net.nLayers - 1);
    for (int32_t i = 0; i < nIn; ++i) {
      if (prefixed_) {
        passes_.Pushed(net, x, i, value, varied_);
      } else {
        float* in = varied_.Row(0);
        std::memcpy(in, x, sizeof(float) * size_t(nIn));
        in[i] = value;
        ForwardEvalRows(net, varied_.Rows());
      }
      for (int32_t k = 0; k < nOut; ++k)
        diffs[size_t(i) * nOut + k] = std::fabs(out[k] - baseOut[k]);
    }
  }

  ScratchRows base_, varied_;
  PushedPasses passes_;
  bool prefixed_ = false;
};

}  // namespace

std::string InterrogatorProgressText(int percent) {
  return "Inputs/Patterns Processed " + std::to_string(percent) + "%";
}

std::string ContourProgressText(int percent) {
  return "Contours Processed " + std::to_string(percent) + "%";
}

std::string HiddenNodeProgressText(int percent) {
  return "Hidden Nodes Processed " + std::to_string(percent) + "%";
}

int HiddenNodeStrengths(const NetRecord& net, std::vector<std::vector<float>>& strengths,
                        const ProgressFn& progress, const CancelFn& cancelled) {
  try {
    ScratchRows rows;
    if (!rows.Allocate(net)) return 0;
    const int hidden = net.nLayers - 2;
    std::vector<std::vector<float>> mean(hidden), acc(hidden);
    for (int l = 1; l <= hidden; ++l) {
      mean[l - 1].assign(net.Layers[l].nUnits, 0.0f);
      acc[l - 1].assign(net.Layers[l].nUnits, 0.0f);
    }
    Progress shown(progress);
    const int64_t steps = 2 * int64_t(std::max(1, net.nPats));
    const auto step = [&](int pass, int32_t p) {
      if (cancelled && cancelled()) return false;
      if (p > 0) shown.Report(int(((pass - 1) * int64_t(net.nPats) + p) * 100 / steps));
      return true;
    };
    if (!SumHiddenActivations(net, rows, mean, nullptr, [&](int32_t p) { return step(1, p); }))
      return kAnalysisCancelled;
    for (std::vector<float>& layer : mean)
      for (float& m : layer) m = m / float(net.nPats);
    if (!SumHiddenActivations(net, rows, acc, &mean, [&](int32_t p) { return step(2, p); }))
      return kAnalysisCancelled;
    shown.Report(100);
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
                      const ProgressFn& progress, const CancelFn& cancelled) {
  const int32_t nIn = net.nInputs(), nOut = net.nOutputs();
  const size_t cells = size_t(nIn) * size_t(nOut);
  try {
    // Records go out in rounds: the worker threads compute a round's moves record by record into
    // moves, then this thread adds them to the sums in record order.
    const int32_t perRound =
        int32_t(std::clamp<size_t>(kRoundFloats / std::max<size_t>(1, 2 * cells), 1, 256));
    const int32_t threads = std::max(1, std::min(workers::ThreadCount(), perRound));
    std::vector<RecordPasses> scratch(static_cast<size_t>(threads));
    for (RecordPasses& s : scratch)
      if (!s.Prepare(net)) return 0;
    std::vector<float> moves(size_t(perRound) * 2 * cells), sums(cells, 0.0f);
    Progress shown(progress);
    for (int32_t first = 0; first < net.nPats; first += perRound) {
      if (cancelled && cancelled()) return kAnalysisCancelled;
      const int32_t count = std::min(perRound, net.nPats - first);
      auto piece = [&](int32_t q, int32_t) {
        scratch[size_t(workers::Slot())].Moves(net, first + q,
                                               moves.data() + size_t(q) * 2 * cells);
      };
      workers::RunPieces(count, piece, threads);
      for (int32_t q = 0; q < count; ++q) {
        const int32_t p = first + q;
        shown.Report(int((int64_t(p) * 100 + 100) / net.nPats));
        const float* m = moves.data() + size_t(q) * 2 * cells;
        for (size_t e = 0; e < cells; ++e) sums[e] += m[e];          // the low pushes
        for (size_t e = 0; e < cells; ++e) sums[e] += m[cells + e];  // then the high ones
      }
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
                      std::vector<float>& block, const ProgressFn& progress,
                      const CancelFn& cancelled) {
  // Numbers out of range are brought into it, as the contour command's prompts do.
  a = std::clamp(a, 1, net.nInputs());
  b = std::clamp(b, 1, net.nInputs());
  output = std::clamp(output, 1, net.nOutputs());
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
      if (cancelled && cancelled()) return kAnalysisCancelled;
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
