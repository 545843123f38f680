// The training run against a scripted host: batching over the training order, screen updates,
// learn-rate control, AutoSave, halting and its clocks, the cheap Yield, session open/close.
#include "engine/TrainingRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/BackProp.h"
#include "engine/ForwardPass.h"
#include "engine/HistoryStore.h"
#include "engine/Metrics.h"
#include "engine/RunLoop.h"
#include "engine/Storage.h"
#include "engine/Weights.h"
#include "model/AutoSave.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "support/TestNet.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

// A host with a fake millisecond clock that advances `tick` ms at every read; every Yield
// dispatches, and onDispatch(n) runs at the n-th dispatch (counted from 1).
class ScriptHost : public TrainingHost {
 public:
  uint32_t now = 1000;
  uint32_t tick = 1;
  uint32_t waitStep = 1000000;
  bool everyYield = true;
  bool quit = false;
  int dispatches = 0, idles = 0, clockReads = 0;
  std::vector<std::string> statuses, messages;
  std::vector<bool> cursors;
  std::function<void(int)> onDispatch;
  std::function<void()> onRefresh;

  uint32_t NowMs() override {
    ++clockReads;
    const uint32_t t = now;
    now += tick;
    return t;
  }
  void Idle() override { ++idles; }
  void DispatchPending() override {
    ++dispatches;
    if (onDispatch) onDispatch(dispatches);
  }
  // Some event (a timer) wakes the loop at least every waitStep ms.
  void WaitForEvents(int maxMs) override { now += std::min(uint32_t(maxMs), waitStep); }
  bool QuitRequested() override { return quit; }
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }
  void RefreshResults() override {
    if (onRefresh) onRefresh();
  }
  void SetWaitCursor(bool wait) override { cursors.push_back(wait); }
  bool DispatchEveryYield() const override { return everyYield; }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    messages.push_back(caption + ": " + text);
  }
};

// A 2-3-1 sigmoid network on nPats records, the last testPats of them held out, with fixed
// varied inputs, targets and weights.
void BuildNet(NetRecord& net, int32_t nPats, int32_t testPats) {
  const int32_t units[] = {2, 3, 1};
  for (int i = 0; i < 3; ++i)
    net.Layers[i].LayerType = i == 0 ? kInputLayer : i == 2 ? kOutputLayer : kHiddenLayer;
  net.RunMode = kTrainingMode;
  net.RecTargets = 1;
  test::SizeNet(net, {2, 3, 1}, nPats, testPats);
  test::ConnectAll(net);
  for (int32_t r = 0; r < nPats; ++r) {
    net.Layers[0].Out[r][0] = 0.15f + 0.07f * float(r % 10);
    net.Layers[0].Out[r][1] = 0.85f - 0.05f * float((r * 3) % 11);
    net.Targets[r][0] = 0.15f + 0.7f * float((r * 7) % 10) / 9.0f;
  }
  for (int i = 1; i < 3; ++i)
    for (int32_t j = 0; j < units[i]; ++j)
      for (int32_t k = 0; k <= units[i - 1]; ++k)
        net.Layers[i].W[j][k] = 0.1f * float((j * 5 + k * 3 + i) % 7) - 0.3f;
  net.OutMin[0] = 0;
  net.OutMax[0] = 1;
  net.Eta = 0.2f;
  net.Alpha = 0.5f;
  net.LRC = 100000;
  net.SaveRate = 0;
}

bool SameWeights(const NetRecord& a, const NetRecord& b) {
  for (int i = 1; i < a.nLayers; ++i)
    for (int32_t j = 0; j < a.Layers[i].nUnits; ++j)
      if (std::memcmp(a.Layers[i].W[j], b.Layers[i].W[j],
                      sizeof(float) * size_t(a.Layers[i].W.Cols())) != 0)
        return false;
  return true;
}

// Trains `net` by hand along the given batches of training-order positions.
void Replay(NetRecord& net, const std::vector<std::vector<int32_t>>& batches) {
  for (const auto& batch : batches) {
    ClearGradients(net);
    for (int32_t p : batch) {
      ForwardTrain(net, net.TrainIdx[p]);
      BackPropagate(net, net.TrainIdx[p]);
    }
    UpdateWeights(net);
  }
}

