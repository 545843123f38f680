// The classification report: whole reports on small hand-made networks compared with
// hand-written text (as the browser's Save As writes it), the class rule's edges, the threshold's
// default and the accuracy that kova-cli train prints.
#include "analysis/Classification.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/Reports.h"
#include "analysis/SavedReport.h"
#include "engine/Storage.h"
#include "model/CFormat.h"
#include "model/Normalise.h"

namespace kova {
namespace {

using Rows = std::vector<std::vector<float>>;

// The classification report as Save As writes it.
std::string Saved(const NetRecord& net, const CheckValues& values = {}) {
  return test::SavedReport(net, ReportKind::kClassification, values);
}

// A 1-2-N network in training mode after 12 iterations (no test set, unscaled targets) whose
// outputs and targets are set by hand, one row per record.
NetRecord Net(const Rows& outs, const Rows& targets) {
  NetRecord net;
  net.NetName = "demo";
  net.nLayers = 3;
  net.Layers[0].nUnits = 1;
  net.Layers[1].nUnits = 2;
  net.Layers[2].nUnits = int32_t(outs[0].size());
  net.nPats = net.trainPats = int32_t(outs.size());
  EXPECT_EQ(AllocateStorage(net), 1);
  net.RunMode = kTrainingMode;
  net.RecTargets = 1;
  net.pat_norm = net.targ_norm = 0;
  for (int32_t r = 0; r < net.nPats; ++r) net.TrainIdx.push_back(r);
  net.Iteration = 12;
  for (int32_t r = 0; r < net.nPats; ++r)
    for (int32_t i = 0; i < net.nOutputs(); ++i) {
      net.OutputLayer().Out[r][i] = outs[r][i];
      net.Targets[r][i] = targets[r][i];
    }
  return net;
}

// The same network in the recall window.
NetRecord Recalled(NetRecord net) {
  net.RunMode = kRecallMode;
  net.Iteration = 0;
  return net;
}

// Seven classes, one record each, every one right but the last (taken for class 1).
NetRecord SevenClasses() {
  Rows outs(7, std::vector<float>(7, 0.1f)), targets(7, std::vector<float>(7, 0));
  for (int r = 0; r < 7; ++r) {
    targets[r][r] = 1;
    outs[r][r == 6 ? 0 : r] = 0.9f;
  }
  return Recalled(Net(outs, targets));
}

TEST(ClassificationReportTest, TwoClassesWithoutLabels) {
  const NetRecord net = Net({{0.9f, 0.1f}, {0.4f, 0.6f}, {0.2f, 0.8f}, {0.3f, 0.7f}},
                            {{1, 0}, {1, 0}, {0, 1}, {0, 1}});
  EXPECT_EQ(Saved(net),
            " Classification Report\n"
            " \n"
            " Network Name:  demo\n"
            " Iterations:    12\n"
            " Rule:          largest output\n"
            " \n"
            " TRAINING DATA:  4 records\n"
            " Accuracy:       75.00%  (3 of 4)\n"
            " \n"
            " Confusion matrix (rows: true class, columns: predicted class)\n"
            "                   Output 1    Output 2\n"
            " Output 1                 1           1\n"
            " Output 2                 0           2\n"
            " \n"
            " Class              Precision      Recall          F1     Records\n"
            " Output 1             1.00000     0.50000     0.66667           2\n"
            " Output 2             0.66667     1.00000     0.80000           2\n");
}

// Ties go to the first of the largest, in outputs and targets alike. The test set holds records 4
// and 6; in it no record is of the third class, and the second class is never predicted.
// Labels are cut to 11 characters in the matrix and 13 in the class table.
TEST(ClassificationReportTest, ThreeLabelledClassesWithTiesAndATestSet) {
  NetRecord net = Net({{0.5f, 0.5f, 0.1f},
                       {0.2f, 0.7f, 0.7f},
                       {0.6f, 0.6f, 0.6f},
                       {0.1f, 0.3f, 0.9f},
                       {0.1f, 0.2f, 0.9f},
                       {0.8f, 0.1f, 0.1f}},
                      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 0}});
  net.NetName = "labels";
  net.Iteration = 30;
  net.trainPats = 4;
  net.testPats = 2;
  net.TrainIdx = {0, 1, 2, 4};
  net.TestIdx = {3, 5};
  net.OutLabelsOK = 1;
  net.OutLabels = {"cat", "dog", "a_very_long_label"};
  EXPECT_EQ(Saved(net),
            " Classification Report\n"
            " \n"
            " Network Name:  labels\n"
            " Iterations:    30\n"
            " Rule:          largest output\n"
            " \n"
            " TRAINING DATA:  4 records\n"
            " Accuracy:       75.00%  (3 of 4)\n"
            " \n"
            " Confusion matrix (rows: true class, columns: predicted class)\n"
            "                        cat         dog a_very_long\n"
            " cat                      1           0           0\n"
            " dog                      0           1           0\n"
            " a_very_long              1           0           1\n"
            " \n"
            " Class              Precision      Recall          F1     Records\n"
            " cat                  0.50000     1.00000     0.66667           1\n"
            " dog                  1.00000     1.00000     1.00000           1\n"
            " a_very_long_l        1.00000     0.50000     0.66667           2\n"
            " \n"
            " TEST DATA:  2 records\n"
            " Accuracy:       50.00%  (1 of 2)\n"
            " \n"
            " Confusion matrix (rows: true class, columns: predicted class)\n"
            "                        cat         dog a_very_long\n"
            " cat                      1           0           0\n"
            " dog                      0           0           1\n"
            " a_very_long              0           0           0\n"
            " \n"
            " Class              Precision      Recall          F1     Records\n"
            " cat                  1.00000     1.00000     1.00000           1\n"
            " dog                  0.00000     0.00000     0.00000           1\n"
            " a_very_long_l        0.00000     0.00000     0.00000           0\n");
}

