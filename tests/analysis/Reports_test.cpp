// The text reports: whole small reports compared with hand-written text (as the browser's Save
// As writes them), the prompt conversion, the enabling rules and the out-of-memory path.
#include "analysis/Reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "analysis/ReportFile.h"
#include "analysis/SavedReport.h"
#include "engine/Storage.h"

namespace kova {
namespace {

using test::SavedReport;

// A 2-2-2 network (Sigmoid hidden layer, Tanh output layer) trained 12 iterations over four
// records whose outputs and targets are set by hand, unscaled:
//   output 1: 0.25 0.5 0.875 1   targets 0.25 0.625 0.75 1
//   output 2: 0.5  0.5 0.5   0.5 targets -0.5 0.5   0.5  1
NetRecord TrainedNet() {
  // The record is built in three steps: sizes and counts, then AllocateStorage, then values. The
  // arrays written further down depend on those sizes, so a change to nUnits or nPats belongs
  // above the allocation.
  NetRecord net;
  net.NetName = "demo";
  net.nLayers = 3;
  net.Layers[0].nUnits = net.Layers[1].nUnits = net.Layers[2].nUnits = 2;
  net.Layers[1].TransFunc = kSigmoid;
  net.Layers[2].TransFunc = kTanh;
  net.nPats = net.trainPats = 4;
  EXPECT_EQ(AllocateStorage(net), 1);
  net.RunMode = kTrainingMode;
  // Marks the records as having targets, which the statistics and checking reports need in recall.
  // With both scaling flags at 0, the reports show the stored outputs and targets as they are.
  net.RecTargets = 1;
  net.pat_norm = net.targ_norm = 0;
  // Record indices start at 0 here, while the outputs report numbers the records from 1.
  net.TrainIdx = {0, 1, 2, 3};
  net.Iteration = 12;
  // The error, rate and momentum are stored values that the information report prints as they
  // stand: 0.125000, 0.250000 and 0.500000. They are not worked out from the outputs below, so
  // changing those outputs leaves these expected lines alone.
  net.RmsTrain = 0.125f;
  net.Eta = 0.25f;
  net.Alpha = 0.5f;
  net.FastProp = 0;
  net.TrainFiles = {"in.dat", "in.dat", 1, 3};
  // All these values are exact in binary floating point, so the errors are exact too. That matters
  // for the tolerance cases: record 4 of output 2 has an error of exactly 0.5 - 1 = -0.5, which
  // must meet a tolerance of 0.5 without rounding.
  const float x0[] = {0.25f, 0.5f, 0.875f, 1}, y0[] = {0.25f, 0.625f, 0.75f, 1};
  const float y1[] = {-0.5f, 0.5f, 0.5f, 1};
  for (int r = 0; r < 4; ++r) {
    net.OutputLayer().Out[r][0] = x0[r];
    // A constant second output has no variance, so its correlation is expected to be printed as
    // 0.0000e+00, whatever the targets are.
    net.OutputLayer().Out[r][1] = 0.5f;
    net.Targets[r][0] = y0[r];
    net.Targets[r][1] = y1[r];
  }
  // Both tables are indexed by layer, receiving node and sending node. For example w[0][1][0] =
  // 1.5 becomes Layers[1].W[1][0], which the weights report lists as layer 2, node 2, connection
  // 1.
  const float w[2][2][2] = {{{0.5f, -0.25f}, {1.5f, 2}}, {{-1, 0.75f}, {3.25f, -0.5f}}};
  // The -1e-7 is too small for the six decimals of the delta column but keeps its sign, so the
  // report shows -0.000000 next to the plain 0.000000 of the true zeros.
  const float dw[2][2][2] = {{{0.01f, -0.02f}, {0, 0.125f}}, {{0.001f, 0}, {0, -1e-7f}}};
  for (int l = 1; l <= 2; ++l)
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        net.Layers[l].W[j][i] = w[l - 1][j][i];
        net.Layers[l].dW[j][i] = dw[l - 1][j][i];
      }
      // Index 2 is one past the two sending nodes and holds the bias weight. The 9 differs from
      // every listed weight, so a bias row slipping into the report would be easy to spot.
      net.Layers[l].W[j][2] = 9;  // bias weights are not listed
    }
  return net;
}

