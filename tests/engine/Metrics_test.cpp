// Training figures from hand-computed outputs, the close of an iteration inside a batch, the
// tolerance settings, and the test figures over the held-out records.
#include "engine/Metrics.h"
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/TestNet.h"

namespace kova {
namespace {

// A 1-1-2 sigmoid network on nPats records; the outputs are set by hand or by ForwardEval.
void BuildNet(NetRecord& net, int32_t nPats, int32_t testPats) {
  test::SizeNet(net, {1, 1, 2}, nPats, testPats);
  net.OutMin[0] = 0;
  net.OutMax[0] = 1;
  net.targ_norm = 0;
}

void SetRecord(NetRecord& net, int32_t r, float o0, float o1, float t0, float t1) {
  // Puts the outputs where a forward pass would leave them, so the expected figures do not depend
  // on any weights.
  net.OutputLayer().Out[r][0] = o0;
  net.OutputLayer().Out[r][1] = o1;
  net.Targets[r][0] = t0;
  net.Targets[r][1] = t1;
}

class MetricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildNet(net, 3, 1);
    // Errors 0.25, 0 / -0.25, 0.25: every value is exact in binary.
    SetRecord(net, 0, 0.5f, 0.25f, 0.75f, 0.25f);
    SetRecord(net, 1, 0.75f, 0.5f, 0.5f, 0.75f);
    ResetRunFigures(net, run);
  }
  // Runs one whole iteration: there are two training records, so the second call completes it and
  // CloseTrainingFigures can return its mean squared error.
  float TrainOnce() {
    AccumulateTrainingFigures(net, run, 0, 0);
    AccumulateTrainingFigures(net, run, 1, 1);
    return CloseTrainingFigures(net, run);
  }
  NetRecord net;
  RunState run;
};

TEST_F(MetricsTest, TrainingFiguresOfAnIteration) {
  run.TolMonitor = 1;
  run.ScaledTolerance = 0.25f;  // an error of exactly 0.25 is not a hit
  const float m = TrainOnce();
  // Three squared errors of 0.0625 sum to 0.1875, and over 4 values that is 0.046875; the RMS is
  // its root. The correlation is 0.25 / sqrt(0.5 * 0.6875). Only the zero error is below the
  // tolerance, one in four, hence 25 %.
  EXPECT_FLOAT_EQ(m, 0.046875f);
  EXPECT_FLOAT_EQ(net.RmsTrain, 0.21650635f);
  EXPECT_FLOAT_EQ(net.CorrTrain, 0.42640143f);
  EXPECT_FLOAT_EQ(net.TolTrain, 25.0f);
  EXPECT_FALSE(run.Sums.IterationClosed);
}

// The percentage is hits / N * 100 worked in double and rounded once to float.
TEST(TrainingTolerance, PercentRoundedOnce) {
  NetRecord net;
  BuildNet(net, 3, 0);
  RunState run;
  run.TolMonitor = 1;
  run.ScaledTolerance = 0.1f;
  for (int32_t hits = 0; hits <= 6; ++hits) {
    SCOPED_TRACE(hits);
    for (int32_t k = 0; k < 6; ++k) {
      net.OutputLayer().Out[k / 2][k % 2] = 0.5f;
      net.Targets[k / 2][k % 2] = k < hits ? 0.5f : 0.75f;
    }
    ResetRunFigures(net, run);
    for (int32_t p = 0; p < 3; ++p) AccumulateTrainingFigures(net, run, p, p);
    CloseTrainingFigures(net, run);
    EXPECT_EQ(net.TolTrain, float(double(hits) / 6.0 * 100.0));
  }
}

TEST_F(MetricsTest, ToleranceHitsNeedTheMonitor) {
  // Every error is below 1, so the monitor flag alone decides between 0 and 100 %.
  run.ScaledTolerance = 1.0f;
  run.TolMonitor = 0;
  TrainOnce();
  EXPECT_EQ(net.TolTrain, 0.0f);
  run.TolMonitor = 1;
  TrainOnce();
  EXPECT_EQ(net.TolTrain, 100.0f);
}