// Positions of consecutive batches of the given sizes, wrapping at trainPats.
std::vector<std::vector<int32_t>> Batches(int32_t trainPats, const std::vector<int>& sizes) {
  std::vector<std::vector<int32_t>> out;
  int32_t p = 0;
  for (int size : sizes) {
    out.emplace_back();
    for (int n = 0; n < size; ++n, p = (p + 1) % trainPats) out.back().push_back(p);
  }
  return out;
}

class TrainingRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakePrivateTempDir());
    BuildNet(net, 10, 0);
  }
  void TearDown() override { CloseNetwork(net, run); }

  void Open() {
    OpenTrainingSession(net, run, host);
    ASSERT_TRUE(host.messages.empty());
  }
  std::vector<HistoryRecord> History() {
    std::FILE* f = std::fopen(run.HistoryName.c_str(), "rb");
    if (!f) return {};
    std::vector<HistoryRecord> records = ReadHistory(f);
    std::fclose(f);
    return records;
  }
  std::vector<int32_t> HistoryIterations() {
    std::vector<int32_t> its;
    for (const HistoryRecord& h : History()) its.push_back(h.Iteration);
    return its;
  }

  NetRecord net;
  RunState run;
  ScriptHost host;
};

struct BatchCase {
  int32_t weightRate, maxIterations;
  std::vector<int> sizes;
  int32_t rounded;
};

TEST_F(TrainingRunTest, BatchesRunOverTheEndOfTheTrainingOrder) {
  const BatchCase cases[] = {
      {4, 1, {4, 4, 4}, 12},        // first iteration closes at positions 8, 9, 0, 1
      {4, 2, {4, 4, 4, 4, 4}, 12},  // the second pass goes on from position 2
      {0, 2, {10, 10}, 10},         // one batch per iteration from position 0
      {3, 1, {3, 3, 3, 3}, 12},    {25, 1, {10}, 10},  // cut to trainPats
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.weightRate * 100 + c.maxIterations);
    NetRecord ref;
    BuildNet(ref, 10, 0);
    net.WeightRate = c.weightRate;
    net.MaxIterations = c.maxIterations;
    Open();
    RunTraining(net, run, host);
    Replay(ref, Batches(10, c.sizes));
    EXPECT_TRUE(SameWeights(net, ref));
    EXPECT_EQ(net.Iteration, c.maxIterations);
    EXPECT_EQ(run.RoundedPats, c.rounded);
    EXPECT_EQ(run.RunActive, 0);
    EXPECT_EQ(host.statuses.back(), "Training Run Complete!");
    CloseNetwork(net, run);
    BuildNet(net, 10, 0);
  }
}

TEST_F(TrainingRunTest, BatchSizeChangedDuringABatchAppliesToThatBatch) {
  NetRecord ref;
  BuildNet(ref, 10, 0);
  net.WeightRate = 4;
  net.MaxIterations = 1;
  Open();
  // Dispatch 4 is the Yield after the second pattern's bookkeeping.
  host.onDispatch = [&](int n) {
    if (n != 4) return;
    net.WeightRate = 2;
    SettlePatsPerUpdate(net, run);
  };
  RunTraining(net, run, host);
  Replay(ref, Batches(10, {2, 2, 2, 2, 2}));
  EXPECT_TRUE(SameWeights(net, ref));
  EXPECT_EQ(run.RoundedPats, 12);  // kept from the start of the run
}

TEST_F(TrainingRunTest, ToleranceChangeCountsFromTheNextBookkeeping) {
  // One batch of ten patterns: pattern k's Yields are dispatches 2k+1 (after its forward pass)
  // and 2k+2 (after its bookkeeping).
  const struct {
    int dispatch;
    float tolTrain;
  } cases[] = {{6, 70.0f}, {5, 80.0f}, {1, 100.0f}, {20, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dispatch);
    net.MaxIterations = 1;
    net.targ_norm = 0;
    net.Tolerance = 0;
    Open();
    host.dispatches = 0;
    host.onDispatch = [&](int n) {
      if (n != c.dispatch) return;
      net.Tolerance = 2.0f;  // every error is within 2 scaled units
      SetToleranceFigures(net, run);
    };
    RunTraining(net, run, host);
    EXPECT_FLOAT_EQ(net.TolTrain, c.tolTrain);
    CloseNetwork(net, run);
    BuildNet(net, 10, 0);
  }
}

