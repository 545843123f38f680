// Blocks of patterns through the block kernels, spread over the worker threads by nodes and
// patterns (net inputs), by patterns (an output layer of up to 32 nodes, error terms, back
// sums, signals) or by rows and bands of columns of Grad (gradient sums): every output element
// is computed by one thread, so the thread count never changes a result.
#include "engine/BlockTrainer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/BackProp.h"
#include "engine/ForwardPass.h"
#include "engine/Kernels.h"
#include "engine/Workers.h"

namespace kova {
namespace {

// Panel scratch of all threads together at most (a panel is 32 floats per source or node).
constexpr int64_t kPanelBytes = 8 << 20;
// Every layer's weights laid out as panels once a batch, at most (larger networks lay out each
// piece's panels as it goes).
constexpr int64_t kLaidBytes = 8 << 20;
// Networks whose widest layer has fewer nodes run one pattern at a time.
constexpr int64_t kNarrowest = 8;
// Multiply-adds of one pass over a block at most (about 10 ms on one core at the most).
constexpr int64_t kBlockWork = 32 << 20;
// Rows of Grad per piece are a multiple of this (the largest row tile of the kernels).
constexpr int64_t kRowGrain = 12;
// Columns of Grad per unit of its work: a multiple of every kernel set's column tile.
constexpr int64_t kColGrain = 192;

// Floats per row of a block matrix holding `floats` values: a whole and odd number of 64-byte
// lines. The kernels read the rows of a block in stripes of one column range down many
// patterns; with a stride of an even number of lines the rows of a stripe would fall into a few
// sets of the first-level cache and evict each other.
int32_t BlockStride(int32_t floats) {
  int32_t lines = (floats + 15) / 16;
  if (lines % 2 == 0) ++lines;
  return lines * 16;
}

bool KnownCode(int32_t code) { return code >= kSigmoid && code <= kSech; }

// Patterns ahead whose block rows Forward fetches into the cache.
constexpr int32_t kRowsAhead = 3;

// Sigmoid rows narrower than this are gathered, several patterns into one run of at most
// kGatherFloats values.
constexpr int32_t kGatherWidth = 64;
constexpr int32_t kGatherFloats = 512;

void CopyRow(float* to, const float* from, int32_t n) {
  std::memcpy(to, from, size_t(n) * sizeof(float));
}

}  // namespace

void BlockTrainer::BeginBatch(const RunState& run) {
  valid_ = false;
  // Panels laid out with the last batch's update still match the weights unless the run was
  // halted since (every command that changes weights halts it first).
  laidOut_ = laidAhead_ && run.Halts == laidHalts_;
  laidAhead_ = false;
  single_ = false;
  clearDue_ = true;
  pendingRecord_ = -1;
  first_ = count_ = taken_ = settled_ = 0;
  curN_ = -1;
}

bool BlockTrainer::Shape(const NetRecord& net) {
  int64_t widest = 1;
  bool same = layers_ == net.nLayers;
  for (int i = 0; i < net.nLayers; ++i) {
    if (i >= 1 && !KnownCode(net.Layers[i].TransFunc)) return false;
    if (net.Layers[i].nUnits > widest) widest = net.Layers[i].nUnits;
    same = same && units_[i] == net.Layers[i].nUnits;
  }
  // Layers this narrow fill a small share of a vector: one pattern at a time is faster.
  if (widest < kNarrowest) return false;
  const int64_t panelFloats = kernels::kPanelLanes * widest;
  const int64_t fit = kPanelBytes / (panelFloats * int64_t(sizeof(float)));
  const int64_t threads = workers::ThreadCount();
  const int32_t slots = int32_t(fit < 1 ? 1 : fit > threads ? threads : fit);
  if (same && slots == panelSlots_ && laidSet_ == &kernels::ActiveKernels())
    return maxBlock_ >= kMinBlock;
  layers_ = net.nLayers;
  inputRowsSpread_ = kernels::RowsSpread(net.Layers[0].Out.Stride());
  int64_t perPattern = 0;
  for (int i = 0; i < net.nLayers; ++i) {
    units_[i] = net.Layers[i].nUnits;
    if (i >= 1)
      perPattern += 3 * BlockStride(units_[i]) + BlockStride(kernels::SigPadding(units_[i - 1]));
  }
  // No block is longer than kBlockWork allows (Build): scratch beyond it would only be zeroed.
  int64_t weights = 0;
  for (int i = 1; i < net.nLayers; ++i) weights += int64_t(units_[i - 1] + 1) * units_[i];
  const int64_t byWork = kBlockWork / weights > kMinBlock ? kBlockWork / weights : kMinBlock;
  const int64_t block = std::min(kScratchBytes / (perPattern * int64_t(sizeof(float))), byWork);
  maxBlock_ = int32_t(block > kMaxBlock ? kMaxBlock : block);
  panelSlots_ = slots;
  bool ok = maxBlock_ >= kMinBlock && panels_.Allocate(panelSlots_, int32_t(panelFloats), true);
  for (int i = 1; ok && i < net.nLayers; ++i)
    ok = out_[i].Allocate(maxBlock_, BlockStride(units_[i])) &&
         deriv_[i].Allocate(maxBlock_, BlockStride(units_[i])) &&
         delta_[i].Allocate(maxBlock_, BlockStride(units_[i])) &&
         signal_[i].Allocate(maxBlock_, BlockStride(kernels::SigPadding(units_[i - 1])));
  // The weights stay fixed through a batch: their panels are laid out once for all its blocks
  // instead of by every piece of every block.
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  int64_t laid = 0;
  for (int i = 1; i < net.nLayers; ++i) {
    laidStart_[i] = laid;
    laid += kernels::PanelFloats(ks, units_[i], units_[i - 1]);
  }
  laidSet_ = &ks;
  laidOut_ = false;
  if (ok && laid * int64_t(sizeof(float)) <= kLaidBytes)
    ok = laid_.Allocate(1, int32_t(laid));
  else
    laid_.Release();
  if (!ok) {
    layers_ = 0;
    maxBlock_ = panelSlots_ = 0;
  }
  return ok;
}

void BlockTrainer::Build(NetRecord& net, const RunState& run, int32_t n, int32_t p, bool fromNet) {
  // Terms still to add go in first (the clear stays due otherwise: a batch of one pattern folds
  // it into its update).
  if (pendingRecord_ >= 0 || (valid_ && !single_ && settled_ < taken_)) Settle(net);
  valid_ = true;
  first_ = n;
  taken_ = settled_ = 0;
  const int32_t left = run.PatsPerUpdate - n;
  if (!checked_) {  // the shape and transfer functions change only in a halt (then Discard)
    blockable_ = Shape(net);
    small_ = SmallPathFor(net);
    checked_ = true;
  }
  single_ = left < kMinBlock || !blockable_;
  if (single_) {
    count_ = 1;
    records_[0] = net.TrainIdx[p];
    return;
  }
  // A block is computed without a turn of the user interface: its work is bounded so that the
  // window stays responsive on a large network (kBlockWork multiply-adds per pass).
  int64_t weights = 0;
  for (int i = 1; i < net.nLayers; ++i) weights += int64_t(units_[i - 1] + 1) * units_[i];
  const int64_t byWork = kBlockWork / weights > kMinBlock ? kBlockWork / weights : kMinBlock;
  count_ = int32_t(left < maxBlock_ ? left : maxBlock_);
  if (count_ > byWork) count_ = int32_t(byWork);
  // Laid out once, the panels serve every piece of every block of the batch (each piece laying
  // out its own would lay out each strip once for every group of patterns).
  if (!laidOut_ && !laid_.Empty() && laidSet_ == &kernels::ActiveKernels())
    LayOutPanels(net, false);
  for (int32_t q = 0; q < count_; ++q) {
    int32_t pos = p + q;
    while (pos >= net.trainPats) pos -= net.trainPats;
    records_[q] = net.TrainIdx[pos];
  }
  if (fromNet) {
    for (int i = 1; i < net.nLayers; ++i) {
      CopyRow(OutRow(i, 0), net.Layers[i].Out[records_[0]], units_[i]);
      CopyRow(DerivRow(i, 0), net.Layers[i].Deriv.Data(), units_[i]);
    }
  }
  // The first layer's signals are FastProp * 0 + x: x itself, but for the sign of a zero, which
  // no gradient sum can tell (a sum that starts from +0 never becomes -0). The gradient sums
  // then read the input rows, which no thread writes, instead of a copy of them.
  const LayerRec& in = net.Layers[0];
  inputSignals_ =
      inputRowsSpread_ && std::isfinite(net.FastProp) &&
      std::all_of(in.Delta.Data(), in.Delta.Data() + in.nUnits, [](float d) { return d == 0.0f; });
  // An output layer of one panel's nodes is cut by patterns only: its net inputs then go into
  // the job of the error terms, each piece taking its own patterns (one wait fewer a block).
  const int32_t q0 = fromNet ? 1 : 0;
  const bool withOutput = units_[net.nLayers - 1] <= kernels::kPanelLanes;
  ForwardLayers(net, q0, withOutput ? net.nLayers - 1 : net.nLayers);
  BackwardLayers(net, q0, withOutput);
}

// Every layer's weights as panels (strips of PanelNodes nodes), the strips of all layers cut
// into pieces over the threads; with update, each strip's rows take the batch's weight update
// first (each weight's update stands alone, so the split changes no bit).
void BlockTrainer::LayOutPanels(NetRecord& net, bool update) {
  const kernels::KernelSet& ks = *laidSet_;
  int32_t firstStrip[kMaxLayers + 1] = {};
  for (int i = 1; i < net.nLayers; ++i)
    firstStrip[i + 1] = firstStrip[i] + (units_[i] + ks.PanelNodes - 1) / ks.PanelNodes;
  const int32_t strips = firstStrip[net.nLayers];
  auto piece = [&](int32_t k, int32_t pieces) {
    int64_t b, e;
    workers::PieceRange(strips, 1, k, pieces, &b, &e);
    for (int i = 1; i < net.nLayers; ++i) {
      const int32_t s0 = std::max(int32_t(b), firstStrip[i]) - firstStrip[i];
      const int32_t s1 = std::min(int32_t(e), firstStrip[i + 1]) - firstStrip[i];
      LayerRec& L = net.Layers[i];
      if (s0 >= s1) continue;
      if (update) {
        const int32_t j0 = s0 * ks.PanelNodes;
        const int32_t j1 = std::min(s1 * ks.PanelNodes, units_[i]);
        const int64_t o = int64_t(j0) * L.W.Stride();
        const float* mask = net.FullConnect != 1 ? L.Mask.Data() + o : nullptr;
        ks.Update(L.W.Data() + o, L.dW.Data() + o, L.Grad.Data() + o, mask, L.W.Stride(), j1 - j0,
                  units_[i - 1], L.BiasGrad.Data() + j0, net.Alpha, net.Eta);
      }
      ks.FillPanels(L.W.Data(), L.W.Stride(), units_[i], units_[i - 1], s0, s1, Laid(i));
    }
  };
  int64_t floats = 0;
  for (int i = 1; i < net.nLayers; ++i)
    floats += kernels::PanelFloats(ks, units_[i], units_[i - 1]);
  // Each float laid out weighs as four multiply-adds (it is memory traffic).
  workers::RunPieces(workers::PiecesFor(4 * floats, strips), piece);
  laidOut_ = true;
}

// The sigmoid of nodes j0 .. j0 + width - 1 of patterns c0 .. c1 - 1, the rows gathered into
// one run: the vector kernel is fast on long runs and slow on a short row (each lane's value
// is the same either way).
void BlockTrainer::GatheredSigmoid(const kernels::KernelSet& ks, int i, int64_t j0, int32_t width,
                                   int32_t c0, int32_t c1) {
  alignas(64) float y[kGatherFloats], d[kGatherFloats];
  const size_t bytes = size_t(width) * sizeof(float);
  for (int32_t c = c0; c < c1;) {
    const int32_t first = c;
    int32_t m = 0;
    for (; c < c1 && m + width <= kGatherFloats; ++c, m += width)
      std::memcpy(y + m, OutRow(i, c) + j0, bytes);
    ks.SigmoidDeriv(y, d, m);
    for (int32_t r = first, o = 0; r < c; ++r, o += width) {
      std::memcpy(OutRow(i, r) + j0, y + o, bytes);
      std::memcpy(DerivRow(i, r) + j0, d + o, bytes);
    }
  }
}

// Layers 1 .. layers - 1 for patterns q0 .. count_ - 1.
void BlockTrainer::ForwardLayers(NetRecord& net, int32_t q0, int layers) {
  const int32_t P = count_ - q0;
  if (P <= 0) return;
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  const float* x[kMaxBlock];
  for (int i = 1; i < layers; ++i) {
    const LayerRec& L = net.Layers[i];
    const int32_t n = units_[i - 1], nodes = units_[i];
    for (int32_t q = q0; q < count_; ++q)
      x[q] = i == 1 ? net.Layers[0].Out[records_[q]] : OutRow(i - 1, q);
    // Pieces cut the nodes into strips of whole panels and the patterns into groups: each
    // piece transposes its own panels, so a strip is best shared by few pieces.
    const int32_t strips = (nodes + kernels::kPanelLanes - 1) / kernels::kPanelLanes;
    const int32_t pieces =
        workers::PiecesFor(int64_t(P) * n * nodes, int64_t(strips) * ((P + 3) / 4));
    const int32_t cols = pieces < strips ? pieces : strips;
    const int32_t rows = pieces / cols;
    const bool laid = laidOut_ && laidSet_ == &ks;
    auto piece = [&](int32_t k, int32_t) {
      int64_t j0, j1, b, e;
      workers::PieceRange(nodes, kernels::kPanelLanes, k % cols, cols, &j0, &j1);
      workers::PieceRange(P, 1, k / cols, rows, &b, &e);
      if (b >= e || j0 >= j1) return;
      const int32_t q = q0 + int32_t(b), width = int32_t(j1 - j0);
      if (laid)
        ks.NetInputsPanels(Laid(i) + j0 / ks.PanelNodes * (n + 1) * ks.PanelNodes, width, n, x + q,
                           int32_t(e - b), OutRow(i, q) + j0, out_[i].Stride());
      else
        ks.NetInputsBlock(L.W[int32_t(j0)], L.W.Stride(), width, n, x + q, int32_t(e - b),
                          OutRow(i, q) + j0, out_[i].Stride(), panels_[workers::Slot()]);
      if (L.TransFunc == kSigmoid && width < kGatherWidth)
        GatheredSigmoid(ks, i, j0, width, q, int32_t(q0 + e));
      else
        for (int32_t c = q; c < q0 + e; ++c)
          ActivateNodes(L.TransFunc, OutRow(i, c) + j0, DerivRow(i, c) + j0, width);
    };
    workers::RunPieces(cols * rows, piece, panelSlots_);
  }
}

// The output layer's net inputs, outputs and derivatives for patterns c0 .. c1 - 1, all its
// nodes (at most one panel) in one call.
void BlockTrainer::OutputNetInputs(const NetRecord& net, const kernels::KernelSet& ks, int32_t c0,
                                   int32_t c1) {
  if (c0 >= c1) return;
  const int i = net.nLayers - 1;
  const LayerRec& L = net.Layers[i];
  const int32_t n = units_[i - 1], nodes = units_[i];
  const float* x[kMaxBlock];
  for (int32_t q = c0; q < c1; ++q)
    x[q - c0] = i == 1 ? net.Layers[0].Out[records_[q]] : OutRow(i - 1, q);
  if (laidOut_ && laidSet_ == &ks)
    ks.NetInputsPanels(Laid(i), nodes, n, x, c1 - c0, OutRow(i, c0), out_[i].Stride());
  else
    ks.NetInputsBlock(L.W[0], L.W.Stride(), nodes, n, x, c1 - c0, OutRow(i, c0), out_[i].Stride(),
                      panels_[workers::Slot()]);
  if (L.TransFunc == kSigmoid && nodes < kGatherWidth)
    GatheredSigmoid(ks, i, 0, nodes, c0, c1);
  else
    for (int32_t c = c0; c < c1; ++c)
      ActivateNodes(L.TransFunc, OutRow(i, c), DerivRow(i, c), nodes);
}

void BlockTrainer::BackwardLayers(NetRecord& net, int32_t q0, bool withOutput) {
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  const int out = net.nLayers - 1;
  const float fp = net.FastProp;
  // Everything here is per pattern: a piece takes a group of patterns through the output
  // layer's net inputs (withOutput), the output error terms, the hidden ones layer by layer
  // down, and the signals of every layer's sources (FastProp * Delta + Out of the layer below;
  // the input layer's own Delta array, zero, as the single-pattern engine reads it).
  auto piece = [&](int32_t k, int32_t pieces) {
    int64_t b, e;
    workers::PieceRange(count_, 4, k, pieces, &b, &e);
    if (b >= e) return;
    const int32_t q = int32_t(b), P = int32_t(e - b);
    if (withOutput) OutputNetInputs(net, ks, q > q0 ? q : q0, int32_t(e));
    for (int32_t c = q; c < e; ++c) {
      const float* __restrict t = net.Targets[records_[c]];
      const float* __restrict y = OutRow(out, c);
      const float* __restrict d = DerivRow(out, c);
      float* __restrict o = DeltaRow(out, c);
      for (int32_t j = 0; j < units_[out]; ++j) o[j] = (t[j] - y[j]) * d[j];
    }
    for (int i = out - 1; i >= 1; --i) {
      const LayerRec& A = net.Layers[i + 1];
      const int32_t n = units_[i], nodes = units_[i + 1];
      ks.BackSumsBlock(A.W.Data(), A.W.Stride(), nodes, n, DeltaRow(i + 1, q),
                       delta_[i + 1].Stride(), P, DeltaRow(i, q), delta_[i].Stride(),
                       panels_[workers::Slot()]);
      for (int32_t c = q; c < e; ++c) {
        float* __restrict s = DeltaRow(i, c);
        const float* __restrict d = DerivRow(i, c);
        for (int32_t j = 0; j < n; ++j) s[j] = d[j] * s[j];
      }
    }
    for (int i = inputSignals_ ? 2 : 1; i < net.nLayers; ++i) {
      const int32_t n = units_[i - 1];
      for (int32_t c = q; c < e; ++c) {
        const float* __restrict below = i == 1 ? net.Layers[0].Delta.Data() : DeltaRow(i - 1, c);
        const float* __restrict from = i == 1 ? net.Layers[0].Out[records_[c]] : OutRow(i - 1, c);
        float* __restrict s = SignalRow(i, c);
        for (int32_t k = 0; k < n; ++k) s[k] = fp * below[k] + from[k];
      }
    }
  };
  // The back sums' multiply-adds, and each signal as four (it is memory traffic).
  int64_t work = 0;
  for (int i = 1; i < net.nLayers; ++i)
    work += int64_t(count_) * (4 * units_[i - 1] + (i < out ? units_[i] * units_[i + 1] : 0));
  if (withOutput) work += int64_t(count_ - q0) * units_[out - 1] * units_[out];
  const int32_t pieces = workers::PiecesFor(work, (count_ + 3) / 4);
  workers::RunPieces(pieces, piece, panelSlots_);
}

void BlockTrainer::Forward(NetRecord& net, const RunState& run, int32_t n, int32_t p) {
  curN_ = n;
  curP_ = p;
  if (!valid_ || n < first_ || n >= first_ + count_) Build(net, run, n, p, false);
  const int32_t q = n - first_;
  if (single_) return small_ ? small_->Forward(net, records_[q]) : ForwardTrain(net, records_[q]);
  // The rows of a pattern a few ahead come in while this one is copied: worker threads wrote
  // them, so they are in other cores' caches.
  if (q + kRowsAhead < count_)
    for (int i = 1; i < net.nLayers; ++i) {
      const int64_t bytes = int64_t(units_[i]) * int64_t(sizeof(float));
      for (int64_t b = 0; b < bytes; b += 64) {
        __builtin_prefetch(reinterpret_cast<const char*>(OutRow(i, q + kRowsAhead)) + b);
        __builtin_prefetch(reinterpret_cast<const char*>(DerivRow(i, q + kRowsAhead)) + b);
        __builtin_prefetch(reinterpret_cast<const char*>(DeltaRow(i, q + kRowsAhead)) + b);
      }
    }
  for (int i = 1; i < net.nLayers; ++i) {
    CopyRow(net.Layers[i].Out[records_[q]], OutRow(i, q), units_[i]);
    CopyRow(net.Layers[i].Deriv.Data(), DerivRow(i, q), units_[i]);
  }
}

void BlockTrainer::Backward(NetRecord& net, const RunState& run, int32_t n) {
  if (!valid_) Build(net, run, n, curP_, true);
  const int32_t q = n - first_;
  if (single_) {
    if (small_)
      small_->ErrorTerms(net, records_[q]);
    else
      ErrorTerms(net, records_[q]);
    pendingRecord_ = records_[q];
    return;
  }
  for (int i = 1; i < net.nLayers; ++i)
    CopyRow(net.Layers[i].Delta.Data(), DeltaRow(i, q), units_[i]);
  taken_ = q + 1;
}

void BlockTrainer::Settle(NetRecord& net) {
  const bool blocked = valid_ && !single_ && settled_ < taken_;
  // The block's pieces clear their own part of Grad and BiasGrad when the clear is still due.
  if (clearDue_ && (!blocked || pendingRecord_ >= 0)) {
    ClearGradients(net);
    clearDue_ = false;
  }
  if (pendingRecord_ >= 0) {
    if (small_)
      small_->Accumulate(net, pendingRecord_);
    else
      AccumulateGradients(net, pendingRecord_);
    pendingRecord_ = -1;
  }
  if (!blocked) return;
  const bool clear = clearDue_;
  clearDue_ = false;
  const kernels::KernelSet& ks = kernels::ActiveKernels();
  const int32_t q0 = settled_, P = taken_ - settled_;
  // Units of work: kRowGrain rows by kColGrain columns of one layer's Grad, the layers one
  // after another, all in one job, each layer's units band by band of columns and down the
  // rows in a band. Each element of Grad and BiasGrad belongs to one unit.
  int64_t firstUnit[kMaxLayers + 1] = {};
  int32_t colUnits[kMaxLayers] = {};
  int64_t work = 0;
  for (int i = 1; i < net.nLayers; ++i) {
    const int32_t n = units_[i - 1], nodes = units_[i];
    colUnits[i] = int32_t((n + kColGrain - 1) / kColGrain);
    firstUnit[i + 1] = firstUnit[i] + (nodes + kRowGrain - 1) / kRowGrain * colUnits[i];
    work += int64_t(P) * n * nodes;
  }
  const int64_t units = firstUnit[net.nLayers];
  // Units [u, u + count) of one layer and one column band (they run down the band), as one
  // call: every group of rows then reads the same stripe of signals, held in the cache.
  auto run = [&](int64_t u, int64_t count) {
    int i = 1;
    while (u >= firstUnit[i + 1]) ++i;
    LayerRec& L = net.Layers[i];
    const int32_t n = units_[i - 1], nodes = units_[i];
    const int64_t rowUnits = (firstUnit[i + 1] - firstUnit[i]) / colUnits[i];
    const int64_t c = (u - firstUnit[i]) / rowUnits, r = (u - firstUnit[i]) % rowUnits;
    const int32_t j0 = int32_t(r * kRowGrain), k0 = int32_t(c * kColGrain);
    const int64_t rowEnd = (r + count) * kRowGrain;
    const int32_t j1 = int32_t(rowEnd < nodes ? rowEnd : nodes);
    const int32_t k1 = int32_t(k0 + kColGrain < n ? k0 + kColGrain : n);
    float* bias = L.BiasGrad.Data();
    if (clear) {
      for (int32_t j = j0; j < j1; ++j)
        std::memset(L.Grad[j] + k0, 0, size_t(k1 - k0) * sizeof(float));
      if (c == 0)
        for (int32_t j = j0; j < j1; ++j) bias[j] = 0.0f;
    }
    const float* sig[kMaxBlock];
    for (int32_t q = q0; q < taken_; ++q)
      sig[q - q0] = i == 1 && inputSignals_ ? net.Layers[0].Out[records_[q]] : SignalRow(i, q);
    ks.AccumulateBlock(L.Grad.Data() + k0, L.Grad.Stride(), j0, j1, k1 - k0, sig, k0,
                       DeltaRow(i, q0), delta_[i].Stride(), P);
    // Pattern by pattern along the rows: each bias still takes its terms in pattern order.
    if (c == 0)
      for (int32_t q = q0; q < taken_; ++q) {
        const float* __restrict d = DeltaRow(i, q);
        float* __restrict b = bias;
        for (int32_t j = j0; j < j1; ++j) b[j] += d[j];
      }
  };
  // Pieces take runs of whole units of about equal work (a band of a layer's last columns may
  // be narrow), so that no thread is left with the most of the job.
  unitStart_.resize(size_t(units) + 1);
  unitStart_[0] = 0;
  for (int i = 1, u = 0; i < net.nLayers; ++i) {
    const int32_t n = units_[i - 1], nodes = units_[i];
    for (int32_t k0 = 0; k0 < n; k0 += int32_t(kColGrain))
      for (int32_t j0 = 0; j0 < nodes; j0 += int32_t(kRowGrain), ++u) {
        const int64_t rows = nodes - j0 < kRowGrain ? nodes - j0 : kRowGrain;
        const int64_t cols = n - k0 < kColGrain ? n - k0 : kColGrain;
        unitStart_[size_t(u) + 1] = unitStart_[size_t(u)] + rows * cols;
      }
  }
  const int64_t* start = unitStart_.data();
  auto piece = [&](int32_t k, int32_t pieces) {
    // Units whose work starts in [total * k / pieces, total * (k + 1) / pieces).
    const int64_t total = start[units];
    const int64_t lo = total * k / pieces, hi = total * (k + 1) / pieces;
    int64_t b = std::lower_bound(start, start + units, lo) - start;
    int64_t e = k + 1 == pieces ? units : std::lower_bound(start, start + units, hi) - start;
    while (b < e) {
      // The rest of the piece's units in b's band.
      int i = 1;
      while (b >= firstUnit[i + 1]) ++i;
      const int64_t rowUnits = (firstUnit[i + 1] - firstUnit[i]) / colUnits[i];
      const int64_t bandEnd = b + rowUnits - (b - firstUnit[i]) % rowUnits;
      const int64_t end = bandEnd < e ? bandEnd : e;
      run(b, end - b);
      b = end;
    }
  };
  // One piece per thread: a piece runs down long stretches of a band, reading each stripe of
  // signals into its core's cache once for many groups of rows; with four pieces per thread
  // each thread read about three times as much and 4 threads ran 8-18 % slower.
  int32_t pieces = workers::PiecesFor(work, units);
  if (pieces > workers::ThreadCount()) pieces = workers::ThreadCount();
  workers::RunPieces(pieces, piece);
  settled_ = taken_;
}

void BlockTrainer::FinishBatch(NetRecord& net, const RunState& run) {
  if (clearDue_ && pendingRecord_ >= 0) {
    if (small_)
      small_->Update(net, pendingRecord_);
    else
      UpdateOnePattern(net, pendingRecord_);
    clearDue_ = false;
    pendingRecord_ = -1;
    return;
  }
  Settle(net);
  // The update and the next batch's panels in one job: each piece updates a strip's rows and
  // lays the strip out while the rows are in its cache.
  if (blockable_ && checked_ && !laid_.Empty() && laidSet_ == &kernels::ActiveKernels()) {
    LayOutPanels(net, true);
    laidAhead_ = true;
    laidHalts_ = run.Halts;
    laidOut_ = false;
  } else {
    UpdateWeights(net);
  }
}

void BlockTrainer::BeforeTurn(NetRecord& net, const RunState& run) {
  Settle(net);
  noted_ = Noted{net.FastProp, run.PatsPerUpdate, net.trainPats, run.Halts, net.TrainIdx.data()};
}

void BlockTrainer::AfterTurn(const NetRecord& net, const RunState& run) {
  const Noted now{net.FastProp, run.PatsPerUpdate, net.trainPats, run.Halts, net.TrainIdx.data()};
  if (std::bit_cast<uint32_t>(now.FastProp) != std::bit_cast<uint32_t>(noted_.FastProp) ||
      !(now.PatsPerUpdate == noted_.PatsPerUpdate && now.trainPats == noted_.trainPats &&
        now.Halts == noted_.Halts && now.Order == noted_.Order))
    Discard();
}

void BlockTrainer::Discard() {
  valid_ = false;
  laidOut_ = laidAhead_ = false;
  checked_ = false;
}

}  // namespace kova
