// The recall pass against a plain evaluation of the network, record by record.
#include "analysis/Recall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Storage.h"
#include "model/KovaRandom.h"

namespace kova {
namespace {

// Output of node j of layer l for record r, straight from the definition: the bias, then each
// weighted input added in order, every partial sum in float; the function in double.
float Reference(const NetRecord& net, int l, int j, const float* x) {
  const LayerRec& L = net.Layers[l];
  const int nPrev = net.Layers[l - 1].nUnits;
  float s = L.W[j][nPrev];
  for (int i = 0; i < nPrev; ++i) s = s + L.W[j][i] * x[i];
  const double a = s;
  switch (L.TransFunc) {
    case kSigmoid:
      return float(1.0 / (1.0 + std::exp(-a)));
    case kGaussian:
      return float(std::exp(-a * a));
    case kTanh:
      return float((std::tanh(a) + 1.0) * 0.5);
    default:
      return float(1.0 / std::cosh(a));
  }
}

// A 3-5-4-3-2 recall network with one function per layer and weights up to +-2.
class RecallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const int32_t units[] = {3, 5, 4, 3, 2};
    const int32_t funcs[] = {0, kTanh, kSech, kGaussian, kSigmoid};
    net_.nLayers = 5;
    for (int i = 0; i < 5; ++i) {
      net_.Layers[i].nUnits = units[i];
      net_.Layers[i].TransFunc = funcs[i];
    }
    net_.RunMode = kRecallMode;
    net_.nPats = net_.trainPats = net_.testPats = 6;
    ASSERT_EQ(AllocateStorage(net_), 1);
    KovaRandom random;
    random.Seed(99);
    for (int l = 1; l < 5; ++l)
      for (int j = 0; j < units[l]; ++j)
        for (int k = 0; k <= units[l - 1]; ++k)
          net_.Layers[l].W[j][k] = float(random.Draw()) / 8192.0f - 2.0f;
    for (int r = 0; r < 6; ++r)
      for (int k = 0; k < 3; ++k)
        net_.Layers[0].Out[r][k] = 0.15f + 0.7f * float(random.Draw()) / 32767.0f;
    for (int k = 0; k < 3; ++k) net_.Layers[0].Out[4][k] = net_.Layers[0].Out[1][k];
  }
  NetRecord net_;
};

TEST_F(RecallTest, EveryLayerOfEveryRecordMatchesThePlainEvaluation) {
  RecallPass(net_);
  for (int r = 0; r < 6; ++r)
    for (int l = 1; l < 5; ++l)
      for (int j = 0; j < net_.Layers[l].nUnits; ++j)
        EXPECT_EQ(net_.Layers[l].Out[r][j], Reference(net_, l, j, net_.Layers[l - 1].Out[r]))
            << "record " << r << " layer " << l << " node " << j;
  for (int j = 0; j < 5; ++j) {
    EXPECT_GE(net_.Layers[1].Out[0][j], 0.0f);  // Tanh is shifted into 0 .. 1
    EXPECT_LE(net_.Layers[1].Out[0][j], 1.0f);
  }
  for (int j = 0; j < 2; ++j) EXPECT_EQ(net_.Layers[4].Out[4][j], net_.Layers[4].Out[1][j]);
  EXPECT_EQ(net_.Iteration, 5);
  EXPECT_EQ(net_.RmsTest, 0.0f);
  EXPECT_EQ(net_.CorrTest, 0.0f);
  EXPECT_EQ(net_.StorageReady, 1);
}

TEST_F(RecallTest, UnknownTransferCodeLeavesThatLayerAsItWas) {
  net_.Layers[2].TransFunc = 7;
  for (int r = 0; r < 6; ++r)
    for (int j = 0; j < 4; ++j) net_.Layers[2].Out[r][j] = 0.25f;
  net_.RmsTest = net_.CorrTest = 0.5f;
  RecallPass(net_);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(net_.Layers[2].Out[5][j], 0.25f);
  EXPECT_EQ(net_.Layers[3].Out[5][0], Reference(net_, 3, 0, net_.Layers[2].Out[5]));
  EXPECT_EQ(net_.RmsTest, 0.0f);
}

}  // namespace
}  // namespace kova