// The same network with record 3 (the third) as its test set, labelled outputs, two removed
// connections and a name longer than the information report's width.
NetRecord TrainedNetWithTestSet() {
  NetRecord net = TrainedNet();
  net.NetName = "A network whose name runs on past the seventy bytes of an information line";
  // The two counts must add up to nPats and match the index lists. Index 2 is the test record, so
  // the outputs report marks record 3 with an asterisk, and the training sections work on records
  // 1, 2 and 4 only.
  net.trainPats = 3;
  net.testPats = 1;
  net.TrainIdx = {0, 1, 3};
  net.TestIdx = {2};
  net.overMeth = kTestRandom;
  net.RmsTest = 0.375f;
  // Only the input flag is turned on. The information report then says YES for inputs and NO for
  // outputs, and the outputs and targets stay unscaled, so the figures can still be compared with
  // those of the plain network.
  net.pat_norm = 1;
  net.OutLabelsOK = 1;
  // The second label has 23 characters, longer than some reports have room for. It is cut to 13
  // characters in the statistics, cut to 15 in the outputs report and printed whole in the
  // checking reports.
  net.OutLabels = {"Alpha", "AVeryLongLabelName12345"};
  net.FullConnect = 0;
  // All entries are set to 1 first, the bias column at index 2 included, because an entry of 0
  // stands for a removed connection. Just the two zeros that follow should then be listed.
  for (int l = 1; l <= 2; ++l)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 3; ++i) net.Layers[l].Mask[j][i] = 1;
  // Mask is indexed by receiving node, then sending node. With counting from 1, Mask[1][0] of
  // Layers[1] is reported as from layer 1 node 1 to layer 2 node 2.
  net.Layers[1].Mask[1][0] = 0;
  net.Layers[2].Mask[0][1] = 0;
  return net;
}

// Recall over the first three records without targets.
NetRecord RecalledNetWithoutTargets() {
  NetRecord net = TrainedNet();
  net.RunMode = kRecallMode;
  net.RecTargets = 0;
  net.Iteration = 5;
  // In recall all three counts are equal and both index lists name the same records. The reports
  // still show a single RECALL DATA section, although testPats is not 0.
  net.nPats = net.trainPats = net.testPats = 3;
  net.TrainIdx = net.TestIdx = {0, 1, 2};
  return net;
}

// Recall with targets over three records, scaled targets: output 1 ranges 10 .. 20 (fixed form),
// output 2 0 .. 200000 (exponent form in the outputs report). In data units:
//   output 1: 15 20 10         targets 15 10 20
//   output 2: 1e5 2e5 1e5      targets 1e5 1e5 2e5
NetRecord RecalledScaledNet() {
  NetRecord net = RecalledNetWithoutTargets();
  net.NetName = "scaled";
  net.RecTargets = 1;
  net.targ_norm = 1;
  net.OutMin[0] = 10;
  net.OutMax[0] = 20;
  net.OutMin[1] = 0;
  net.OutMax[1] = 200000;
  // The scaled values 0.15 and 0.85 stand for the two ends of the output's range and 0.5 for its
  // middle. Output 1, ranging from 10 to 20, therefore turns 0.5, 0.85 and 0.15 into 15, 20 and
  // 10.
  const float x[3][2] = {{0.5f, 0.5f}, {0.85f, 0.85f}, {0.15f, 0.5f}};
  const float y[3][2] = {{0.5f, 0.5f}, {0.15f, 0.5f}, {0.85f, 0.85f}};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 2; ++i) {
      net.OutputLayer().Out[r][i] = x[r][i];
      net.Targets[r][i] = y[r][i];
    }
  return net;
}

// Both ends of output 1's range below 0.00025: exponent form, whatever the values.
NetRecord RecalledTinyRangeNet() {
  NetRecord net = RecalledScaledNet();
  net.OutMin[0] = 0.0001f;
  net.OutMax[0] = 0.0002f;
  // One record is enough to show the number form, and the outputs report follows nPats, so two
  // lines come out. The stored 0.5 is the middle of 0.0001 and 0.0002, hence 1.5000e-04.
  net.nPats = 1;
  return net;
}

// Rows have a 13-character label after the leading space, then four columns of 15. Errors are
// output minus target, and Std Dev is the root of their mean square without taking the bias off.
// For output 2 of the plain network the errors are 1, 0, 0 and -0.5: the bias is 0.5 / 4 = 0.125,
// Std Dev is sqrt(1.25 / 4) = 0.55902 and the largest error is 1.
constexpr const char* kStatHead =
    " Node                 Std Dev           Bias      Max Error    Correlation\n"
    " ----                 -------           ----      ---------    -----------\n";
