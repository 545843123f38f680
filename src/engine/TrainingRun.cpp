// The cooperative training run. One turn of the run trains one batch:
//   clear gradients; for each of PatsPerUpdate patterns (read afresh before every pattern):
//     forward pass, Yield, back-propagation and training figures, Yield;
//   (BlockTrainer computes the patterns' products a block at a time and publishes each
//   pattern's results at its turn; a batch of one pattern clears, sums and updates in one pass)
//   update the weights, Yield; and when the batch closed an iteration: count it, close the
//   training figures, learn-rate control, screen update, AutoSave.
// The position in the training order runs on across batches, so a batch may wrap from the end
// of one pass into the next. Yield hands the thread to the user interface; it is cheap unless
// an event may be waiting, and it loops while the run is halted. Batches of one pattern on a
// small network that pass without a turn of the user interface train as one stretch
// (TrainSmallStretch): the same results and the same count of yields.
#include "engine/TrainingRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/BackProp.h"
#include "engine/BlockTrainer.h"
#include "engine/ForwardPass.h"
#include "engine/HistoryStore.h"
#include "engine/LoadSequence.h"
#include "engine/Metrics.h"
#include "engine/RunLoop.h"
#include "engine/SmallNet.h"
#include "engine/Storage.h"
#include "engine/Weights.h"
#include "model/AutoSave.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/Paths.h"

