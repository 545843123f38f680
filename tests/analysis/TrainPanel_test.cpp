// The status panels' field texts: formats, the skipping rules of the results refresh, the
// settling of patterns per update and the connection and hidden-node counts.
#include "analysis/TrainPanel.h"
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kova {
namespace {

using K = PanelKey;

// Keeps the order of the fields, so comparing the result checks both which fields are present and
// their sequence.
std::vector<PanelKey> Keys(const std::vector<PanelField>& fields) {
  std::vector<PanelKey> keys;
  for (const PanelField& f : fields) keys.push_back(f.key);
  return keys;
}

// Drops the order and would merge fields with equal keys, keeping the last. The tests therefore
// compare Keys as well as Texts.
std::map<PanelKey, std::string> Texts(const std::vector<PanelField>& fields) {
  std::map<PanelKey, std::string> texts;
  for (const PanelField& f : fields) texts[f.key] = f.text;
  return texts;
}

// A fully connected 3-4-2 network with 10 training and 2 test records.
class TrainPanelTest : public ::testing::Test {
 protected:
  // Sizes and record counts come before AllocateStorage, and the masks are filled after it. The
  // inner loop runs to k == units[i - 1] inclusive, because each row has one more entry for the
  // bias.
  void SetUp() override {
    net.nLayers = 3;
    const int32_t units[] = {3, 4, 2};
    for (int i = 0; i < 3; ++i) net.Layers[i].nUnits = units[i];
    net.nPats = 12;
    net.trainPats = 10;
    net.testPats = 2;
    ASSERT_EQ(AllocateStorage(net), 1);
    for (int i = 1; i < 3; ++i)
      for (int32_t j = 0; j < units[i]; ++j)
        for (int32_t k = 0; k <= units[i - 1]; ++k) net.Layers[i].Mask[j][k] = 1.0f;
  }
  NetRecord net;
  RunState run;
};

TEST_F(TrainPanelTest, ResultFormats) {
  // Iteration 6 with test records and tolerance monitoring on is a state in which all the result
  // fields appear, so one call covers every format.
  net.Iteration = 6;
  net.RmsTrain = 0.1234567f;
  net.RmsTest = 1.5f;
  net.Eta = 0.01f;
  net.CorrTrain = -0.25f;
  net.CorrTest = 0.9999996f;
  net.TolTrain = 12.5f;
  net.TolTest = 100.0f;
  // This is a fraction and is multiplied by 100 for display, whereas TolTrain and TolTest are
  // percentages already. 0.125 here and 12.5 there both show as " 12.5%", padded to the width of
  // "100.0%".
  run.FractionDone = 0.125f;
  // The speed is cut to a whole number and not rounded: 1234.99 shows as 1234K. The correlation of
  // 0.9999996, in contrast, is rounded to 1.000000.
  run.SpeedK = 1234.99;
  run.TolMonitor = 1;
  run.TimeLeftText = "1:2:3";
  const std::vector<PanelField> fields = ResultFields(net, run);
  EXPECT_EQ(Keys(fields),
            (std::vector<PanelKey>{K::Iteration, K::TrainRms, K::TestRms, K::LearnRate, K::Percent,
                                   K::Speed, K::TrainTolCorrect, K::TestTolCorrect,
                                   K::TrainCorrelation, K::TestCorrelation, K::TimeLeft}));
  const std::map<PanelKey, std::string> expected = {
      {K::Iteration, "6"},
      {K::TrainRms, "0.123457"},
      {K::TestRms, "1.500000"},
      {K::LearnRate, "0.010000"},
      {K::Percent, " 12.5%"},
      {K::Speed, "1234K"},
      {K::TrainTolCorrect, " 12.5%"},
      {K::TestTolCorrect, "100.0%"},
      {K::TrainCorrelation, "-0.250000"},
      {K::TestCorrelation, "1.000000"},
      {K::TimeLeft, "1:2:3"},
  };
  EXPECT_EQ(Texts(fields), expected);
}

TEST_F(TrainPanelTest, ResultsRefreshSkipsFields) {
  // The test fields need testPats above 0 and the tolerance fields need TolMonitor, so
  // TestTolCorrect needs both. Iteration 5 is the last one without the time left.
  const struct {
    int32_t testPats, tolMonitor, iteration;
    std::vector<PanelKey> keys;
  } cases[] = {
      // The time left shows from iteration 6 on.
      {0,
       1,
       6,
       {K::Iteration, K::TrainRms, K::LearnRate, K::Percent, K::Speed, K::TrainTolCorrect,
        K::TrainCorrelation, K::TimeLeft}},
      {2,
       0,
       6,
       {K::Iteration, K::TrainRms, K::TestRms, K::LearnRate, K::Percent, K::Speed,
        K::TrainCorrelation, K::TestCorrelation, K::TimeLeft}},
      {2,
       1,
       5,
       {K::Iteration, K::TrainRms, K::TestRms, K::LearnRate, K::Percent, K::Speed,
        K::TrainTolCorrect, K::TestTolCorrect, K::TrainCorrelation, K::TestCorrelation}},
      {0,
       0,
       0,
       {K::Iteration, K::TrainRms, K::LearnRate, K::Percent, K::Speed, K::TrainCorrelation}},
  };
  for (const auto& c : cases) {
    net.testPats = c.testPats;
    run.TolMonitor = c.tolMonitor;
    net.Iteration = c.iteration;
    EXPECT_EQ(Keys(ResultFields(net, run)), c.keys) << c.testPats << c.tolMonitor << c.iteration;
  }
}

TEST_F(TrainPanelTest, ControlsSettlePatternsPerUpdate) {
  net.MaxIterations = 10000;
  net.LRC = 100;
  net.EtaMax = 0.3f;
  net.EtaMin = 0.001f;
  net.Alpha = 0.8f;
  net.FastProp = 1.5f;
  net.ScreenRate = 5;
  net.SaveRate = 500;
  net.Tolerance = 0.05f;
  // A rate of 0 shows all 10 training records but stays 0 in the record. A rate of 11 is above the
  // training count and is lowered to 10, although the network has 12 records in total.
  const struct {
    int32_t weightRate;
    std::string shown;
    int32_t stored;
  } cases[] = {{0, "10", 0}, {4, "4", 4}, {11, "10", 10}};
  for (const auto& c : cases) {
    net.WeightRate = c.weightRate;
    // ControlFields may change net as well as read it, so the stored rate is checked after the
    // call. Each case sets WeightRate again for the same reason.
    const std::vector<PanelField> fields = ControlFields(net, run);
    EXPECT_EQ(Keys(fields),
              (std::vector<PanelKey>{K::MaxIterations, K::LrcStart, K::LearnRateMax,
                                     K::LearnRateMin, K::Momentum, K::DoraZodu, K::ScreenRate,
                                     K::SaveRate, K::Tolerance, K::PatsPerUpdate}));
    const std::map<PanelKey, std::string> expected = {
        {K::MaxIterations, "10000"},  {K::LrcStart, "100"},   {K::LearnRateMax, "0.30000"},
        {K::LearnRateMin, "0.00100"}, {K::Momentum, "0.800"}, {K::DoraZodu, "1.500"},
        {K::ScreenRate, "5"},         {K::SaveRate, "500"},   {K::Tolerance, "0.05000"},
        {K::PatsPerUpdate, c.shown},
    };
    EXPECT_EQ(Texts(fields), expected);
    EXPECT_EQ(net.WeightRate, c.stored);
  }
}

TEST_F(TrainPanelTest, DefinitionAndRecallFields) {
  net.NetName = "XOR net";
  net.NetSize = 4321;
  net.Layers[1].TransFunc = kSigmoid;
  net.Layers[2].TransFunc = kTanh;
  EXPECT_EQ(CountConnections(net), 20);  // 3 x 4 + 4 x 2, biases not counted
  // Removes the connection from hidden node 4 to output node 2, which takes the count from 20 to
  // 19.
  net.Layers[2].Mask[1][3] = 0.0f;
  net.Layers[1].Mask[0][3] = 0.0f;  // a bias column entry does not count either way
  EXPECT_EQ(CountConnections(net), 19);
  EXPECT_EQ(CountHiddenNodes(net), 4);

  // Transfer reads Hybrid because the hidden and output layers use different functions. Patterns
  // shows the 10 training records, not the 12 of nPats.
  const std::map<PanelKey, std::string> definition = {
      {K::NetName, "XOR net"}, {K::Layers, "3"},      {K::InputNodes, "3"},
      {K::OutputNodes, "2"},   {K::HiddenNodes, "4"}, {K::Transfer, "Hybrid"},
      {K::Connections, "19"},  {K::Patterns, "10"},   {K::TestPatterns, "2"},
      {K::NetSize, "4321"},
  };
  const std::vector<PanelField> fields = DefinitionFields(net);
  EXPECT_EQ(Keys(fields),
            (std::vector<PanelKey>{K::NetName, K::Layers, K::InputNodes, K::OutputNodes,
                                   K::HiddenNodes, K::Transfer, K::Connections, K::Patterns,
                                   K::TestPatterns, K::NetSize}));
  EXPECT_EQ(Texts(fields), definition);
  EXPECT_EQ(fields[6].label, "Connections:");

  // The recall panel leaves out the transfer function, the test patterns and the network size. Its
  // pattern count has a different label but is still taken from trainPats.
  const std::vector<PanelField> recall = RecallFields(net);
  EXPECT_EQ(Keys(recall),
            (std::vector<PanelKey>{K::NetName, K::Layers, K::InputNodes, K::OutputNodes,
                                   K::HiddenNodes, K::Connections, K::Patterns}));
  EXPECT_EQ(recall.back().label, "Recall Patterns:");
  EXPECT_EQ(recall.back().text, "10");
}

TEST_F(TrainPanelTest, MinimisedCaption) {
  net.Iteration = 42;
  net.RmsTrain = 0.0123456f;
  // The caption rounds the error to five decimals, one fewer than the results panel: 0.0123456
  // becomes 0.01235.
  EXPECT_EQ(MinimisedCaption(net), "Kova: Iteration - 42; Error 0.01235");
}

}  // namespace
}  // namespace kova