TEST_F(TrainingRunTest, ScreenUpdatesAtFirstAndLastIteration) {
  net.MaxIterations = 3;
  net.ScreenRate = 5;
  Open();
  std::vector<int32_t> refreshed;
  host.onRefresh = [&] { refreshed.push_back(net.Iteration); };
  RunTraining(net, run, host);
  EXPECT_EQ(refreshed, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(HistoryIterations(), (std::vector<int32_t>{1, 3}));
  const HistoryRecord last = History().back();
  EXPECT_EQ(last.RmsTrain, net.RmsTrain);
  EXPECT_EQ(last.Eta, net.Eta);
  EXPECT_EQ(last.CorrTrain, net.CorrTrain);
  EXPECT_GT(last.RmsTrain, 0.0f);
  // No test set: the test figures are never computed.
  EXPECT_EQ(last.RmsTest, 0.0f);
  EXPECT_EQ(last.TolTest, 0.0f);
  EXPECT_FLOAT_EQ(run.FractionDone, 1.0f);
}

TEST_F(TrainingRunTest, ScreenUpdateEvaluatesTheTestSet) {
  CloseNetwork(net, run);
  BuildNet(net, 12, 2);
  net.MaxIterations = 2;
  net.ScreenRate = 1;
  net.Tolerance = 0.3f;
  Open();
  RunTraining(net, run, host);
  const std::vector<HistoryRecord> h = History();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_GT(h[1].RmsTest, 0.0f);
  EXPECT_EQ(h[1].RmsTest, net.RmsTest);
  EXPECT_EQ(h[1].TolTest, net.TolTest);
  EXPECT_EQ(h[1].CorrTest, net.CorrTest);
}

TEST_F(TrainingRunTest, MaxIterationsZeroCompletesAfterOneIteration) {
  net.MaxIterations = 0;
  Open();
  RunTraining(net, run, host);
  EXPECT_EQ(net.Iteration, 1);
  EXPECT_EQ(HistoryIterations(), (std::vector<int32_t>{1}));
  EXPECT_FLOAT_EQ(run.FractionDone, 1.0f);
  EXPECT_EQ(run.TimeLeft, 0.0);
  EXPECT_EQ(run.TimeLeftText, "0:0:0");
  EXPECT_EQ(host.statuses.back(), "Training Run Complete!");
}

TEST_F(TrainingRunTest, LearnRateControlStartsAtLrc) {
  net.MaxIterations = 101;
  net.LRC = 100;
  net.ScreenRate = 1;
  net.EtaMin = 0;
  net.EtaMax = 1;
  const float eta0 = net.Eta;
  Open();
  std::vector<int32_t> lrcOn;
  host.onRefresh = [&] { lrcOn.push_back(run.LrcOn); };
  RunTraining(net, run, host);
  const std::vector<HistoryRecord> h = History();
  ASSERT_EQ(h.size(), 101u);
  EXPECT_EQ(h[98].Eta, eta0);  // iteration 99
  EXPECT_NE(h[99].Eta, eta0);  // iteration 100's error is known
  EXPECT_EQ(lrcOn[98], 0);
  EXPECT_EQ(lrcOn[99], 1);
}

TEST_F(TrainingRunTest, LearnRateControlFromTheFirstIterationCutsAndClamps) {
  // PrevMse is 0 at the start, so rho is -1 and the factor 0.8.
  const struct {
    float eta, etaMin, etaMax, expected;
  } cases[] = {
      {0.1f, 0.0f, 1.0f, float(0.1f * 0.8)},
      {0.5f, 0.0f, 0.3f, 0.3f},    // lowered to EtaMax
      {0.1f, 0.09f, 1.0f, 0.09f},  // raised to EtaMin
  };
  for (const auto& c : cases) {
    net.MaxIterations = 1;
    net.LRC = 1;
    net.Eta = c.eta;
    net.EtaMin = c.etaMin;
    net.EtaMax = c.etaMax;
    Open();
    RunTraining(net, run, host);
    EXPECT_EQ(net.Eta, c.expected);
    EXPECT_EQ(run.LrcOn, 1);
    CloseNetwork(net, run);
    BuildNet(net, 10, 0);
  }
}

TEST(LearnRateFactor, Table) {
  // rho is a float compared with double thresholds: 1e-5f lies just below 1e-5, so it stays in
  // the band under that threshold.
  const struct {
    float rho;
    double factor;
  } cases[] = {
      {-1.0f, 0.8},     {-0.0006f, 0.8},  {-0.0005f, 0.8},  {-0.00049f, 0.995}, {-1e-7f, 0.995},
      {0.0f, 1.02},     {1e-5f, 1.02},    {1.1e-5f, 1.008}, {2e-5f, 1.008},     {2.1e-5f, 1.002},
      {5e-5f, 1.002},   {5.1e-5f, 1.001}, {0.0009f, 1.001}, {0.001f, 1.0},      {0.0022f, 1.0},
      {0.00221f, 0.98}, {0.5f, 0.98},
  };
  for (const auto& c : cases) EXPECT_EQ(LearnRateFactor(c.rho), c.factor) << c.rho;
}

// A learn rate and a momentum far out of range turn the weights into inf and NaN: the run halts
// at the first screen update that sees it, says so, and stays halted (here the user then closes
// it).
TEST_F(TrainingRunTest, NonFiniteWeightsHaltTheRunAtAScreenUpdate) {
  for (float eta : {0.2f, 1e30f}) {
    CloseNetwork(net, run);
    BuildNet(net, 10, 0);
    net.Eta = eta;
    net.Alpha = eta < 1 ? 0.5f : 3.0f;
    net.MaxIterations = 200;
    net.ScreenRate = 5;
    run = RunState();
    host = ScriptHost();
    Open();
    host.onDispatch = [&](int) { host.quit = run.TrainingHalted != 0; };
    RunTraining(net, run, host);
    if (eta < 1) {
      EXPECT_EQ(run.WeightsNonFinite, 0);
      EXPECT_TRUE(host.messages.empty());
      EXPECT_EQ(net.Iteration, 200);
      continue;
    }
    EXPECT_EQ(run.WeightsNonFinite, 1);
    EXPECT_EQ(run.TrainingHalted, 1);
    EXPECT_LT(net.Iteration, 200);
    EXPECT_FALSE(WeightsFinite(net));
    EXPECT_TRUE(net.Iteration == 1 || net.Iteration % 5 == 0) << net.Iteration;
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "Kova Error: Network weights are no longer finite numbers - "
                                 "Training Halted"}));
  }
}

