// Small networks trained one pattern per update by the real training run, on a host whose
// clock stands still (so the run goes for long stretches without a turn of the user interface
// and trains them in one pass per pattern): the same bits as the plain reference, and the same
// training figures as the run that takes a turn at every Yield.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/BackProp.h"
#include "engine/ForwardPass.h"
#include "engine/Metrics.h"
#include "engine/Reference.h"
#include "engine/RunState.h"
#include "engine/SmallNet.h"
#include "engine/Storage.h"
#include "engine/TrainingRun.h"
#include "model/Paths.h"
#include "support/TestNet.h"

namespace kova {
namespace {

class StillHost : public TrainingHost {
 public:
  explicit StillHost(bool everyYield) : everyYield_(everyYield) {}
  uint32_t NowMs() override { return 1000; }
  void ShowMessage(const std::string&, const std::string&) override {}
  bool DispatchEveryYield() const override { return everyYield_; }

 private:
  bool everyYield_;
};

struct SmallSpec {
  std::vector<int32_t> Units;
  int32_t Hidden, Output;  // transfer codes
  float FastProp;
  bool Masked;
};

void MakeSmallNet(NetRecord& net, const SmallSpec& s, int32_t nPats, uint32_t seed) {
  test::SizeNet(net, s.Units, nPats, 0);
  net.Layers[1].TransFunc = s.Hidden;
  net.Layers[2].TransFunc = s.Output;
  for (int i = 0; i < 3; ++i) net.Layers[i].LayerType = i;
  net.RunMode = kTrainingMode;
  net.RecTargets = 1;
  // Every fourth record left out of the training order, the rest shuffled.
  net.TrainIdx.clear();
  for (int32_t r = 0; r < nPats; ++r)
    if (r % 4 != 3) net.TrainIdx.push_back(r);
  std::mt19937 gen(seed);
  std::shuffle(net.TrainIdx.begin(), net.TrainIdx.end(), gen);
  net.trainPats = int32_t(net.TrainIdx.size());
  net.WeightRate = 1;
  net.Eta = 0.3f;
  net.Alpha = 0.8f;
  net.FastProp = s.FastProp;
  net.FullConnect = s.Masked ? 0 : 1;
  net.Tolerance = 0.2f;
  net.MaxIterations = 40;
  net.LRC = net.MaxIterations + 1;
  net.ScreenRate = 7;
  net.SaveRate = 0;
  std::uniform_real_distribution<float> band(0.15f, 0.85f), weight(-1.5f, 1.5f);
  for (int32_t r = 0; r < nPats; ++r) {
    for (int32_t k = 0; k < net.nInputs(); ++k) net.Layers[0].Out[r][k] = band(gen);
    for (int32_t j = 0; j < net.nOutputs(); ++j) net.Targets[r][j] = band(gen);
  }
  for (int i = 1; i < 3; ++i) {
    LayerRec& L = net.Layers[i];
    const int32_t n = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k <= n; ++k) {
        const bool removed = s.Masked && k < n && gen() % 4 == 0;
        L.Mask[j][k] = removed ? 0.0f : 1.0f;
        L.W[j][k] = removed ? 0.0f : weight(gen);
      }
  }
}

struct Figures {
  int32_t Iteration;
  uint32_t Rms, Corr, Tol;
};

// Trains net to MaxIterations through RunTraining and returns its training figures.
Figures RunToEnd(NetRecord& net, RunState& run, bool everyYield) {
  StillHost host(everyYield);
  OpenTrainingSession(net, run, host);
  RunTraining(net, run, host);
  EXPECT_EQ(run.RunComplete, 1);
  // With the clock standing still the countdown between clock reads grows long, so the run
  // did have stretches without a turn.
  if (!everyYield) {
    EXPECT_GT(run.YieldStride, 64);
  }
  const Figures f{net.Iteration, std::bit_cast<uint32_t>(net.RmsTrain),
                  std::bit_cast<uint32_t>(net.CorrTrain), std::bit_cast<uint32_t>(net.TolTrain)};
  return f;
}

TEST(SmallRun, OnePatternStretchesMatchReferenceAndFigures) {
  ASSERT_TRUE(MakePrivateTempDir());
  std::vector<SmallSpec> specs;
  // Weights in registers: every pair of transfer functions on 2-2-1, and the edges of the
  // fixed sizes, with FastProp.
  for (int32_t h : {kSigmoid, kGaussian, kTanh, kSech})
    for (int32_t o : {kSigmoid, kGaussian, kTanh, kSech})
      specs.push_back({{2, 2, 1}, h, o, 0.0f, false});
  specs.push_back({{1, 1, 1}, kSigmoid, kSigmoid, 0.0f, false});
  specs.push_back({{4, 4, 2}, kSigmoid, kTanh, 0.5f, false});
  specs.push_back({{3, 2, 2}, kSech, kSigmoid, 1.5f, false});
  // Removed connections, and beyond the fixed sizes (the small path's loops).
  specs.push_back({{4, 4, 2}, kSigmoid, kTanh, 0.5f, true});
  specs.push_back({{3, 2, 2}, kSech, kSigmoid, 1.5f, true});
  // More outputs, hidden nodes or inputs.
  specs.push_back({{2, 2, 3}, kSigmoid, kSigmoid, 0.0f, false});
  specs.push_back({{4, 5, 1}, kTanh, kGaussian, 0.5f, true});
  specs.push_back({{8, 16, 4}, kSigmoid, kSigmoid, 0.0f, false});
  specs.push_back({{5, 7, 3}, kGaussian, kSech, 2.0f, true});
  for (const SmallSpec& s : specs) {
    SCOPED_TRACE(testing::Message() << s.Units[0] << "-" << s.Units[1] << "-" << s.Units[2]
                                    << " codes " << s.Hidden << " " << s.Output);
    NetRecord net, plain;
    MakeSmallNet(net, s, 13, 77u);
    MakeSmallNet(plain, s, 13, 77u);
    test::RefNet ref = test::CopyNet(net);
    test::RefTrain(ref, net.MaxIterations);
    RunState fastRun, slowRun;
    const Figures fast = RunToEnd(net, fastRun, false);
    const Figures slow = RunToEnd(plain, slowRun, true);
    EXPECT_EQ(test::FirstDifference(ref, net), "");
    EXPECT_EQ(test::FirstDifference(ref, plain), "");
    EXPECT_EQ(fast.Iteration, net.MaxIterations);
    EXPECT_EQ(fast.Iteration, slow.Iteration);
    EXPECT_EQ(fast.Rms, slow.Rms);
    EXPECT_EQ(fast.Corr, slow.Corr);
    EXPECT_EQ(fast.Tol, slow.Tol);
    CloseNetwork(net, fastRun);
    CloseNetwork(plain, slowRun);
  }
}

// The range trainer on its own leaves every value of the network (the last pattern's
// derivatives, error terms and gradients too) and the figure sums as the one-by-one steps do.
TEST(SmallRun, RangeLeavesWhatTheStepsLeave) {
  const SmallSpec specs[] = {{{2, 2, 1}, kSigmoid, kSigmoid, 0.0f, false},
                             {{4, 3, 2}, kTanh, kSech, 0.5f, false},
                             {{4, 3, 2}, kTanh, kSech, 0.5f, true},
                             {{2, 4, 1}, kGaussian, kSigmoid, 0.0f, true},
                             {{6, 9, 3}, kSigmoid, kTanh, 1.0f, false}};
  for (const SmallSpec& s : specs) {
    SCOPED_TRACE(testing::Message() << s.Units[0] << "-" << s.Units[1] << "-" << s.Units[2]);
    NetRecord net, steps;
    MakeSmallNet(net, s, 40, 5u);
    MakeSmallNet(steps, s, 40, 5u);
    test::RefNet ref = test::CopyNet(net);
    RunState run, stepRun;
    run.TolMonitor = stepRun.TolMonitor = 1;
    run.ScaledTolerance = stepRun.ScaledTolerance = 0.25f;
    const SmallRange range = SmallRangeFor(net);
    ASSERT_NE(range, nullptr);
    // Two ranges, the second starting where the first ended.
    range(net, run, 0, 11);
    range(net, run, 11, net.trainPats - 1);
    for (int32_t p = 0; p < net.trainPats - 1; ++p) {
      const int32_t r = steps.TrainIdx[size_t(p)];
      ClearGradients(steps);
      ForwardTrain(steps, r);
      BackPropagate(steps, r);
      AccumulateTrainingFigures(steps, stepRun, r, p);
      UpdateWeights(steps);
      test::RefClearGradients(ref);
      test::RefForward(ref, r, true);
      test::RefBackPropagate(ref, r);
      test::RefUpdateWeights(ref);
    }
    EXPECT_EQ(test::FirstDifference(ref, net), "");
    EXPECT_EQ(test::FirstDifference(ref, steps), "");
    const TrainSums& a = run.Sums;
    const TrainSums& b = stepRun.Sums;
    EXPECT_GT(b.Hits, 0);
    EXPECT_EQ(a.Hits, b.Hits);
    EXPECT_EQ(std::bit_cast<uint32_t>(a.SumSq), std::bit_cast<uint32_t>(b.SumSq));
    const double got[] = {a.Sxy, a.Sx, a.Sy, a.Sxx, a.Syy};
    const double want[] = {b.Sxy, b.Sx, b.Sy, b.Sxx, b.Syy};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(std::bit_cast<uint64_t>(got[i]), std::bit_cast<uint64_t>(want[i])) << i;
    EXPECT_FALSE(a.IterationClosed);
  }
}

}  // namespace
}  // namespace kova