namespace kova {

namespace {

constexpr int32_t kEarlyIterations = 4;  // iterations whose batches end with idle processing

double Seconds(uint32_t ms) { return ms * 0.001; }

bool CreateStore(std::string& name, const char* mode, MessageSink& messages, const char* failure) {
  name = MakeUniqueTempFile("Kova");
  std::FILE* f = name.empty() ? nullptr : std::fopen(name.c_str(), mode);
  if (f && std::fclose(f) == 0) return true;
  if (!name.empty()) std::remove(name.c_str());
  name.clear();
  messages.ShowMessage(failure, "Kova Error");
  return false;
}

void DeleteStore(std::string& name) {
  if (!name.empty()) std::remove(name.c_str());
  name.clear();
}

int32_t CountWeights(const NetRecord& net) {
  int64_t count = 0;
  for (int i = 1; i < net.nLayers; ++i)
    count += int64_t(net.Layers[i - 1].nUnits + 1) * net.Layers[i].nUnits;
  return int32_t(count);
}

bool ControlLearnRate(NetRecord& net, RunState& run, TrainingHost& host, float m) {
  if (net.LRC > net.Iteration || !(m > 0)) return true;
  if (net.Iteration == net.LRC) {
    run.LrcOn = 1;
    if (!Yield(net, run, host, true)) return false;
  }
  const float rho = (run.PrevMse - run.CurMse) / run.CurMse;
  net.Eta = float(net.Eta * LearnRateFactor(rho));
  if (net.Eta > net.EtaMax) net.Eta = net.EtaMax;
  if (net.Eta < net.EtaMin) net.Eta = net.EtaMin;
  return true;
}

bool IsScreenUpdate(const NetRecord& net) {
  const int32_t rate = net.ScreenRate < 1 ? 1 : net.ScreenRate;
  return net.Iteration % rate == 0 || net.Iteration == 1 || net.Iteration >= net.MaxIterations;
}

// FractionDone, TimeLeft with its text, and SpeedK (connection updates over the seconds not
// spent in the user interface; formed in double, as the product overflows 32 bits).
void SetTimingFigures(const NetRecord& net, RunState& run, TrainingHost& host) {
  run.FractionDone =
      net.MaxIterations == 0 ? 1.0f : float(net.Iteration) / float(net.MaxIterations);
  const double elapsed = Seconds(host.NowMs() - run.RunStart);
  run.TimeLeft = (1 - run.FractionDone) * (elapsed - run.PausedTime) / run.FractionDone;
  if (!(run.TimeLeft > 0)) run.TimeLeft = 0;
  const long t = long(run.TimeLeft);
  run.TimeLeftText = CFormat("%ld:%ld:%ld", t / 3600, t % 3600 / 60, t % 60);
  const double busy = elapsed - run.PumpTime;
  run.SpeedK =
      busy > 0 ? double(run.WeightCount) * net.Iteration * run.RoundedPats / (busy * 1000) : 0;
}

// Weights that are no longer finite (a learn rate far out of range) make every later figure
// meaningless: the run halts with a message, and stays halted until the user resumes it.
void HaltOnNonFiniteWeights(const NetRecord& net, RunState& run, TrainingHost& host) {
  run.WeightsNonFinite = WeightsFinite(net) ? 0 : 1;
  if (!run.WeightsNonFinite) return;
  run.TrainingHalted = 1;
  host.SetStatusText("Network Training Halted");
  host.ShowMessage(kNonFiniteWeightsMessage, "Kova Error");
}

// A history record that does not fit on the disk ends the store's growth for this run; the
// records before it stay readable (a partly written last record is never read).
void AppendHistoryRecord(const NetRecord& net, RunState& run, MessageSink& messages) {
  if (run.HistoryFull || !run.History) return;
  errno = 0;
  if (AppendHistory(run.History, {net.Iteration, net.RmsTrain, net.RmsTest, net.Eta, net.CorrTrain,
                                  net.CorrTest, net.TolTrain, net.TolTest}) ||
      !IsLackOfSpace(errno))
    return;
  run.HistoryFull = true;
  messages.ShowMessage(
      CFormat("Disk full - the error history stops at iteration %d; training goes on",
              net.Iteration),
      "Kova Error");
}

bool ScreenUpdate(NetRecord& net, RunState& run, TrainingHost& host) {
  SetTimingFigures(net, run, host);
  if (net.testPats > 0 && !ComputeTestFigures(net, run, host)) return false;
  host.RefreshResults();
  HaltOnNonFiniteWeights(net, run, host);
  if (!Yield(net, run, host, false)) return false;
  AppendHistoryRecord(net, run, host);
  return true;
}

bool StoreOpensForAppend(const std::string& name) {
  if (name.empty()) return false;
  std::FILE* f = std::fopen(name.c_str(), "a");
  return f && std::fclose(f) == 0;
}

bool AutoSave(NetRecord& net, RunState& run, TrainingHost& host) {
  host.SetWaitCursor(true);
  host.SetStatusText("AutoSave Network");
  errno = 0;
  const bool saved = AppendSnapshot(run.AutoSaveName, net);
  const int err = errno;
  host.SetWaitCursor(false);
  if (saved) {
    run.SnapshotTaken = 1;
    run.Snapshots.push_back({net.Iteration, net.RmsTrain, net.RmsTest});
  }
  // A snapshot that does not fit on the disk stops AutoSave for the rest of the run; the
  // snapshots before it stay in the store.
  if (!saved && IsLackOfSpace(err)) {
    run.AutoSaveFull = true;
    host.ShowMessage(
        CFormat("Disk full - AutoSave stopped at iteration %d; training goes on", net.Iteration),
        "AutoSave Error");
  }
  host.SetStatusText("Network Training");
  return Yield(net, run, host, true);
}

// The work after a batch that closed an iteration. complete is set when the run is to end at
// the next turn.
bool CloseIteration(NetRecord& net, RunState& run, TrainingHost& host, bool& complete) {
  ++net.Iteration;
  complete = net.Iteration >= net.MaxIterations;
  const float m = CloseTrainingFigures(net, run);
  run.PrevMse = run.CurMse;
  run.CurMse = m;
  if (!ControlLearnRate(net, run, host, m)) return false;
  if (IsScreenUpdate(net) && !ScreenUpdate(net, run, host)) return false;
  if (net.SaveRate != 0 && net.Iteration % net.SaveRate == 0 && !run.AutoSaveFull &&
      StoreOpensForAppend(run.AutoSaveName))
    return AutoSave(net, run, host);
  return true;
}

// The Yield between two steps of a batch. Before the user interface gets its turn, Grad takes
// every pattern so far; after it, work computed ahead is dropped if the turn may have changed
// what it was computed from.
bool PatternYield(NetRecord& net, RunState& run, TrainingHost& host, BlockTrainer& blocks) {
  if (!run.TrainingHalted && !host.DispatchEveryYield() && !DispatchDue(run, host)) return true;
  blocks.BeforeTurn(net, run);
  if (!FullYield(run, host, false)) return false;
  blocks.AfterTurn(net, run);
  return true;
}

// One batch from position p of the training order; p is left at the next position.
bool TrainBatch(NetRecord& net, RunState& run, TrainingHost& host, int32_t& p,
                BlockTrainer& blocks) {
  blocks.BeginBatch(run);
  for (int32_t n = 0; n < run.PatsPerUpdate; ++n) {
    if (p >= net.trainPats) p = 0;
    const int32_t r = net.TrainIdx[p];
    blocks.Forward(net, run, n, p);
    if (!PatternYield(net, run, host, blocks)) return false;
    blocks.Backward(net, run, n);
    AccumulateTrainingFigures(net, run, r, p);
    if (!PatternYield(net, run, host, blocks)) return false;
    ++p;
  }
  blocks.FinishBatch(net, run);
  return true;
}

// Batches of one pattern on a small network (SmallNet.h), as many as pass without a turn of
// the user interface: each pattern's two pattern yields and the batch's closing Yield would
// only count down to the next clock read (DispatchDue) while at least four counts are left, so
// the stretch takes three counts per pattern and trains the pattern in one pass. It stops
// before the pattern that closes an iteration, which TrainBatch takes with the run's full
// turns around it. Results, figures and the yield counts are those of TrainBatch.
void TrainSmallStretch(NetRecord& net, RunState& run, TrainingHost& host, int32_t& p) {
  if (run.PatsPerUpdate != 1 || run.TrainingHalted || host.DispatchEveryYield()) return;
  if (run.YieldCountdown < 4) return;
  const SmallRange range = SmallRangeFor(net);
  if (!range) return;
  if (p >= net.trainPats) p = 0;
  // Patterns while the countdown stays at 4 or more before each: (countdown - 1) / 3 of them.
  const int32_t end = std::min(p + (run.YieldCountdown - 1) / 3, net.trainPats - 1);
  if (end <= p) return;
  range(net, run, p, end);
  run.YieldCountdown -= 3 * (end - p);
  p = end;
}

// Opens the history store afresh and starts the clocks and sums. False (and the run ended)
// when there is nothing to train.
bool StartRun(NetRecord& net, RunState& run, TrainingHost& host) {
  if (net.trainPats < 1 || net.TrainIdx.size() < size_t(net.trainPats)) {
    run.RunActive = 0;
    return false;
  }
  if (run.PatsPerUpdate < 1 || run.PatsPerUpdate > net.trainPats) SettlePatsPerUpdate(net, run);
  const uint32_t now = host.NowMs();
  if (run.Continuing) {
    // The completed run goes on: its history grows, and the time it stood complete is a pause.
    const double stood = Seconds(now - run.CompletedAt);
    run.PausedTime += stood;
    run.PumpTime += stood;
    if (!run.History && !run.HistoryName.empty())
      run.History = std::fopen(run.HistoryName.c_str(), "ab");
  } else {
    if (run.History) std::fclose(run.History);
    run.History = run.HistoryName.empty() ? nullptr : std::fopen(run.HistoryName.c_str(), "wb");
    run.RunStart = now;
    run.NextPattern = 0;
  }
  run.Continuing = false;
  run.LastDispatch = run.LastClockRead = now;
  run.Sums = TrainSums{};
  const int32_t ppu = run.PatsPerUpdate;
  run.RoundedPats = (net.trainPats + ppu - 1) / ppu * ppu;
  return true;
}

}  // namespace

void OpenTrainingSession(NetRecord& net, RunState& run, MessageSink& messages) {
  ResetRunFigures(net, run);
  run.PumpTime = run.PausedTime = 0;
  run.FractionDone = 0;
  run.TimeLeft = run.SpeedK = 0;
  run.TimeLeftText.clear();
  run.CurMse = run.PrevMse = 0;
  run.RunActive = 1;
  run.RunComplete = 0;
  run.Continuing = false;
  run.NextPattern = 0;
  run.TrainingHalted = 0;
  run.LrcOn = 0;
  run.NetSaved = 0;
  run.SnapshotTaken = 0;
  run.WeightsNonFinite = 0;
  run.HistoryFull = run.AutoSaveFull = false;
  run.Snapshots.clear();
  SetToleranceFigures(net, run);
  run.WeightCount = CountWeights(net);
  SettlePatsPerUpdate(net, run);
  if (run.History) std::fclose(run.History);
  run.History = nullptr;
  CreateStore(run.HistoryName, "wb", messages, "Cannot Create Temporary File Storage");
  CreateStore(run.AutoSaveName, "w", messages, "Cannot Create AutoSave File Storage");
  net.StorageReady = 1;
}

void CloseNetwork(NetRecord& net, RunState& run) {
  if (net.StorageReady != 1) return;
  if (net.RunMode == kTrainingMode) {
    if (run.History) std::fclose(run.History);
    run.History = nullptr;
    run.RunActive = 0;
    run.RunComplete = 0;
    DeleteStore(run.HistoryName);
    DeleteStore(run.AutoSaveName);
  } else if (net.RunMode != kRecallMode) {
    return;
  }
  net.RunMode = kNoMode;
  ReleaseStorage(net);
  net.StorageReady = 0;
  net.Iteration = 0;
}

bool IsLackOfSpace(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

bool FreeRunStores(RunState& run) {
  if (run.HistoryName.empty() && run.AutoSaveName.empty()) return false;
  if (run.History) std::fclose(run.History);
  run.History = nullptr;
  run.HistoryFull = run.AutoSaveFull = true;
  run.SnapshotTaken = 0;
  run.Snapshots.clear();
  DeleteStore(run.HistoryName);
  DeleteStore(run.AutoSaveName);
  return true;
}

int SaveTrainedNetwork(const std::string& path, NetRecord& net, RunState& run) {
  errno = 0;
  if (WriteNetwork(path, net)) return 1;
  // The run's own stores must never cost the user the run: they go, and the save is tried again.
  if (!IsLackOfSpace(errno) || !FreeRunStores(run)) return 0;
  return WriteNetwork(path, net);
}

void RunTraining(NetRecord& net, RunState& run, TrainingHost& host) {
  if (!StartRun(net, run, host)) return;
  int32_t p = run.NextPattern < net.trainPats ? run.NextPattern : 0;
  bool complete = false;
  BlockTrainer blocks;
  for (;;) {
    if (complete) {
      run.RunActive = 0;
      run.RunComplete = 1;
      run.CompletedAt = host.NowMs();
      run.NextPattern = p;
      host.SetStatusText("Training Run Complete!");
      return;
    }
    run.NetSaved = 0;
    const bool early = net.Iteration < kEarlyIterations;
    if (!early) TrainSmallStretch(net, run, host, p);
    if (!TrainBatch(net, run, host, p, blocks)) return;
    if (!Yield(net, run, host, early)) return;
    if (run.Sums.IterationClosed && !CloseIteration(net, run, host, complete)) return;
  }
}

bool CanContinueRun(const NetRecord& net, const RunState& run) {
  return run.RunComplete != 0 && net.Iteration < net.MaxIterations;
}

bool ContinueRun(const NetRecord& net, RunState& run) {
  if (!CanContinueRun(net, run)) return false;
  run.RunComplete = 0;
  run.Continuing = true;
  run.RunActive = 1;
  run.TrainingHalted = 0;
  return true;
}

// A worsening error cuts the rate (sharply beyond 0.05 %), a stalled one raises it in steps
// that shrink as the improvement grows, a brisk improvement trims it. NaN falls to the last row.
double LearnRateFactor(float rho) {
  const double r = rho;
  if (r < -0.0005) return 0.8;
  if (r < 0) return 0.995;
  if (r < 0.00001) return 1.02;
  if (r < 0.00002) return 1.008;
  if (r < 0.00005) return 1.002;
  if (r < 0.001) return 1.001;
  if (r <= 0.0022) return 1.0;
  return 0.98;
}

}  // namespace kova