// Stores that reach the end of the room they have stop growing with one message each; the run
// goes on to its end, and what was stored before stays readable.
TEST_F(TrainingRunTest, StoresThatRunOutOfSpaceStopGrowing) {
  net.MaxIterations = 200;
  net.ScreenRate = 1;
  net.SaveRate = 1;
  Open();
  {
    test::FileSizeLimit limit(3000);  // every write past 3000 bytes of a file fails (EFBIG)
    RunTraining(net, run, host);
  }
  EXPECT_EQ(net.Iteration, 200);
  EXPECT_TRUE(run.HistoryFull);
  EXPECT_TRUE(run.AutoSaveFull);
  std::vector<std::string> snapshots;
  std::string msg;
  ASSERT_TRUE(ListSnapshots(run.AutoSaveName, snapshots, msg));
  ASSERT_FALSE(snapshots.empty());
  const std::vector<int32_t> history = HistoryIterations();
  ASSERT_FALSE(history.empty());
  for (size_t i = 0; i < history.size(); ++i) EXPECT_EQ(history[i], int32_t(i + 1));
  for (size_t i = 0; i < snapshots.size(); ++i) EXPECT_EQ(snapshots[i], std::to_string(i + 1));
  const std::vector<std::string> expected = {
      "AutoSave Error: Disk full - AutoSave stopped at iteration " +
          std::to_string(snapshots.size() + 1) + "; training goes on",
      "Kova Error: Disk full - the error history stops at iteration " +
          std::to_string(history.size() + 1) + "; training goes on"};
  EXPECT_EQ(host.messages, expected);
  // The last snapshot kept is whole: it reads back as a network file.
  const std::string out = TempFilePath("last.net");
  ASSERT_TRUE(CopySnapshot(run.AutoSaveName, int32_t(snapshots.size()), out, msg)) << msg;
  NetRecord back;
  back.FileName = out;
  ASSERT_EQ(ReadHeader(back, msg), 1) << msg;
}

// A save that fails for lack of room deletes the run's stores and is tried once more.
TEST_F(TrainingRunTest, ASaveWithoutRoomDeletesTheStoresAndTriesAgain) {
  net.MaxIterations = 3;
  Open();
  RunTraining(net, run, host);
  const std::string history = run.HistoryName, store = run.AutoSaveName;
  test::ScratchDir dir;
  const std::string path = dir.File("trained.net");
  net.FileName = path;
  {
    test::FileSizeLimit limit(100);  // smaller than the network file: both tries fail
    EXPECT_EQ(SaveTrainedNetwork(path, net, run), 0);
  }
  EXPECT_FALSE(test::FileExists(path));
  EXPECT_FALSE(test::FileExists(history));
  EXPECT_FALSE(test::FileExists(store));
  EXPECT_EQ(run.History, nullptr);
  EXPECT_EQ(SaveTrainedNetwork(path, net, run), 1);
  EXPECT_TRUE(test::FileExists(path));
}