// One output node in the recall window with a threshold given: a value equal to the threshold
// is "below"; labels play no part in the class names.
TEST(ClassificationReportTest, OneOutputWithAGivenThreshold) {
  NetRecord net = Recalled(Net({{3}, {6}, {4}, {4.6f}, {9.5f}}, {{2}, {8}, {5}, {4.5f}, {9}}));
  net.NetName = "one";
  net.OutLabelsOK = 1;
  net.OutLabels = {"price"};
  CheckValues values;
  values.threshold = 4.5f;
  EXPECT_EQ(Saved(net, values),
            " Classification Report\n"
            " \n"
            " Network Name:  one\n"
            " Rule:          output above 4.500000\n"
            " \n"
            " RECALL DATA:  5 records\n"
            " Accuracy:       60.00%  (3 of 5)\n"
            " \n"
            " Confusion matrix (rows: true class, columns: predicted class)\n"
            "                      below       above\n"
            " below                    1           1\n"
            " above                    1           2\n"
            " \n"
            " Class              Precision      Recall          F1     Records\n"
            " below                0.50000     0.50000     0.50000           2\n"
            " above                0.66667     0.66667     0.66667           3\n");
}

// Seven classes: the matrix in a block of five predicted classes and one of two.
TEST(ClassificationReportTest, MoreThanFiveClassesPrintTheMatrixInBlocks) {
  EXPECT_EQ(Saved(SevenClasses()),
            " Classification Report\n"
            " \n"
            " Network Name:  demo\n"
            " Rule:          largest output\n"
            " \n"
            " RECALL DATA:  7 records\n"
            " Accuracy:       85.71%  (6 of 7)\n"
            " \n"
            " Confusion matrix (rows: true class, columns: predicted class)\n"
            "                   Output 1    Output 2    Output 3    Output 4    Output 5\n"
            " Output 1                 1           0           0           0           0\n"
            " Output 2                 0           1           0           0           0\n"
            " Output 3                 0           0           1           0           0\n"
            " Output 4                 0           0           0           1           0\n"
            " Output 5                 0           0           0           0           1\n"
            " Output 6                 0           0           0           0           0\n"
            " Output 7                 1           0           0           0           0\n"
            " \n"
            "                   Output 6    Output 7\n"
            " Output 1                 0           0\n"
            " Output 2                 0           0\n"
            " Output 3                 0           0\n"
            " Output 4                 0           0\n"
            " Output 5                 0           0\n"
            " Output 6                 1           0\n"
            " Output 7                 0           0\n"
            " \n"
            " Class              Precision      Recall          F1     Records\n"
            " Output 1             0.50000     1.00000     0.66667           1\n"
            " Output 2             1.00000     1.00000     1.00000           1\n"
            " Output 3             1.00000     1.00000     1.00000           1\n"
            " Output 4             1.00000     1.00000     1.00000           1\n"
            " Output 5             1.00000     1.00000     1.00000           1\n"
            " Output 6             1.00000     1.00000     1.00000           1\n"
            " Output 7             0.00000     0.00000     0.00000           1\n");
}