// Shared by the tolerance and threshold cases. In a threshold report Correct and Wrong need not
// add up to the number of records, because an output that passes no threshold is not counted: with
// an upper threshold of 0.8, output 1 counts only 0.875 and 1, and output 2 counts nothing.
constexpr const char* kCheckHead =
    " Node                      Correct       Wrong\n"
    " ----                      -------       -----\n";

// One row of the table: a network, the report to write about it and the complete text expected
// back.
struct ReportCase {
  const char* name;
  // A function rather than a finished record, so each test builds its own network when it runs.
  // The allocation and its EXPECT_EQ are thus not executed while the static table is being set up.
  NetRecord (*net)();
  ReportKind kind;
  // The order is tolerance, upper threshold, lower threshold. An empty entry means that no value
  // was given, which is different from a value of 0.
  CheckValues values;
  std::string expected;
};

// The long network name shows where each report cuts its lines: at 80 characters in the statistics
// and checking reports, 79 in the outputs report and 70 in the information report. In the inverted
// threshold case, output 1 has three values above 0.3 and two below 0.6, so 0.5 is counted on both
// sides and the total is 5 for four records.
const ReportCase kCases[] = {
    {"StatisticsOneSection",
     TrainedNet,
     ReportKind::kStatistics,
     {},
     std::string(" Network Statistics\n"
                 " \n"
                 " Network Name:  demo\n"
                 " Iterations:    12\n"
                 " \n"
                 " TRAINING DATA:\n") +
         kStatHead +
         " 1                    0.08839     0.0000e+00        0.12500        0.95626\n"
         " 2                    0.55902        0.12500        1.00000     0.0000e+00\n"},
    {"StatisticsWithTestSetAndLabels",
     TrainedNetWithTestSet,
     ReportKind::kStatistics,
     {},
     std::string(
         " Network Statistics\n"
         " \n"
         " Network Name:  A network whose name runs on past the seventy bytes of an inform\n"
         " Iterations:    12\n"
         " \n"
         " TRAINING DATA:\n") +
         kStatHead +
         " Alpha                0.07217       -0.04167        0.12500        0.98198\n"
         " AVeryLongLabe        0.64550        0.16667        1.00000     0.0000e+00\n"
         " \n"
         " TEST DATA:\n" +
         kStatHead +
         " Alpha                0.12500        0.12500        0.12500     0.0000e+00\n"
         " AVeryLongLabe     0.0000e+00     0.0000e+00     0.0000e+00     0.0000e+00\n"},
    // An error exactly at the tolerance (0.5 on output 2) counts as Wrong.
    {"ToleranceOneSection",
     TrainedNet,
     ReportKind::kTolerance,
     {0.5f, {}, {}},
     std::string(" Tolerance Checking\n"
                 " \n"
                 " Network Name:  demo\n"
                 " Iterations:    12\n"
                 " Tolerance:     0.500000\n"
                 " \n"
                 " TRAINING DATA:\n") +
         kCheckHead +
         " 1                               4           0\n"
         " 2                               2           2\n"},
    {"ToleranceWithTestSetAndLabels",
     TrainedNetWithTestSet,
     ReportKind::kTolerance,
     {0.5f, {}, {}},
     std::string(
         " Tolerance Checking\n"
         " \n"
         " Network Name:  A network whose name runs on past the seventy bytes of an inform\n"
         " Iterations:    12\n"
         " Tolerance:     0.500000\n"
         " \n"
         " TRAINING DATA:\n") +
         kCheckHead +
         " Alpha                           3           0\n"
         " AVeryLongLabelName12345         1           2\n"
         " \n"
         " TEST DATA:\n" +
         kCheckHead +
         " Alpha                           1           0\n"
         " AVeryLongLabelName12345         1           0\n"},
    // Only a lower threshold: outputs below it, Wrong when the target has the other sign.
    {"ThresholdLowerOnly",
     TrainedNet,
     ReportKind::kThreshold,
     {{}, {}, 0.6f},
     std::string(" Threshold Checking\n"
                 " \n"
                 " Network Name:  demo\n"
                 " Iterations:    12\n"
                 " Lower Threshold:     0.600000\n"
                 " \n"
                 " TRAINING DATA:\n") +
         kCheckHead +
         " 1                               2           0\n"
         " 2                               3           1\n"},
    {"ThresholdUpperOnly",
     TrainedNet,
     ReportKind::kThreshold,
     {{}, 0.8f, {}},
     std::string(" Threshold Checking\n"
                 " \n"
                 " Network Name:  demo\n"
                 " Iterations:    12\n"
                 " Upper Threshold:     0.800000\n"
                 " \n"
                 " TRAINING DATA:\n") +
         kCheckHead +
         " 1                               2           0\n"
         " 2                               0           0\n"},
    // A lower threshold above the upper one counts an output between them twice.
    {"ThresholdBothInverted",
     TrainedNet,
     ReportKind::kThreshold,
     {{}, 0.3f, 0.6f},
     std::string(" Threshold Checking\n"
                 " \n"
                 " Network Name:  demo\n"
                 " Iterations:    12\n"
                 " Thresholds:     0.300000, 0.600000\n"
                 " \n"
                 " TRAINING DATA:\n") +
         kCheckHead +
         " 1                               5           0\n"
         " 2                               6           2\n"},
    {"InformationFullyConnected",
     TrainedNet,
     ReportKind::kInformation,
     {},
     " Network Name:         demo\n"
     " \n"
     " Number of Layers:     3\n"
     " \n"
     " Input Layer:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Linear\n"
     " Hidden Layer 1:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Sigmoid\n"
     " Output Layer:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Tanh\n"
     " \n"
     " Connections:FULL\n"
     " \n"
     " Training Information:\n"
     "   Iterations:         12\n"
     "   Training Error:     0.125000\n"
     "   Learn Rate:         0.250000\n"
     "   Momentum Factor:    0.500000\n"
     "   Dora-Zodu Coef:     0.000000\n"
     " \n"
     "   Input Node File:    in.dat\n"
     "   Input Start Column: 1\n"
     "   Normalize Inputs:   NO\n"
     " \n"
     "   Output Node File:   in.dat\n"
     "   Output Start Column:3\n"
     "   Normalize Outputs:  NO\n"
     " \n"
     "   Training Patterns:  4\n"
     "   Test Patterns:      0\n"},
    {"InformationRemovedConnectionsAndTestSet",
     TrainedNetWithTestSet,
     ReportKind::kInformation,
     {},
     " Network Name:         A network whose name runs on past the seventy b\n"
     " \n"
     " Number of Layers:     3\n"
     " \n"
     " Input Layer:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Linear\n"
     " Hidden Layer 1:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Sigmoid\n"
     " Output Layer:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Tanh\n"
     " \n"
     " Connections Removed:\n"
     "   From:  Layer 1 Node 1    To: Layer 2 Node 2\n"
     "   From:  Layer 2 Node 2    To: Layer 3 Node 1\n"
     " \n"
     " Training Information:\n"
     "   Iterations:         12\n"
     "   Training Error:     0.125000\n"
     "   Test Set Error:     0.375000\n"
     "   Learn Rate:         0.250000\n"
     "   Momentum Factor:    0.500000\n"
     "   Dora-Zodu Coef:     0.000000\n"
     " \n"
     "   Input Node File:    in.dat\n"
     "   Input Start Column: 1\n"
     "   Normalize Inputs:   YES\n"
     " \n"
     "   Output Node File:   in.dat\n"
     "   Output Start Column:3\n"
     "   Normalize Outputs:  NO\n"
     " \n"
     "   Training Patterns:  3\n"
     "   Test Patterns:      1\n"
     "   Inclusion Method:   RANDOM\n"},
    {"InformationInRecallStopsAfterTheLayers",
     RecalledNetWithoutTargets,
     ReportKind::kInformation,
     {},
     " Network Name:         demo\n"
     " \n"
     " Number of Layers:     3\n"
     " \n"
     " Input Layer:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Linear\n"
     " Hidden Layer 1:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Sigmoid\n"
     " Output Layer:\n"
     "   Nodes:              2\n"
     "   Transfer Function:  Tanh\n"},
    // The first hidden layer is "2" here; bias weights are not listed.
    {"Weights",
     TrainedNet,
     ReportKind::kWeights,
     {},
     " Network Weights and Current Adjustment Deltas\n"
     " \n"
     " Network Name:  demo\n"
     " Iterations:    12\n"
     " \n"
     " Layer   Node   Connection          Weight      Weight Delta\n"
     " -----   ----   ----------          ------      ------------\n"
     "  2         1       1              0.50000        0.010000\n"
     "  2         1       2             -0.25000       -0.020000\n"
     "  2         2       1              1.50000        0.000000\n"
     "  2         2       2              2.00000        0.125000\n"
     "  3         1       1             -1.00000        0.001000\n"
     "  3         1       2              0.75000        0.000000\n"
     "  3         2       1              3.25000        0.000000\n"
     "  3         2       2             -0.50000       -0.000000\n"},
    {"OutputsTraining",
     TrainedNet,
     ReportKind::kOutputs,
     {},
     " Targets and Network Outputs\n"
     " \n"
     " Network Name:  demo\n"
     " Iterations:    12\n"
     " \n"
     "   1 => Output Node 1   (target,output) =      0.25000,      0.25000\n"
     "   1 => Output Node 2   (target,output) =     -0.50000,      0.50000\n"
     "   2 => Output Node 1   (target,output) =      0.62500,      0.50000\n"
     "   2 => Output Node 2   (target,output) =      0.50000,      0.50000\n"
     "   3 => Output Node 1   (target,output) =      0.75000,      0.87500\n"
     "   3 => Output Node 2   (target,output) =      0.50000,      0.50000\n"
     "   4 => Output Node 1   (target,output) =      1.00000,      1.00000\n"
     "   4 => Output Node 2   (target,output) =      1.00000,      0.50000\n"},
    {"OutputsWithTestSetAndLabels",
     TrainedNetWithTestSet,
     ReportKind::kOutputs,
     {},
     " Targets and Network Outputs\n"
     " \n"
     " Network Name:  A network whose name runs on past the seventy bytes of an infor\n"
     " Iterations:    12\n"
     " (Note: * = Test Pattern)\n"
     " \n"
     "   1 => Alpha           (target,output) =      0.25000,      0.25000\n"
     "   1 => AVeryLongLabelN (target,output) =     -0.50000,      0.50000\n"
     "   2 => Alpha           (target,output) =      0.62500,      0.50000\n"
     "   2 => AVeryLongLabelN (target,output) =      0.50000,      0.50000\n"
     "   3*=> Alpha           (target,output) =      0.75000,      0.87500\n"
     "   3*=> AVeryLongLabelN (target,output) =      0.50000,      0.50000\n"
     "   4 => Alpha           (target,output) =      1.00000,      1.00000\n"
     "   4 => AVeryLongLabelN (target,output) =      1.00000,      0.50000\n"},
    // Std Dev, Bias and Max Error in data units; each column picks its own form.
    {"StatisticsRecallScaled",
     RecalledScaledNet,
     ReportKind::kStatistics,
     {},
     std::string(" Network Statistics\n"
                 " \n"
                 " Network Name:  scaled\n"
                 " \n"
                 " RECALL DATA:\n") +
         kStatHead +
         " 1                    8.16497     0.0000e+00       10.00000       -1.00000\n"
         " 2                81649.65625     0.0000e+00     1.0000e+05       -0.50000\n"},
    // A tolerance of 5 is 5 in the units of the target file.
    {"ToleranceRecallScaled",
     RecalledScaledNet,
     ReportKind::kTolerance,
     {5.0f, {}, {}},
     std::string(" Tolerance Checking\n"
                 " \n"
                 " Network Name:  scaled\n"
                 " Tolerance:     5.000000\n"
                 " \n"
                 " RECALL DATA:\n") +
         kCheckHead +
         " 1                               1           2\n"
         " 2                               1           2\n"},
    {"OutputsRecallScaled",
     RecalledScaledNet,
     ReportKind::kOutputs,
     {},
     " Targets and Network Outputs\n"
     " \n"
     " Network Name:  scaled\n"
     " \n"
     "   1 => Output Node 1   (target,output) =     15.00000,     15.00000\n"
     "   1 => Output Node 2   (target,output) =   1.0000e+05,   1.0000e+05\n"
     "   2 => Output Node 1   (target,output) =     10.00000,     20.00000\n"
     "   2 => Output Node 2   (target,output) =   1.0000e+05,   2.0000e+05\n"
     "   3 => Output Node 1   (target,output) =     20.00000,     10.00000\n"
     "   3 => Output Node 2   (target,output) =   2.0000e+05,   1.0000e+05\n"},
    {"OutputsTinyRange",
     RecalledTinyRangeNet,
     ReportKind::kOutputs,
     {},
     " Targets and Network Outputs\n"
     " \n"
     " Network Name:  scaled\n"
     " \n"
     "   1 => Output Node 1   (target,output) =   1.5000e-04,   1.5000e-04\n"
     "   1 => Output Node 2   (target,output) =   1.0000e+05,   1.0000e+05\n"},
    {"OutputsRecallWithoutTargets",
     RecalledNetWithoutTargets,
     ReportKind::kOutputs,
     {},
     " Network Outputs\n"
     " \n"
     " Network Name:  demo\n"
     " \n"
     "   1 => Output Node 1   =      0.25000\n"
     "   1 => Output Node 2   =      0.50000\n"
     "   2 => Output Node 1   =      0.50000\n"
     "   2 => Output Node 2   =      0.50000\n"
     "   3 => Output Node 1   =      0.87500\n"
     "   3 => Output Node 2   =      0.50000\n"},
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when it prints a
// parameter. Without it a failure message would show the raw bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportTextTest : public ::testing::TestWithParam<ReportCase> {};

// SavedReport writes a real report file and converts it back to text, so the record width and the
// removal of trailing spaces are tested along with the content. Blank lines come back as one
// space, which is why the expected texts contain " \n" and not a bare line feed.
TEST_P(ReportTextTest, WritesTheWholeReport) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(SavedReport(c.net(), c.kind, c.values), c.expected);
}