TEST_F(MetricsTest, PatternsAfterTheCloseCountTowardsTheNextIteration) {
  AccumulateTrainingFigures(net, run, 0, 0);
  AccumulateTrainingFigures(net, run, 1, 1);
  EXPECT_TRUE(run.Sums.IterationClosed);
  SetRecord(net, 0, 0.0f, 0.0f, 1.0f, 1.0f);  // same batch, next pass
  // A third pattern after the close must not disturb the finished figures. Its two errors of 1
  // give SumSq = 2 and its targets give Sy = 2, both kept for the next iteration.
  AccumulateTrainingFigures(net, run, 0, 0);
  EXPECT_FLOAT_EQ(CloseTrainingFigures(net, run), 0.046875f);
  EXPECT_FLOAT_EQ(net.CorrTrain, 0.42640143f);
  EXPECT_EQ(run.Sums.SumSq, 2.0f);
  EXPECT_EQ(run.Sums.Sy, 2.0);
}

TEST_F(MetricsTest, CorrelationEdgeCases) {
  // Equal targets: B = 0, correlation 0.
  SetRecord(net, 0, 0.5f, 0.25f, 0.5f, 0.5f);
  SetRecord(net, 1, 0.75f, 0.5f, 0.5f, 0.5f);
  // With equal targets the covariance term is 0 as well, so a plain division would be 0 / 0.
  TrainOnce();
  EXPECT_EQ(net.CorrTrain, 0.0f);
  // Exact reproduction of varying targets: error 0, correlation 1.
  SetRecord(net, 0, 0.2f, 0.4f, 0.2f, 0.4f);
  SetRecord(net, 1, 0.8f, 0.3f, 0.8f, 0.3f);
  EXPECT_EQ(TrainOnce(), 0.0f);
  EXPECT_EQ(net.RmsTrain, 0.0f);
  EXPECT_FLOAT_EQ(net.CorrTrain, 1.0f);
}

// A section whose targets (or outputs) are all equal has correlation 0, however the rounding of
// its sums falls; every correlation lies within -1 ... 1.
TEST(CorrelationOfConstantSections, IsZero) {
  for (const float constant : {0.1f, 0.3f, 0.7f, 0.123f, 0.85f, 1e-40f}) {
    for (const int32_t n : {7, 33, 160, 1001}) {
      NetRecord net;
      BuildNet(net, n, 0);
      RunState run;
      for (const bool constantTargets : {true, false}) {
        ResetRunFigures(net, run);
        for (int32_t r = 0; r < n; ++r) {
          const float a = 0.15f + 0.7f * float((r * 37) % n) / float(n);
          const float b = 0.85f - 0.5f * float((r * 11) % n) / float(n);
          if (constantTargets)
            SetRecord(net, r, a, b, constant, constant);
          else
            SetRecord(net, r, constant, constant, a, b);
          AccumulateTrainingFigures(net, run, r, r);
        }
        CloseTrainingFigures(net, run);
        EXPECT_EQ(net.CorrTrain, 0.0f) << constant << " over " << n << " " << constantTargets;
      }
    }
  }
}