// Without a given threshold a one-output network takes the midpoint of the training set's
// targets in data units (the test record's target 100 plays no part).
TEST(ClassificationReportTest, OneOutputDefaultsToTheTrainingTargetsMidpoint) {
  NetRecord net = Net({{20}, {50}, {100}, {30}}, {{20}, {50}, {100}, {30}});
  net.targ_norm = 1;
  net.OutMin[0] = 0;
  net.OutMax[0] = 100;
  net.trainPats = 3;
  net.testPats = 1;
  net.TrainIdx = {0, 1, 3};
  net.TestIdx = {2};
  for (int r = 0; r < 4; ++r) {
    net.Targets[r][0] = ScaleValue(net.Targets[r][0], 0, 100);
    net.OutputLayer().Out[r][0] = ScaleValue(net.OutputLayer().Out[r][0], 0, 100);
  }
  const float midpoint = MidpointThreshold(net);
  EXPECT_NEAR(midpoint, 35.0f, 1e-4f);
  const std::string text = Saved(net);
  EXPECT_NE(text.find(CFormat(" Rule:          output above %f\n", double(midpoint))),
            std::string::npos)
      << text;
  // The test record (100 against 100) is "above" on both sides.
  EXPECT_NE(text.find(" TEST DATA:  1 records\n Accuracy:       100.00%  (1 of 1)\n"),
            std::string::npos)
      << text;
}

TEST(ClassificationTest, ClassifiersHaveTwoOrMoreOutputsAndTargetsOfZeroOrOne) {
  EXPECT_TRUE(IsClassifier(Net({{0.3f, 0.7f}, {0.9f, 0.2f}}, {{0, 1}, {1, 0}})));
  EXPECT_FALSE(IsClassifier(Net({{0.3f, 0.7f}, {0.9f, 0.2f}}, {{0, 1}, {0.5f, 0}})));
  EXPECT_FALSE(IsClassifier(Net({{0.3f}, {0.9f}}, {{0}, {1}})));
  // Targets scaled into the band are 0 and 1 again in data units.
  NetRecord scaled = Net({{0.3f, 0.7f}, {0.9f, 0.2f}}, {{0, 1}, {1, 0}});
  scaled.targ_norm = 1;
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 2; ++i) {
      scaled.OutMin[i] = 0;
      scaled.OutMax[i] = 1;
      scaled.Targets[r][i] = ScaleValue(scaled.Targets[r][i], 0, 1);
    }
  EXPECT_TRUE(IsClassifier(scaled));
}

TEST(ClassificationTest, LargestOutputAccuracyOfASetOfRecords) {
  const NetRecord net = Net({{0.9f, 0.1f}, {0.4f, 0.6f}, {0.2f, 0.8f}, {0.3f, 0.7f}},
                            {{1, 0}, {1, 0}, {0, 1}, {0, 1}});
  const int32_t some[] = {0, 1, 3};
  EXPECT_DOUBLE_EQ(LargestOutputAccuracy(net, nullptr, 4), 75.0);
  EXPECT_DOUBLE_EQ(LargestOutputAccuracy(net, some, 3), 200.0 / 3);
  EXPECT_DOUBLE_EQ(LargestOutputAccuracy(net, some, 0), 0.0);
}

}  // namespace
}  // namespace kova