// The case name becomes the end of the test name. GoogleTest accepts only letters, digits and
// underscores there and requires the names to be unique, so a new row needs a name that follows
// both rules.
INSTANTIATE_TEST_SUITE_P(Fixtures, ReportTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportTest, CorrelationOfConstantDataIsZero) {
  // Four targets of 0.07 (not exact in float) give float sums with n sumYY - sumY^2 > 0, and
  // the formula alone a correlation of 0.00329 with outputs 0.5, 1, 1.5, 2.
  NetRecord net = TrainedNet();
  // The outputs vary and only the targets are constant, so the zero has to come from recognising
  // the constant targets and not from a numerator that happens to vanish.
  for (int r = 0; r < 4; ++r) {
    net.Targets[r][0] = 0.07f;
    net.OutputLayer().Out[r][0] = 0.5f * float(r + 1);
  }
  const std::string text = SavedReport(net, ReportKind::kStatistics);
  // Searching with the line feed in front finds the row of node 1 and not a 1 inside some other
  // line. Adding 1 then steps over that line feed.
  const size_t start = text.find("\n 1 ") + 1;
  const std::string line = text.substr(start, text.find('\n', start) - start);
  // The correlation is the last column and starts at 59: a leading space, 13 characters of label
  // and three columns of 15.
  EXPECT_EQ(line.substr(59), "     0.0000e+00") << line;
}

