// The patterns of a batch in blocks. Within a batch the weights stay fixed, so the forward
// passes of a block of patterns are one matrix product per layer, and so are the hidden error
// terms and the gradient sums; the block kernels compute them with every sum in the order of
// the pattern-by-pattern engine, so the results are bit-identical to ForwardTrain and
// BackPropagate called pattern after pattern.
//
// The run still takes the patterns one at a time: Forward(n) publishes pattern n's outputs and
// derivatives exactly as ForwardTrain leaves them, Backward(n) its error terms as BackPropagate
// leaves them, and Settle adds the gradient terms of every pattern taken so far to Grad and
// BiasGrad, which the run does before every turn of the user interface. After a turn in which
// anything a later pattern depends on may have changed (the run was halted, or FastProp, the
// batch size or the training order changed), Discard drops what was computed ahead, and the
// next call recomputes from the pattern where the run stands, from the state the turn left.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Kernels.h"
#include "engine/RunState.h"
#include "engine/SmallNet.h"
#include "model/FloatMatrix.h"
#include "model/NetRecord.h"

namespace kova {

class BlockTrainer {
 public:
  // Start of a batch: Grad and BiasGrad are to be cleared (done at the first Settle, or
  // folded into the update of a batch of one pattern). A block never reaches past the batch.
  void BeginBatch(const RunState& run);
  // End of a batch: Settle and the weight update (UpdateWeights, or on a network that runs in
  // blocks the same update with the next batch's panels laid out in one job), or for a batch of
  // one pattern without a turn of the user interface in it, both in one pass (UpdateOnePattern).
  void FinishBatch(NetRecord& net, const RunState& run);
  // Pattern n of the batch (0-based), at position p of the training order.
  void Forward(NetRecord& net, const RunState& run, int32_t n, int32_t p);
  // Error terms of the pattern of the last Forward.
  void Backward(NetRecord& net, const RunState& run, int32_t n);
  // Grad and BiasGrad are cleared if still due, and take the terms of every pattern passed to
  // Backward.
  void Settle(NetRecord& net);

  // Before a turn of the user interface: Settle, and note what the block depends on.
  void BeforeTurn(NetRecord& net, const RunState& run);
  // After it: Discard when the run was halted in it or a noted value changed.
  void AfterTurn(const NetRecord& net, const RunState& run);
  void Discard();

  // Patterns per block at most, and the fewest worth a block (below, patterns run one by one).
  static constexpr int32_t kMaxBlock = 256;
  static constexpr int32_t kMinBlock = 4;
  // Scratch of the block rows at most, in bytes (the panels of the threads come on top).
  static constexpr int64_t kScratchBytes = 12 << 20;

 private:
  struct Noted {
    float FastProp = 0;
    int32_t PatsPerUpdate = 0, trainPats = 0, Halts = 0;
    const int32_t* Order = nullptr;
  };

  bool Shape(const NetRecord& net);
  void Build(NetRecord& net, const RunState& run, int32_t n, int32_t p, bool fromNet);
  void ForwardLayers(NetRecord& net, int32_t q0, int layers);
  void OutputNetInputs(const NetRecord& net, const kernels::KernelSet& ks, int32_t c0, int32_t c1);
  void GatheredSigmoid(const kernels::KernelSet& ks, int i, int64_t j0, int32_t width, int32_t c0,
                       int32_t c1);
  void BackwardLayers(NetRecord& net, int32_t q0, bool withOutput);
  void LayOutPanels(NetRecord& net, bool update);
  float* Laid(int i) { return laid_.Data() + laidStart_[i]; }
  // Block pattern q's row of layer i: its nodes' outputs, derivatives and error terms (as Out,
  // Deriv and Delta of the network hold them for one pattern), and the signals of its sources.
  float* OutRow(int i, int32_t q) { return Rows(out_[i], q); }
  float* DerivRow(int i, int32_t q) { return Rows(deriv_[i], q); }
  float* DeltaRow(int i, int32_t q) { return Rows(delta_[i], q); }
  float* SignalRow(int i, int32_t q) { return Rows(signal_[i], q); }
  static float* Rows(FloatMatrix& m, int32_t q) { return m[q]; }

  // The block: records of batch patterns first_ .. first_ + count_ - 1; patterns before
  // taken_ had Backward, those before settled_ are in Grad.
  bool valid_ = false;
  bool single_ = false;         // the patterns of this stretch run one by one (too few for a block)
  bool clearDue_ = false;       // Grad and BiasGrad still hold the last batch's sums
  int32_t pendingRecord_ = -1;  // one by one: the record whose gradient terms Settle adds
  const SmallNetPath* small_ = nullptr;  // one by one: the fused steps of a small network
  bool checked_ = false;                 // blockable_ and small_ hold for this batch
  bool blockable_ = false;               // the network can run in blocks (Shape)
  bool inputSignals_ = false;            // the first layer's signals are the input rows
  bool inputRowsSpread_ = false;         // the input rows are spaced for that (RowsSpread)
  int32_t first_ = 0, count_ = 0, taken_ = 0, settled_ = 0;
  int32_t curN_ = -1, curP_ = 0;  // the pattern of the last Forward
  int32_t records_[kMaxBlock] = {};
  Noted noted_;

  // Scratch, per layer i >= 1: outputs, derivatives, error terms (block rows of the layer's
  // nodes) and signals of its sources (rows of SigPadding(nPrev)).
  int32_t layers_ = 0, maxBlock_ = 0;
  int32_t units_[kMaxLayers] = {};
  FloatMatrix out_[kMaxLayers], deriv_[kMaxLayers], delta_[kMaxLayers], signal_[kMaxLayers];
  FloatMatrix panels_;  // one row of panel scratch per thread
  // Every layer's weights laid out as panels for the batch (empty when too large), layer i at
  // laidStart_[i]; laidOut_ while they match the weights, laid out by laidSet_'s kernels.
  FloatMatrix laid_;
  int64_t laidStart_[kMaxLayers] = {};
  bool laidOut_ = false;
  // The last FinishBatch laid the panels out with its update, while the run's Halts count was
  // laidHalts_.
  bool laidAhead_ = false;
  int32_t laidHalts_ = 0;
  const kernels::KernelSet* laidSet_ = nullptr;
  int32_t panelSlots_ = 0;
  std::vector<int64_t> unitStart_;  // Settle: the work before each unit of Grad, and the total
};

}  // namespace kova
