// Scaling into the 0.15 .. 0.85 band: ranges learnt in training, read from the network file in
// recall, the flags that switch on by themselves, and the two recall messages.
#include "model/Normalise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::DataPath;
using test::StringStream;

TEST(Normalise, ScaleAndUnscaleValues) {
  EXPECT_EQ(ScaleValue(10, 10, 20), 0.15f);
  EXPECT_EQ(ScaleValue(15, 10, 20), 0.5f);
  EXPECT_EQ(ScaleValue(20, 10, 20), 0.85f);
  EXPECT_EQ(UnscaleValue(0.85f, 10, 20), 20.0f);
  EXPECT_EQ(UnscaleValue(0.15f, 10, 20), 10.0f);
  EXPECT_FLOAT_EQ(UnscaleValue(ScaleValue(-3.25f, -8, 4), -8, 4), -3.25f);
}

// Values whose last bit is lost when the difference from 0.15 is rounded to double, or the
// span to float, before the rest of the expression is formed.
TEST(Normalise, UnscaleRoundsOnceFromLongDouble) {
  struct Case {
    float scaled, min, max, expected;
  };
  const Case cases[] = {
      {0x1.85c8fp-1f, 41, 69, 0x1.05ceccp+6f},  // 65.451950, not 65.451942
      {0x1.99999ap-2f, 0, 12, 0x1.124926p+2f},
      {0x1.47b598p-3f, -0.1f, 1000.3f, 0x1.c6c7f8p+3f},  // span 1000.4 is not a float
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnscaleValue(c.scaled, c.min, c.max), c.expected) << c.scaled;
  char text[32];
  std::snprintf(text, sizeof text, "%f", double(UnscaleValue(0x1.85c8fp-1f, 41, 69)));
  EXPECT_STREQ(text, "65.451950");
}

TEST(Normalise, RangeWiderThanTheLargestFloatGivesNoNaN) {
  const float lo = -3e38f, hi = 3e38f;
  EXPECT_EQ(ScaleValue(hi, lo, hi), 0.85f);
  EXPECT_EQ(ScaleValue(lo, lo, hi), 0.15f);
  EXPECT_EQ(ScaleValue(0, lo, hi), 0.5f);
  EXPECT_EQ(UnscaleValue(0.15f, lo, hi), lo);
  EXPECT_FLOAT_EQ(UnscaleValue(0.85f, lo, hi), hi);
}

// A 2-2-1 network with storage for `rows` records whose values the test sets directly.
class ScalingTest : public ::testing::Test {
 protected:
  void Make(int32_t rows, int runMode) {
    net_.nLayers = 3;
    net_.Layers[0].nUnits = 2;
    net_.Layers[1].nUnits = 2;
    net_.Layers[2].nUnits = 1;
    net_.RunMode = runMode;
    net_.nPats = net_.trainPats = net_.testPats = rows;
    ASSERT_EQ(AllocateStorage(net_), 1);
  }
  void TearDown() override { ReleaseStorage(net_); }
  void SetRow(int r, float x0, float x1, float t) {
    net_.Layers[0].Out[r][0] = x0;
    net_.Layers[0].Out[r][1] = x1;
    net_.Targets[r][0] = t;
  }
  float In(int r, int k) { return net_.Layers[0].Out[r][k]; }
  float Targ(int r) { return net_.Targets[r][0]; }

  NetRecord net_;
  std::string msg_;
};

// Recall reads the ranges from the network file: a file that cannot be read is said as such,
// not as bad ranges.
TEST_F(ScalingTest, RecallRangesThatCannotBeReadAreSaidAsSuch) {
  const std::pair<std::string, std::string> cases[] = {
      {test::DataPath("net/NoSuchFile.net"), "Bad or missing pattern normalization data"},
      {test::DataPath("net"),
       "Cannot read the network file (Is a directory) - Bad or missing pattern normalization data"},
  };
  for (const auto& [file, message] : cases) {
    Make(2, kRecallMode);
    net_.pat_norm = 1;
    net_.FileName = file;
    EXPECT_EQ(ApplyScaling(net_, msg_), 0);
    EXPECT_EQ(msg_, message);
    ReleaseStorage(net_);
  }
}