TEST_F(TrainingRunTest, AutoSaveSnapshotsAtItsRate) {
  CloseNetwork(net, run);
  BuildNet(net, 2, 0);
  net.MaxIterations = 1200;
  net.SaveRate = 500;
  net.ScreenRate = 1000;
  Open();
  RunTraining(net, run, host);
  std::vector<std::string> iterations;
  std::string msg;
  ASSERT_TRUE(ListSnapshots(run.AutoSaveName, iterations, msg)) << msg;
  EXPECT_EQ(iterations, (std::vector<std::string>{"500", "1000"}));
  EXPECT_EQ(run.SnapshotTaken, 1);
  EXPECT_EQ(host.cursors, (std::vector<bool>{true, false, true, false}));
  const std::vector<std::string> expected = {"AutoSave Network", "Network Training",
                                             "AutoSave Network", "Network Training",
                                             "Training Run Complete!"};
  EXPECT_EQ(host.statuses, expected);
}

// Halts at dispatch 5 (in the first iteration) for 60 s when halt is set; returns the speed
// and time left of iteration 2's screen update and the run's paused time and status texts.
struct HaltedRun {
  double speedK, timeLeft, pausedTime;
  std::vector<std::string> statuses;
};

HaltedRun RunWithOptionalHalt(bool halt) {
  NetRecord net;
  RunState run;
  ScriptHost host;
  BuildNet(net, 10, 0);
  net.MaxIterations = 3;
  net.ScreenRate = 1;
  host.waitStep = 10;
  OpenTrainingSession(net, run, host);
  HaltedRun result{};
  host.onRefresh = [&] {
    if (net.Iteration != 2) return;
    result.speedK = run.SpeedK;
    result.timeLeft = run.TimeLeft;
  };
  uint32_t haltedAt = 0;
  host.onDispatch = [&](int n) {
    if (halt && n == 5) {
      run.TrainingHalted = 1;
      haltedAt = host.now;
    } else if (run.TrainingHalted && host.now - haltedAt >= 60000) {
      run.TrainingHalted = 0;
    }
  };
  RunTraining(net, run, host);
  result.pausedTime = run.PausedTime;
  result.statuses = host.statuses;
  CloseNetwork(net, run);
  return result;
}

TEST(TrainingRunHalt, HaltingLeavesSpeedAndTimeLeftAlone) {
  ASSERT_TRUE(MakePrivateTempDir());
  const HaltedRun plain = RunWithOptionalHalt(false);
  const HaltedRun halted = RunWithOptionalHalt(true);
  EXPECT_GT(plain.speedK, 0.0);
  EXPECT_NEAR(halted.speedK, plain.speedK, plain.speedK * 1e-9);
  EXPECT_GT(plain.timeLeft, 0.0);
  EXPECT_NEAR(halted.pausedTime, 60.0, 0.02);
  EXPECT_EQ(plain.pausedTime, 0.0);
  EXPECT_NEAR(halted.timeLeft, plain.timeLeft, 0.01);
  // Alternating texts every 1.5 s, beginning with "NOTICE!": 40 switches in 60 s.
  std::vector<std::string> texts(halted.statuses.begin(), halted.statuses.end() - 1);
  ASSERT_GE(texts.size(), 38u);
  ASSERT_LE(texts.size(), 40u);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(texts[i], i % 2 == 0 ? "NOTICE!" : "Network Training Halted") << i;
  EXPECT_EQ(halted.statuses.back(), "Training Run Complete!");
}

TEST_F(TrainingRunTest, RunEndsWhenTheNetworkIsClosedOrTheApplicationEnds) {
  const struct {
    bool halted, quit;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.halted * 2 + c.quit);
    net.MaxIterations = 5;
    Open();
    host.quit = false;
    host.dispatches = 0;
    host.onDispatch = [&](int n) {
      if (n != 7) return;
      run.TrainingHalted = c.halted;
      if (c.quit)
        host.quit = true;
      else
        CloseNetwork(net, run);  // Exit: storage released under the run
    };
    RunTraining(net, run, host);
    EXPECT_EQ(host.dispatches, 7);
    EXPECT_EQ(net.Iteration, 0);
    EXPECT_TRUE(host.statuses.empty() || host.statuses.back() != "Training Run Complete!");
    CloseNetwork(net, run);
    BuildNet(net, 10, 0);
    host.statuses.clear();
  }
}

