// The status panels' field texts: formats, the skipping rules of the results refresh, the
// settling of patterns per update and the connection and hidden-node counts.
#include "analysis/TrainPanel.h"
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kova {
namespace {

std::vector<int> Ids(const std::vector<PanelField>& fields) {
  std::vector<int> ids;
  for (const PanelField& f : fields) ids.push_back(f.id);
  return ids;
}

std::map<int, std::string> Texts(const std::vector<PanelField>& fields) {
  std::map<int, std::string> texts;
  for (const PanelField& f : fields) texts[f.id] = f.text;
  return texts;
}

// A fully connected 3-4-2 network with 10 training and 2 test records.
class TrainPanelTest : public ::testing::Test {
 protected:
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
  net.Iteration = 6;
  net.RmsTrain = 0.1234567f;
  net.RmsTest = 1.5f;
  net.Eta = 0.01f;
  net.CorrTrain = -0.25f;
  net.CorrTest = 0.9999996f;
  net.TolTrain = 12.5f;
  net.TolTest = 100.0f;
  run.FractionDone = 0.125f;
  run.SpeedK = 1234.99;
  run.TolMonitor = 1;
  run.TimeLeftText = "1:2:3";
  const std::vector<PanelField> fields = ResultFields(net, run);
  EXPECT_EQ(Ids(fields), (std::vector<int>{120, 121, 122, 127, 125, 123, 114, 128, 119, 126, 124}));
  const std::map<int, std::string> expected = {
      {120, "6"},         {121, "0.123457"}, {122, "1.500000"}, {127, "0.010000"},
      {125, " 12.5%"},    {123, "1234K"},    {114, " 12.5%"},   {128, "100.0%"},
      {119, "-0.250000"}, {126, "1.000000"}, {124, "1:2:3"},
  };
  EXPECT_EQ(Texts(fields), expected);
}

TEST_F(TrainPanelTest, ResultsRefreshSkipsFields) {
  const struct {
    int32_t testPats, tolMonitor, iteration;
    std::vector<int> ids;
  } cases[] = {
      {0, 1, 6, {120, 121, 127, 125, 123, 114, 119, 124}},
      {2, 0, 6, {120, 121, 122, 127, 125, 123, 119, 126, 124}},
      {2, 1, 5, {120, 121, 122, 127, 125, 123, 114, 128, 119, 126}},  // time left from 6 on
      {0, 0, 0, {120, 121, 127, 125, 123, 119}},
  };
  for (const auto& c : cases) {
    net.testPats = c.testPats;
    run.TolMonitor = c.tolMonitor;
    net.Iteration = c.iteration;
    EXPECT_EQ(Ids(ResultFields(net, run)), c.ids) << c.testPats << c.tolMonitor << c.iteration;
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
  const struct {
    int32_t weightRate;
    std::string shown;
    int32_t stored;
  } cases[] = {{0, "10", 0}, {4, "4", 4}, {11, "10", 10}};
  for (const auto& c : cases) {
    net.WeightRate = c.weightRate;
    const std::vector<PanelField> fields = ControlFields(net, run);
    EXPECT_EQ(Ids(fields), (std::vector<int>{112, 113, 115, 116, 117, 118, 110, 136, 129, 103}));
    const std::map<int, std::string> expected = {
        {112, "10000"}, {113, "100"}, {115, "0.30000"}, {116, "0.00100"}, {117, "0.800"},
        {118, "1.500"}, {110, "5"},   {136, "500"},     {129, "0.05000"}, {103, c.shown},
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
  net.Layers[2].Mask[1][3] = 0.0f;
  net.Layers[1].Mask[0][3] = 0.0f;  // a bias column entry does not count either way
  EXPECT_EQ(CountConnections(net), 19);
  EXPECT_EQ(CountHiddenNodes(net), 4);

  const std::map<int, std::string> definition = {
      {101, "XOR net"}, {102, "3"},  {104, "3"},  {105, "2"}, {106, "4"},
      {130, "Hybrid"},  {107, "19"}, {108, "10"}, {109, "2"}, {111, "4321"},
  };
  const std::vector<PanelField> fields = DefinitionFields(net);
  EXPECT_EQ(Ids(fields), (std::vector<int>{101, 102, 104, 105, 106, 130, 107, 108, 109, 111}));
  EXPECT_EQ(Texts(fields), definition);
  EXPECT_EQ(fields[6].label, "Connections:");

  const std::vector<PanelField> recall = RecallFields(net);
  EXPECT_EQ(Ids(recall), (std::vector<int>{101, 102, 104, 105, 106, 107, 108}));
  EXPECT_EQ(recall.back().label, "Recall Patterns:");
  EXPECT_EQ(recall.back().text, "10");
}

TEST_F(TrainPanelTest, MinimisedCaption) {
  net.Iteration = 42;
  net.RmsTrain = 0.0123456f;
  EXPECT_EQ(MinimisedCaption(net), "Kova: Iteration - 42; Error 0.01235");
}

}  // namespace
}  // namespace kova