TEST_F(ScalingTest, TrainingLearnsRangesAndScalesEveryValue) {
  Make(3, kTrainingMode);
  SetRow(0, 5, -2, 10);
  SetRow(1, 5, 0, 20);
  SetRow(2, 5, 2, 15);
  ASSERT_EQ(ApplyScaling(net_, msg_), 1);
  EXPECT_EQ(net_.InMin[0], 5.0f);  // constant column: range 5 .. 6, every value at 0.15
  EXPECT_EQ(net_.InMax[0], 6.0f);
  EXPECT_EQ(In(1, 0), 0.15f);
  EXPECT_EQ(net_.InMin[1], -2.0f);
  EXPECT_EQ(net_.InMax[1], 2.0f);
  EXPECT_EQ(In(0, 1), 0.15f);
  EXPECT_EQ(In(1, 1), 0.5f);
  EXPECT_EQ(In(2, 1), 0.85f);
  EXPECT_EQ(net_.OutMin[0], 10.0f);
  EXPECT_EQ(net_.OutMax[0], 20.0f);
  EXPECT_EQ(Targ(2), 0.5f);
}

TEST_F(ScalingTest, HugeConstantColumnStillGetsARangeAboveItsMinimum) {
  Make(2, kTrainingMode);
  SetRow(0, 1e10f, -1e30f, 0.5f);  // adding 1 to either is lost to rounding
  SetRow(1, 1e10f, -1e30f, 0.5f);
  ASSERT_EQ(ApplyScaling(net_, msg_), 1);
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(net_.InMax[k], net_.InMin[k]) << k;
    EXPECT_TRUE(std::isfinite(net_.InMax[k])) << k;
    EXPECT_EQ(In(0, k), 0.15f) << k;
  }
}