TEST_F(TrainingRunTest, CheapYieldDispatchesEveryFewMilliseconds) {
  Open();
  host.everyYield = false;
  host.tick = 0;
  const int calls = 200000;
  for (int i = 0; i < calls; ++i) {
    if (i % 1000 == 0) ++host.now;  // 1000 calls a millisecond
    ASSERT_TRUE(Yield(net, run, host, false));
  }
  // 200 ms at most one dispatch every 2 ms, and a clock read about every millisecond.
  EXPECT_GE(host.dispatches, 60);
  EXPECT_LE(host.dispatches, 101);
  EXPECT_LT(host.clockReads, calls / 50);
  EXPECT_EQ(host.idles, 0);

  const int before = host.dispatches;
  ASSERT_TRUE(Yield(net, run, host, true));  // with idle processing: always in full
  EXPECT_EQ(host.dispatches, before + 1);
  EXPECT_EQ(host.idles, 1);
}

TEST_F(TrainingRunTest, OpenAndCloseSession) {
  net.Iteration = 7;
  net.RmsTrain = net.RmsTest = net.TolTrain = net.TolTest = 0.5f;
  net.CorrTrain = 0.25f;
  net.WeightRate = 25;
  net.Tolerance = 0.1f;
  run.PumpTime = run.PausedTime = run.SpeedK = 3;
  run.TrainingHalted = run.LrcOn = run.SnapshotTaken = 1;
  Open();
  EXPECT_EQ(net.Iteration, 0);
  EXPECT_EQ(net.RmsTrain + net.RmsTest + net.TolTrain + net.TolTest, 0.0f);
  EXPECT_EQ(net.CorrTrain, 0.25f);  // kept until first computed
  EXPECT_EQ(run.PumpTime + run.PausedTime + run.SpeedK, 0.0);
  EXPECT_EQ(run.RunActive, 1);
  EXPECT_EQ(run.TrainingHalted + run.LrcOn + run.NetSaved + run.SnapshotTaken, 0);
  EXPECT_EQ(net.StorageReady, 1);
  EXPECT_EQ(run.WeightCount, 3 * 3 + 4 * 1);
  EXPECT_EQ(run.PatsPerUpdate, 10);
  EXPECT_EQ(net.WeightRate, 10);
  EXPECT_EQ(run.TolMonitor, 1);
  EXPECT_FLOAT_EQ(run.ScaledTolerance, 0.07f);
  const std::string history = run.HistoryName, autosave = run.AutoSaveName;
  ASSERT_NE(history, autosave);
  EXPECT_EQ(history.rfind(TempDir() + "/Kova", 0), 0u);
  EXPECT_EQ(test::ReadFile(history), "");
  EXPECT_EQ(test::ReadFile(autosave), "");

  CloseNetwork(net, run);
  EXPECT_FALSE(test::FileExists(history));
  EXPECT_FALSE(test::FileExists(autosave));
  EXPECT_EQ(run.History, nullptr);
  EXPECT_EQ(run.RunActive, 0);
  EXPECT_EQ(net.RunMode, kNoMode);
  EXPECT_EQ(net.StorageReady, 0);
  EXPECT_TRUE(net.Layers[1].W.Empty());
}

TEST(SettlePatsPerUpdate, FromWeightRate) {
  const struct {
    int32_t weightRate, patsPerUpdate, storedRate;
  } cases[] = {{0, 10, 0}, {-3, 10, 0}, {1, 1, 1}, {9, 9, 9}, {10, 10, 10}, {11, 10, 10}};
  for (const auto& c : cases) {
    NetRecord net;
    RunState run;
    net.trainPats = 10;
    net.WeightRate = c.weightRate;
    SettlePatsPerUpdate(net, run);
    EXPECT_EQ(run.PatsPerUpdate, c.patsPerUpdate) << c.weightRate;
    EXPECT_EQ(net.WeightRate, c.storedRate) << c.weightRate;
  }
}

}  // namespace
}  // namespace kova