TEST(ToleranceFigures, ScaledByTheFirstOutputsRange) {
  // The scaled values equal tolerance * 0.7 / (max - min): 0.1 * 0.7 / 7 = 0.01, and a range of
  // 0.7 leaves 0.1 unchanged. Without target scaling the tolerance is taken as it is, and a
  // tolerance of 0 turns the monitor off.
  const struct {
    int32_t targNorm;
    float tolerance, min, max, scaled;
    int32_t monitor;
  } cases[] = {
      {1, 0.1f, 0.0f, 7.0f, 0.01f, 1},
      {1, 0.1f, 2.0f, 2.7f, 0.1f, 1},
      {0, 0.1f, 0.0f, 7.0f, 0.1f, 1},
      {1, 0.0f, 0.0f, 7.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    NetRecord net;
    BuildNet(net, 2, 0);
    net.targ_norm = c.targNorm;
    net.Tolerance = c.tolerance;
    net.OutMin[0] = c.min;
    net.OutMax[0] = c.max;
    net.OutMin[1] = 100;  // only the first output's range counts
    RunState run;
    SetToleranceFigures(net, run);
    EXPECT_FLOAT_EQ(run.ScaledTolerance, c.scaled);
    EXPECT_EQ(run.TolMonitor, c.monitor);
  }
}

class CountingHost : public TrainingHost {
 public:
  uint32_t NowMs() override { return 0; }
  // Counts calls and, on call number endAt, clears the run flag as a user's stop would. The count
  // starts at 1, so the default of -1 never matches. runActive must be set before endAt is used.
  void DispatchPending() override {
    ++dispatches;
    if (dispatches == endAt) *runActive = 0;
  }
  // Dispatching on every yield makes the count equal the number of yields, independent of the
  // constant clock.
  bool DispatchEveryYield() const override { return true; }
  void ShowMessage(const std::string&, const std::string&) override {}
  int dispatches = 0, endAt = -1;
  int32_t* runActive = nullptr;
};

class TestFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildNet(net, 6, 3);
    // The weights not set here, among them the hidden node's bias, keep the zeros from allocation.
    net.Layers[1].W[0][0] = 1.5f;
    net.Layers[2].W[0][0] = 2.0f;
    net.Layers[2].W[1][0] = -1.0f;
    net.Layers[2].W[1][1] = 0.5f;  // bias
    for (int32_t r = 0; r < 6; ++r) {
      net.Layers[0].Out[r][0] = 0.15f + 0.1f * float(r);
      net.Targets[r][0] = 0.8f - 0.1f * float(r);
      net.Targets[r][1] = 0.3f + 0.05f * float(r);
      // A sigmoid output lies between 0 and 1, so -1 cannot come from a forward pass.
      net.OutputLayer().Out[r][0] = -1;  // marks rows the pass has not written
    }
    run.RunActive = 1;
    run.TolMonitor = 1;
    run.ScaledTolerance = 0.2f;
    host.runActive = &run.RunActive;
  }
  NetRecord net;
  RunState run;
  CountingHost host;
};

TEST_F(TestFiguresTest, FiguresOverTheHeldOutRecords) {
  ASSERT_TRUE(ComputeTestFigures(net, run, host));
  EXPECT_EQ(host.dispatches, 3);  // one Yield per test record
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(net.OutputLayer().Out[r][0], -1.0f);
  double se = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  int hits = 0;
  for (int32_t r = 3; r < 6; ++r)
    for (int j = 0; j < 2; ++j) {
      const double o = net.OutputLayer().Out[r][j], t = net.Targets[r][j];
      se += (t - o) * (t - o);
      hits += std::fabs(t - o) < 0.2 ? 1 : 0;
      sx += o, sy += t, sxx += o * o, syy += t * t, sxy += o * t;
    }
  const double n = 6;
  EXPECT_NEAR(net.RmsTest, std::sqrt(se / n), 1e-6);
  EXPECT_NEAR(net.CorrTest,
              (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy)), 1e-5);
  EXPECT_EQ(net.TolTest, float(hits / n * 100));
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 6);
}

// hits / 6 * 100 in double, rounded once to float, for every count of hits the tolerance gives
// (a float division first is one unit in the last place off for 1, 2, 4 and 5 hits of 6).
TEST_F(TestFiguresTest, TolerancePercentRoundedOnce) {
  std::vector<int> seen;
  for (float tolerance = 0.0f; tolerance < 1.5f; tolerance += 0.01f) {
    run.ScaledTolerance = tolerance;
    ASSERT_TRUE(ComputeTestFigures(net, run, host));
    int hits = 0;
    for (int32_t r = 3; r < 6; ++r)
      for (int j = 0; j < 2; ++j)
        hits += std::fabs(net.Targets[r][j] - net.OutputLayer().Out[r][j]) < tolerance ? 1 : 0;
    EXPECT_EQ(net.TolTest, float(double(hits) / 6.0 * 100.0)) << hits << " hits";
    if (seen.empty() || seen.back() != hits) seen.push_back(hits);
  }
  EXPECT_GE(seen.size(), 5u);  // the tolerances gave most counts of hits
}