TEST_F(ScalingTest, TrainingSwitchesScalingOnOnlyForDataOutsideZeroToOne) {
  struct Case {
    float x, t;
    int patNorm, targNorm;
    int wantPat, wantTarg;
  };
  const Case cases[] = {
      {0.9f, 0.9f, 0, 0, 0, 0},  // inside 0 .. 1: used unscaled
      {1.2f, 0.9f, 0, 0, 1, 0},  // one input above 1
      {-0.1f, 0.9f, 0, 0, 1, 0}, {0.9f, 1.5f, 0, 0, 0, 1}, {5.0f, 0.9f, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Make(2, kTrainingMode);
    net_.pat_norm = c.patNorm;
    net_.targ_norm = c.targNorm;
    SetRow(0, c.x, 0.2f, c.t);
    SetRow(1, 0.4f, 0.6f, 0.1f);
    ASSERT_EQ(ApplyScaling(net_, msg_), 1);
    EXPECT_EQ(net_.pat_norm, c.wantPat) << c.x;
    EXPECT_EQ(net_.targ_norm, c.wantTarg) << c.t;
    EXPECT_EQ(In(1, 1), c.wantPat ? 0.85f : 0.6f) << c.x;
    EXPECT_EQ(Targ(0), c.wantTarg ? 0.85f : c.t) << c.t;
    if (c.wantTarg) {  // the target range is the raw targets' even when inputs switched on
      EXPECT_EQ(net_.OutMin[0], 0.1f);
      EXPECT_EQ(net_.OutMax[0], c.t);
    }
    ReleaseStorage(net_);
  }
}

TEST_F(ScalingTest, RecallUsesTheStoredRangesAndKeepsTheFlags) {
  Make(1, kRecallMode);
  net_.FileName = DataPath("net/normalise/Ranges.net");
  net_.RecTargets = 1;
  SetRow(0, 5, 1, 0);
  ASSERT_EQ(ApplyScaling(net_, msg_), 1) << msg_;
  EXPECT_EQ(net_.InMin[1], 10.0f);
  EXPECT_EQ(net_.InMax[1], 20.0f);
  EXPECT_EQ(In(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(In(0, 1), 0.15f - 0.9f * 0.7f);  // outside the range, outside the band
  EXPECT_EQ(Targ(0), 0.5f);

  ReleaseStorage(net_);
  Make(1, kRecallMode);
  net_.FileName = DataPath("net/normalise/Ranges.net");
  net_.RecTargets = 0;  // ranges are still read; there are no target values to scale
  net_.pat_norm = 0;
  SetRow(0, 5, 7, 3);
  ASSERT_EQ(ApplyScaling(net_, msg_), 1) << msg_;
  EXPECT_EQ(net_.pat_norm, 0);
  EXPECT_EQ(In(0, 0), 5.0f);
  EXPECT_EQ(net_.OutMin[0], -5.0f);
  EXPECT_EQ(Targ(0), 3.0f);
}

TEST_F(ScalingTest, RecallMessagesForBadRanges) {
  struct Case {
    const char* file;
    const char* msg;
  };
  const Case cases[] = {
      {"net/normalise/EqualInputRange.net", "Bad or missing pattern normalization data"},
      {"net/normalise/EqualOutputRange.net", "Bad or missing target normalization data"},
      {"net/normalise/NoSuchFile.net", "Bad or missing pattern normalization data"},
  };
  for (const Case& c : cases) {
    Make(1, kRecallMode);
    net_.FileName = DataPath(c.file);
    msg_.clear();
    EXPECT_EQ(ApplyScaling(net_, msg_), 0) << c.file;
    EXPECT_EQ(msg_, c.msg);
    ReleaseStorage(net_);
  }
}

// The NORMALIZE section as the range readers see it, after a 14-line header.
TEST_F(ScalingTest, RangeReadersAcceptOnlyACompleteValidList) {
  const std::string header14 = [] {
    std::string h;
    for (int i = 0; i < 14; ++i) h += "h\n";
    return h;
  }();
  struct Case {
    std::string section;
    int inputs, outputs;
  };
  const Case cases[] = {
      {"NORMALIZE:READ\nINPUTS\n1 2\n3 4\nOUTPUTS\n0\n1\nNORMALIZE:STOP\n", 1, 1},
      {"NORMALIZE:READ\r\nINPUTS\r\n1 2\r\n3 4\r\nOUTPUTS\r\n0\r\n1\r\n", 1, 1},
      {"NORMALIZE:READ\nOUTPUTS\n0\n1\n", 0, 1},      // no INPUTS list
      {"NORMALIZE:READ\nINPUTS\n1\n2 3\n4\n", 1, 0},  // lists may span lines
      {"NORMALIZE:NONE\nINPUTS\n1 2\n3 4\n", 0, 0},
      {"NORMALIZE:READY\nINPUTS\n1 2\n3 4\n", 0, 0},
      {"WEIGHTS:RANDOM\n", 0, 0},
      {"NORMALIZE:READ\nINPUTS\n1 2\n3\n", 0, 0},    // a number short
      {"NORMALIZE:READ\nINPUTS\n1 2\n3 2\n", 0, 0},  // max equal to min
      {"NORMALIZE:READ\nINPUTS\n1 2\n0 4\n", 0, 0},  // max below min
      {"NORMALIZE:READ\nINPUTS\n1 nan\n3 4\n", 0, 0},
      {"NORMALIZE:READ\nINPUTS\n1 2\n3 inf\n", 0, 0},
      {"NORMALIZE:READ\nINPUTS\n1 2\n3 1e39\n", 0, 0},
      {"NORMALIZE:READ\nOUTPUTS\n1\n1\n", 0, 0},
  };
  Make(1, kRecallMode);
  for (const Case& c : cases) {
    std::FILE* f = StringStream(header14 + c.section);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadInputRanges(net_, f), c.inputs) << c.section;
    EXPECT_EQ(ReadOutputRanges(net_, f), c.outputs) << c.section;
    std::fclose(f);
  }
  std::FILE* f = StringStream(header14 + cases[0].section);
  ASSERT_EQ(ReadInputRanges(net_, f), 1);
  std::fclose(f);
  EXPECT_EQ(net_.InMin[1], 2.0f);
  EXPECT_EQ(net_.InMax[0], 3.0f);
}

}  // namespace
}  // namespace kova