TEST(ReportTest, NamesAndLabelsEndAtANul) {
  NetRecord net = TrainedNetWithTestSet();
  // The explicit length is needed to get the NUL and the text after it into the string, since the
  // constructor without a length would stop at the NUL. The 10 counts three letters, the NUL and
  // six more letters.
  net.NetName = std::string("net\0hidden", 10);
  net.OutLabels[0] = std::string("Al\0pha", 6);
  const std::string text = SavedReport(net, ReportKind::kOutputs);
  EXPECT_NE(text.find("\n Network Name:  net\n"), std::string::npos) << text;
  // The label is padded after it has been ended at the NUL, so "Al" still fills its 15 characters
  // and the columns behind it stay in line.
  EXPECT_NE(text.find("\n   1 => Al              (target,output) =      0.25000,      0.25000\n"),
            std::string::npos)
      << text;
}

TEST(ReportTest, ThresholdSignTestUsesTheFloatProduct) {
  // 1e-30 x -1e-30 underflows to -0 in float: not below 0, so Correct.
  NetRecord net = TrainedNet();
  // Only record 1 is left in the count, so each row shows the verdict on a single output and
  // target pair.
  net.nPats = net.trainPats = 1;
  net.OutputLayer().Out[0][0] = 1e-30f;
  net.Targets[0][0] = -1e-30f;
  net.OutputLayer().Out[0][1] = 0.5f;
  net.Targets[0][1] = -0.25f;
  // The upper threshold of 0 is a given value and not a missing one, and both outputs lie above
  // it. Output 2 is the control: 0.5 x -0.25 = -0.125 is below 0, so it counts as Wrong. In double
  // the product for output 1 would be about -1e-60 and would be Wrong as well.
  const std::string text = SavedReport(net, ReportKind::kThreshold, {{}, 0.0f, {}});
  EXPECT_NE(text.find(" 1                               1           0\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find(" 2                               0           1\n"), std::string::npos)
      << text;
}

TEST(ReportTest, PromptAnswersConvertLikeAtofRoundedToFloat) {
  struct Case {
    std::optional<std::string> answer;
    std::optional<float> value;
  };
  // The longest answer accepted has 38 characters. The limit is on length and not on size: 39 ones
  // would be about 1.1e38, which a float can still hold, yet that answer gives no value.
  const std::string longest(38, '1');
  // An empty answer gives no value, but one space or plain text gives 0. Conversion stops at the
  // first character that does not fit, so "2e" and "3e+" keep the number before the incomplete
  // exponent. Infinity, nan and hexadecimal input give 0, where the C library's atof would accept
  // them. Values out of float range become 0 or infinity.
  const Case cases[] = {
      {std::nullopt, std::nullopt},  // Cancel
      {"", std::nullopt},
      {std::string(39, '1'), std::nullopt},
      {longest, float(atof(longest.c_str()))},
      {"0.25", 0.25f},
      {"  \t-1.5e1xyz", -15.0f},
      {"+.5", 0.5f},
      {"7.", 7.0f},
      {"2e", 2.0f},
      {"3e+", 3.0f},
      {"1e-50", 0.0f},
      {"0.1", 0.1f},
      {"abc", 0.0f},
      {" ", 0.0f},
      {"inf", 0.0f},
      {"nan", 0.0f},
      {"0x10", 0.0f},
      {"-", 0.0f},
      {"1e39", HUGE_VALF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("<cancel>"));
    EXPECT_EQ(PromptNumber(c.answer), c.value);
  }
}

TEST(ReportTest, EnablingRulesFollowTheModeIterationAndTargets) {
  NetRecord training = TrainedNet();
  NetRecord recall = RecalledNetWithoutTargets();
  const ReportKind all[] = {ReportKind::kStatistics,    ReportKind::kTolerance,
                            ReportKind::kThreshold,     ReportKind::kInformation,
                            ReportKind::kWeights,       ReportKind::kOutputs,
                            ReportKind::kClassification};
  for (ReportKind kind : all) {
    SCOPED_TRACE(GetReportInfo(kind).word);
    // Two iterations are the least that enable a report in training, and the limit is the same for
    // every kind, even for the information report.
    training.Iteration = 2;
    EXPECT_TRUE(ReportEnabled(training, kind));
    training.Iteration = 1;
    EXPECT_FALSE(ReportEnabled(training, kind));
    // These four kinds compare outputs with targets, so in recall they depend on RecTargets. The
    // weights report stays disabled in recall with or without targets, which leaves information
    // and outputs as the two that need nothing more.
    const bool needsTargets = kind == ReportKind::kStatistics || kind == ReportKind::kTolerance ||
                              kind == ReportKind::kThreshold || kind == ReportKind::kClassification;
    recall.RecTargets = 0;
    EXPECT_EQ(ReportEnabled(recall, kind), !needsTargets && kind != ReportKind::kWeights);
    recall.RecTargets = 1;
    EXPECT_EQ(ReportEnabled(recall, kind), kind != ReportKind::kWeights);
  }
}

// A missing value is not an error: the report ends with kDone before its first line, headings
// included. The second call passes a tolerance to the threshold report, which must not take it for
// a threshold.
TEST(ReportTest, ChecksWithoutTheirValuesWriteNothing) {
  struct Sink : ReportSink {
    // Counts the line and then reports success, so the writer would carry on if it had anything to
    // write.
    bool Line(const std::string&) override { return ++lines, true; }
    int lines = 0;
  } sink;
  const NetRecord net = TrainedNet();
  EXPECT_EQ(WriteReport(net, ReportKind::kTolerance, {}, sink), ReportStatus::kDone);
  EXPECT_EQ(WriteReport(net, ReportKind::kThreshold, {1.0f, {}, {}}, sink), ReportStatus::kDone);
  EXPECT_EQ(sink.lines, 0);
}

// Memory that fails from the n-th section array on.
class FailingMemory : public ReportMemory {
 public:
  explicit FailingMemory(int okCalls) : ok_(okCalls) {}
  // The counter goes down on every call, including the failing ones, so once it is used up all
  // later calls fail too. The base class is not called on a failure.
  bool Zeros(std::vector<float>& v, size_t n) override {
    return ok_-- > 0 && ReportMemory::Zeros(v, n);
  }
  // Both overloads draw on the same counter, so okCalls counts float and integer arrays together
  // in the order the report asks for them.
  bool Zeros(std::vector<int32_t>& v, size_t n) override {
    return ok_-- > 0 && ReportMemory::Zeros(v, n);
  }

 private:
  // How many more requests succeed. It falls below 0 once requests start to fail.
  int ok_;
};

TEST(ReportTest, OutOfMemoryForAnySectionArrayEndsTheReport) {
  struct Sink : ReportSink {
    bool Line(const std::string&) override { return true; }
  } sink;
  // The network with a test set is used because it gives two sections, so a failure can also be
  // placed in the second one.
  const NetRecord net = TrainedNetWithTestSet();
  // Tolerance and upper threshold are both given, since a check without its value would finish
  // with kDone before asking for memory.
  const CheckValues values{0.5f, 0.5f, {}};
  // Statistics: one block per section; checks: Correct and Wrong per section; classification:
  // one matrix per section.
  const std::pair<ReportKind, int> cases[] = {
      {ReportKind::kStatistics, 0},    {ReportKind::kStatistics, 1},
      {ReportKind::kTolerance, 0},     {ReportKind::kTolerance, 1},
      {ReportKind::kThreshold, 3},     {ReportKind::kClassification, 0},
      {ReportKind::kClassification, 1}};
  for (const auto& [kind, okCalls] : cases) {
    FailingMemory memory(okCalls);
    EXPECT_EQ(WriteReport(net, kind, values, sink, memory), ReportStatus::kOutOfMemory)
        << GetReportInfo(kind).word << " " << okCalls;
  }
  // Two arrays for each of two sections make four requests, so exactly four successes must be
  // enough. A report asking for a fifth array would fail here.
  FailingMemory enough(4);
  EXPECT_EQ(WriteReport(net, ReportKind::kTolerance, values, sink, enough), ReportStatus::kDone);
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// A million records: each report must write well under a second per 100,000 lines, into a real
// report file.
TEST(ReportSpeedTest, MillionRecordReportsAreWrittenQuickly) {
#ifdef KOVA_SANITIZED
  // GTEST_SKIP returns from the test, so the million records are not even allocated in such a
  // build.
  GTEST_SKIP() << "speed is not measured under the sanitizers";
#endif
  NetRecord net;
  net.nLayers = 3;
  net.Layers[0].nUnits = net.Layers[1].nUnits = 1;
  net.Layers[2].nUnits = 1;
  net.nPats = net.trainPats = 1000000;
  ASSERT_EQ(AllocateStorage(net), 1);
  net.RunMode = kRecallMode;
  net.RecTargets = 1;
  net.OutMin[0] = -3;
  net.OutMax[0] = 40;
  for (int r = 0; r < net.nPats; ++r) {
    // The values run from 0.15 to just under 0.85. The outputs repeat every 997 records and the
    // targets every 991, so the two drift apart and the errors vary from record to record.
    net.OutputLayer().Out[r][0] = 0.15f + 0.7f * float(r % 997) / 997.0f;
    net.Targets[r][0] = 0.15f + 0.7f * float(r % 991) / 991.0f;
  }
  for (ReportKind kind : {ReportKind::kStatistics, ReportKind::kOutputs}) {
    ReportFile file(GetReportInfo(kind).width);
    ASSERT_TRUE(file.ok());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WriteReport(net, kind, {}, file), ReportStatus::kDone);
    // Close is inside the timed span, so the time it takes to finish the file counts as well.
    file.Close();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::FILE* f = std::fopen(file.Path().c_str(), "rb");
    // The limit below depends on the lines really written, so they are counted in the finished
    // file. Path and Width are still used after Close, and the file is removed only after the
    // count.
    const long lines = ReportLineCount(f, file.Width());
    std::fclose(f);
    file.Remove();
    // The statistics report has few lines and gets the minimum of one second. The outputs report
    // has one line per record here, so its limit is about 10 seconds.
    EXPECT_LT(seconds, std::max(1.0, double(lines) / 100000.0))
        << GetReportInfo(kind).word << ": " << lines << " lines";
  }
}

}  // namespace
}  // namespace kova