// The test figures of a set of records are the training figures of the same records, bit for
// bit: the correlation sums in double, the squared errors in float, one rounding of the
// percentage. A nearly constant two-record set is where single-precision sums went wrong
// (correlations far from the exact value, or above 1).
TEST_F(TestFiguresTest, EqualTheTrainingFiguresOfTheSameRecords) {
  struct Case {
    const char* name;
    int32_t testPats;
    float input0, inputStep, target0, targetStep;
  };
  const Case cases[] = {
      {"spread", 3, 0.15f, 0.1f, 0.8f, -0.1f},
      {"nearly constant, two records", 2, 0.5f, 1e-4f, 0.5f, 1e-4f},
      {"nearly constant, three records", 3, 0.31f, 3e-5f, 0.62f, -2e-5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetRecord test;
    BuildNet(test, 2 * c.testPats, c.testPats);
    test.Layers[1].W[0][0] = 1.5f;
    test.Layers[2].W[0][0] = 2.0f;
    test.Layers[2].W[1][0] = -1.0f;
    test.Layers[2].W[1][1] = 0.5f;
    for (int32_t r = 0; r < test.nPats; ++r) {
      test.Layers[0].Out[r][0] = c.input0 + c.inputStep * float(r);
      test.Targets[r][0] = c.target0 + c.targetStep * float(r);
      test.Targets[r][1] = c.target0 - c.targetStep * float(r);
    }
    RunState testRun = run;
    ASSERT_TRUE(ComputeTestFigures(test, testRun, host));
    const float corr = test.CorrTest, rms = test.RmsTest, tol = test.TolTest;
    // The same records as a training set: the outputs the test pass left, in the same order.
    RunState trainRun = run;
    ResetRunFigures(test, trainRun);
    for (int32_t p = 0; p < test.trainPats; ++p)
      AccumulateTrainingFigures(test, trainRun, test.TestIdx[p], p);
    CloseTrainingFigures(test, trainRun);
    EXPECT_EQ(corr, test.CorrTrain);
    EXPECT_EQ(rms, test.RmsTrain);
    EXPECT_EQ(tol, test.TolTrain);
    EXPECT_LE(std::fabs(corr), 1.0f);
  }
}

// Constant targets over the test set: correlation 0 whatever the float sums round to.
TEST_F(TestFiguresTest, ConstantTargetsHaveCorrelationZero) {
  for (const float constant : {0.1f, 0.3f, 0.7f, 0.123f, 0.85f}) {
    for (const int32_t n : {7, 40, 400, 3001}) {
      NetRecord big;
      BuildNet(big, n + 1, n);
      big.Layers[1].W[0][0] = 1.5f;
      big.Layers[2].W[0][0] = 2.0f;
      big.Layers[2].W[1][0] = -1.0f;
      for (int32_t r = 0; r <= n; ++r) {
        big.Layers[0].Out[r][0] = 0.15f + 0.7f * float((r * 37) % n) / float(n);
        big.Targets[r][0] = big.Targets[r][1] = constant;
      }
      ASSERT_TRUE(ComputeTestFigures(big, run, host));
      EXPECT_EQ(big.CorrTest, 0.0f) << constant << " over " << n;
    }
  }
}

TEST_F(TestFiguresTest, EndsWhenAYieldSaysSo) {
  // The second yield clears RunActive, so the third record is never dispatched. The pass returns
  // false and leaves the earlier RmsTest in place instead of a figure from partial sums.
  host.endAt = 2;
  net.RmsTest = 0.5f;
  EXPECT_FALSE(ComputeTestFigures(net, run, host));
  EXPECT_EQ(host.dispatches, 2);
  EXPECT_EQ(net.RmsTest, 0.5f);
}

}  // namespace
}  // namespace kova
