// The series builders: history thinning and titles, the scatter graph with and without test
// curves, the three layouts of the output sequence, the error and input sequences in data
// units with node clamping and labels, the analyses' graphs, and the colour contour graph.
#include "graph/SeriesBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/HistoryStore.h"
#include "graph/Analyses.h"
#include "model/Normalise.h"
#include "support/TestNet.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::SizeNet;

// Returns n consecutive values starting at from; Range(1, 6) is the x column of a curve over all
// six records, whose pattern numbers count from 1.
std::vector<float> Range(float from, int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(from + float(i));
  return v;
}

// A trained 2-2-3 network over six records: test records 1 and 4 chosen at random, scaled
// outputs and targets that differ per record and node, and a data range of its own per node.
struct Fixture {
  NetRecord net;
  // Outputs rise and targets fall with the record, and both shift a little with the node, so a
  // builder that mixes up records, nodes, or outputs and targets gives a different figure.
  Fixture() {
    SizeNet(net, {2, 2, 3}, 6);
    net.RunMode = kTrainingMode;
    net.RecTargets = 1;
    net.overMeth = kTestRandom;
    net.trainPats = 4;
    net.testPats = 2;
    // Indices count from 0 while the graphs number records from 1: test records 1 and 4 appear at
    // x = 2 and 5.
    net.TrainIdx = {0, 2, 3, 5};
    net.TestIdx = {1, 4};
    for (int32_t r = 0; r < 6; ++r) {
      for (int32_t j = 0; j < 3; ++j) {
        net.OutputLayer().Out[r][j] = 0.2f + 0.1f * float(r) + 0.01f * float(j);
        net.Targets[r][j] = 0.8f - 0.1f * float(r) - 0.02f * float(j);
      }
      for (int32_t i = 0; i < 2; ++i) net.Layers[0].Out[r][i] = 0.15f + 0.1f * float(r + i);
    }
    // Node ranges are -10 .. 5, -20 .. 10 and -30 .. 15, so unscaling with a neighbour's range
    // shows up in the expected values.
    for (int32_t j = 0; j < 3; ++j) {
      net.OutMin[j] = -10.0f * float(j + 1);
      net.OutMax[j] = 5.0f * float(j + 1);
    }
    net.InMin[0] = 100, net.InMax[0] = 200;
    net.InMin[1] = -1, net.InMax[1] = 1;
    net.OutLabels = {"Alpha", "Beta", "Gamma"};
    net.InLabels = {"Left", "Right"};
  }
  // Turns the trained network into a recall. Both index lists then hold all six records and
  // testPats is 6, so a builder has to go by RunMode: judged by testPats alone it would draw a
  // test curve that repeats the first one.
  void Recall(bool targets) {
    net.RunMode = kRecallMode;
    net.RecTargets = targets;
    net.trainPats = net.testPats = 6;
    net.TrainIdx = net.TestIdx = {0, 1, 2, 3, 4, 5};
  }
  // Expected output in data units. The record r counts from 0 but the node j from 1, like the node
  // number given to the builders; j = 0 would read before the arrays. It unscales whatever
  // targ_norm says, so tests with targ_norm 0 compare with the raw value instead.
  float Out(int32_t r, int32_t j) const {
    return UnscaleValue(net.OutputLayer().Out[r][j - 1], net.OutMin[j - 1], net.OutMax[j - 1]);
  }
  float Targ(int32_t r, int32_t j) const {
    return UnscaleValue(net.Targets[r][j - 1], net.OutMin[j - 1], net.OutMax[j - 1]);
  }
};

// Covers the thinning first and the titles after it; the second half reads the store that the last
// size left on disk.
TEST(BuildHistoryGraph, ThinsLargeStoresAndTitlesEachColumn) {
  test::ScratchDir dir;
  const std::string path = dir.File("history");
  // Opens with "wb", so each call replaces the store before it. Every column gets a figure of its
  // own: record 3 holds iteration 30 and then 3, 3.5, 0.003, -3, 6, 103 and 203, which tells a
  // wrongly chosen column from the right one.
  auto writeStore = [&](int records, size_t extraBytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < records; ++i) {
      const float v = float(i + 1);
      AppendHistory(f, {10 * (i + 1), v, v + 0.5f, v / 1000, -v, v * 2, v + 100, v + 200});
    }
    const char junk[31] = {};
    std::fwrite(junk, 1, extraBytes, f);  // a record cut short
    std::fclose(f);
  };
  struct Size {
    int records;
    size_t extra;
    int32_t points, firstRecord, lastRecord;  // 1-based records shown
  };
  // Every (n / 500 + 1)th record is shown, ending with the last. 1200 records give a step of 3, so
  // records 3, 6 .. 1200 make 400 points; 500 give a step of 2 and 250 points; 499 are all shown.
  // The extra bytes are less than a record and must not count: after 499 records, rounding up
  // would reach 500 and halve the curve.
  const Size sizes[] = {
      {1200, 0, 400, 3, 1200}, {499, 20, 499, 1, 499}, {500, 0, 250, 2, 500}, {3, 31, 3, 1, 3}};
  for (const Size& s : sizes) {
    writeStore(s.records, s.extra);
    CURVE_DEF g;
    BuildHistoryGraph(g, GraphKind::RmsTrainHistory, path);
    ASSERT_EQ(g.nCurves, 1);
    ASSERT_EQ(g.nPoints[0], s.points) << s.records;
    ASSERT_EQ(g.X[0].size(), size_t(s.points));
    EXPECT_EQ(g.X[0].front(), float(10 * s.firstRecord)) << s.records;
    EXPECT_EQ(g.X[0].back(), float(10 * s.lastRecord)) << s.records;
    EXPECT_EQ(g.Y[0].back(), float(s.lastRecord)) << s.records;
  }

  struct Kind {
    GraphKind kind;
    const char *title, *yTitle;
    float lastFigure;  // of record 3
  };
  // The last figure of each row is that kind's column in record 3 of the store written above, so a
  // change to the last entry of sizes or to writeStore has to be carried over here.
  const Kind kinds[] = {
      {GraphKind::RmsTrainHistory, "Root Mean Square Error of Training Set", "RMS Error", 3},
      {GraphKind::RmsTestHistory, "Root Mean Square Error of Test Set", "RMS Error", 3.5f},
      {GraphKind::EtaHistory, "Learn Rate (ETA) History", "ETA", 3.0f / 1000},
      {GraphKind::CorrTrainHistory, "Correlation Coefficient History", "Correlation Coef.", -3},
      {GraphKind::CorrTestHistory, "Test Set Correlation Coefficient History",
       "Test Correlation Coef.", 6},
      {GraphKind::TolTrainHistory, "Predictions Within Tolerance", "Percent Correct", 103},
      {GraphKind::TolTestHistory, "Test Set Predictions Within Tolerance", "Percent Correct", 203},
  };
  for (const Kind& k : kinds) {
    CURVE_DEF g;
    BuildHistoryGraph(g, k.kind, path);
    EXPECT_EQ(g.Title, k.title);
    EXPECT_EQ(g.XTitle, "Iteration");
    EXPECT_EQ(g.YTitle, k.yTitle);
    ASSERT_EQ(g.nPoints[0], 3);
    EXPECT_EQ(g.Y[0][2], k.lastFigure) << k.title;
    EXPECT_EQ(g.PenStyle[0], 0);
    EXPECT_EQ(g.PenWidth[0], 1);
    EXPECT_EQ(g.Marker[0], kNoMarker);
    EXPECT_EQ(g.Color[0], kBlue);
    EXPECT_EQ(g.Legend[0], "");
    // Equal limits mean that the x range is not fixed, unlike the scatter graph's -0.1 .. 1.1.
    EXPECT_EQ(g.FixedXMin, g.FixedXMax);
  }

  // A store that does not exist still gives one curve, with no points, and the full title, so the
  // graph can be shown before the first record is written.
  CURVE_DEF missing;
  BuildHistoryGraph(missing, GraphKind::EtaHistory, dir.File("none"));
  EXPECT_EQ(missing.nCurves, 1);
  EXPECT_EQ(missing.nPoints[0], 0);
  EXPECT_EQ(missing.Title, "Learn Rate (ETA) History");
}

// Each point is one output node of one record, target on x and output on y, walked record by
// record and node by node within it. Both axes stay in scaled units, so nodes with different data
// ranges share one plot.
TEST(BuildScatterGraph, TargetsAgainstOutputsInScaledUnits) {
  Fixture f;
  CURVE_DEF g;
  BuildScatterGraph(g, f.net);
  ASSERT_EQ(g.nCurves, 3);
  EXPECT_EQ(g.nPoints[0], 4 * 3);
  EXPECT_EQ(g.nPoints[1], 2 * 3);
  EXPECT_EQ(g.nPoints[2], 101);
  // Curve 1: record 1's three nodes, then record 4's.
  EXPECT_EQ(g.X[1][0], f.net.Targets[1][0]);
  EXPECT_EQ(g.Y[1][2], f.net.OutputLayer().Out[1][2]);
  EXPECT_EQ(g.X[1][3], f.net.Targets[4][0]);
  // Point 11 is the last of 4 x 3: the fourth training record, which is record 5, and its third
  // node.
  EXPECT_EQ(g.Y[0][11], f.net.OutputLayer().Out[5][2]);
  // The agreement line has 101 points in steps of 0.01 from 0 to 1. Each is computed as a double
  // product and then rounded to float; adding up a float step could miss this exact comparison.
  EXPECT_EQ(g.X[2][37], float(37 * 0.01));
  EXPECT_EQ(g.Y[2][100], 1.0f);
  EXPECT_EQ(g.Title, "Scatter Comparison of Normalized Targets vs. Net Outputs");
  EXPECT_EQ(g.XTitle, "Training Targets");
  EXPECT_EQ(g.YTitle, "Network Outputs");
  const struct {
    int32_t pen, width, marker;
    Colour colour;
    const char* legend;
  } styles[] = {{5, 2, kCircle, kBlue, "Training Patterns"},
                {5, 2, kSquare, kGreen, "Test Patterns"},
                {0, 2, kNoMarker, kRed, "Optimal Agreement"}};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(g.PenStyle[c], styles[c].pen) << c;
    EXPECT_EQ(g.PenWidth[c], styles[c].width) << c;
    EXPECT_EQ(g.Marker[c], styles[c].marker) << c;
    EXPECT_EQ(g.Color[c], styles[c].colour) << c;
    EXPECT_EQ(g.Legend[c], styles[c].legend) << c;
  }
  // The limits are stored as float, so the expected values are rounded the same way; float(-0.1)
  // and the double -0.1 are not equal.
  EXPECT_EQ(g.FixedXMin, float(-0.1));
  EXPECT_EQ(g.FixedXMax, float(1.1));
  EXPECT_EQ(g.FixedYMin, float(-0.1));
  EXPECT_EQ(g.FixedYMax, float(1.1));

  // A recall, with unscaled targets: two curves, every record, the fixed range kept.
  f.Recall(true);
  f.net.targ_norm = 0;
  CURVE_DEF r;
  BuildScatterGraph(r, f.net);
  // Without a test curve the agreement line moves up to index 1, so its place depends on the mode.
  ASSERT_EQ(r.nCurves, 2);
  EXPECT_EQ(r.nPoints[0], 6 * 3);
  EXPECT_EQ(r.nPoints[1], 101);
  EXPECT_EQ(r.Legend[1], "Optimal Agreement");
  EXPECT_EQ(r.Title, "Scatter Comparison of Targets vs. Network Outputs");
  EXPECT_EQ(r.FixedYMax, float(1.1));
}

// Node 2 is drawn throughout, a middle node that neither clamping nor a default of the first or
// last node would give by chance.
TEST(BuildOutputSequenceGraph, ThreeLayoutsInDataUnits) {
  struct Curve {
    int32_t points, pen, width, marker;
    Colour colour;
    const char* legend;
  };
  struct Case {
    const char* name;
    int mode;  // 0 training with test set, 1 training without, 2 recall, 3 recall without targets
    int32_t overMeth;
    std::vector<Curve> curves;
    const char* title;
  };
  // Markers appear for the random test set, whose records lie scattered through the sequence; a
  // test set in one block is drawn without them. Where a test set exists the targets still form
  // one curve over all six records, while the outputs split into 4 and 2.
  const Case cases[] = {
      {"random test set",
       0,
       kTestRandom,
       {{4, 5, 1, kSquare, kGreen, "Training Outputs"},
        {2, 5, 1, kCircle, kBlue, "Test Outputs"},
        {6, 2, 1, kNoMarker, kRed, "Training Set Targets"}},
       "Output Node 2 - Targets/Outputs vs Pattern Number"},
      {"test set at the end",
       0,
       kTestEnd,
       {{4, 0, 1, kNoMarker, kGreen, "Training Outputs"},
        {2, 0, 1, kNoMarker, kBlue, "Test Outputs"},
        {6, 2, 1, kNoMarker, kRed, "Training Set Targets"}},
       "Output Node 2 - Targets/Outputs vs Pattern Number"},
      {"no test set",
       1,
       kTestRandom,
       {{6, 0, 1, kNoMarker, kGreen, "Network Outputs"},
        {6, 2, 1, kNoMarker, kRed, "Network Targets"}},
       "Output Node 2 - Targets/Outputs vs Pattern Number"},
      {"recall with targets",
       2,
       kTestNone,
       {{6, 0, 1, kNoMarker, kGreen, "Network Outputs"},
        {6, 2, 1, kNoMarker, kRed, "Network Targets"}},
       "Output Node 2 - Targets/Outputs vs Pattern Number"},
      {"recall without targets",
       3,
       kTestNone,
       {{6, 0, 2, kNoMarker, kGreen, "Network Outputs"}},
       "Output Node 2 - Outputs vs Pattern Number"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, because the modes below change the index lists, counts and run
    // mode.
    Fixture f;
    f.net.overMeth = c.overMeth;
    // overMeth stays kTestRandom here although no test records are left, so the layout has to
    // follow testPats and not the selection method alone.
    if (c.mode == 1) {
      f.net.testPats = 0, f.net.trainPats = 6;
      f.net.TrainIdx = {0, 1, 2, 3, 4, 5};
      f.net.TestIdx.clear();
    }
    if (c.mode >= 2) f.Recall(c.mode == 2);
    CURVE_DEF g;
    BuildOutputSequenceGraph(g, f.net, 2);
    ASSERT_EQ(g.nCurves, int(c.curves.size())) << c.name;
    for (int k = 0; k < g.nCurves; ++k) {
      const Curve& e = c.curves[size_t(k)];
      EXPECT_EQ(g.nPoints[k], e.points) << c.name << " curve " << k;
      EXPECT_EQ(g.PenStyle[k], e.pen) << c.name << " curve " << k;
      EXPECT_EQ(g.PenWidth[k], e.width) << c.name << " curve " << k;
      EXPECT_EQ(g.Marker[k], e.marker) << c.name << " curve " << k;
      EXPECT_EQ(g.Color[k], e.colour) << c.name << " curve " << k;
      EXPECT_EQ(g.Legend[k], e.legend) << c.name << " curve " << k;
    }
    EXPECT_EQ(g.Title, c.title) << c.name;
    EXPECT_EQ(g.XTitle, "Pattern Sequence");
    EXPECT_EQ(g.YTitle, c.mode == 3 ? "Network Outputs" : "Targets/Net Outputs") << c.name;
    if (c.mode == 0) {
      // Curve 1 walks the test records 1 and 4; the targets run over every record.
      EXPECT_EQ(g.X[1], (std::vector<float>{2, 5}));
      EXPECT_EQ(g.Y[1], (std::vector<float>{f.Out(1, 2), f.Out(4, 2)}));
      // The second training record is record 2, since record 1 belongs to the test set, hence x =
      // 3.
      EXPECT_EQ(g.X[0][1], 3.0f);
      EXPECT_EQ(g.X[2], Range(1, 6));
      EXPECT_EQ(g.Y[2][4], f.Targ(4, 2));
    } else {
      EXPECT_EQ(g.X[0], Range(1, 6)) << c.name;
      EXPECT_EQ(g.Y[0][3], f.Out(3, 2)) << c.name;
    }
  }

  // Node numbers out of range show node 1 or the last node; labels name the node.
  Fixture f;
  CURVE_DEF low, high, labelled;
  BuildOutputSequenceGraph(low, f.net, 0);
  BuildOutputSequenceGraph(high, f.net, 9);
  EXPECT_EQ(low.Title, "Output Node 1 - Targets/Outputs vs Pattern Number");
  EXPECT_EQ(high.Title, "Output Node 3 - Targets/Outputs vs Pattern Number");
  EXPECT_EQ(high.Y[0][0], f.Out(0, 3));
  // The fixture fills OutLabels from the start, and the titles above still used numbers: the names
  // count only once OutLabelsOK is set.
  f.net.OutLabelsOK = 1;
  BuildOutputSequenceGraph(labelled, f.net, 3);
  EXPECT_EQ(labelled.Title, "Output Gamma - Targets/Outputs vs Pattern Number");
  // With targ_norm 0 the values are taken as they are, so the expected figure is the layer's own
  // output and not f.Out.
  f.net.targ_norm = 0;
  CURVE_DEF scaled;
  BuildOutputSequenceGraph(scaled, f.net, 3);
  EXPECT_EQ(scaled.Y[0][0], f.net.OutputLayer().Out[0][2]);
}

// Three networks states in turn: a random test set drawn with markers, a test set at the beginning
// drawn as lines, and a recall with a single curve.
TEST(BuildErrorSequenceGraph, TargetMinusOutputOfTheNode) {
  Fixture f;
  CURVE_DEF g;
  // Node 0 differs from the output sequence, where it is clamped to node 1; here each node
  // overwrites the one before it, so node 3 is what the titles and values show.
  BuildErrorSequenceGraph(g, f.net, 0);  // every node in turn: the last remains
  ASSERT_EQ(g.nCurves, 2);
  EXPECT_EQ(g.nPoints[0], 4);
  EXPECT_EQ(g.nPoints[1], 2);
  EXPECT_EQ(g.X[0], (std::vector<float>{1, 3, 4, 6}));
  // Point 1 is training record 2. Its scaled target is 0.8 - 0.2 - 0.04 = 0.56 and its output 0.2
  // + 0.2 + 0.02 = 0.42; each is unscaled with node 3's range before the subtraction, so the error
  // is in data units.
  EXPECT_EQ(g.Y[0][1], f.Targ(2, 3) - f.Out(2, 3));
  EXPECT_EQ(g.Y[1][1], f.Targ(4, 3) - f.Out(4, 3));
  EXPECT_EQ(g.Legend[0], "Train Output - Target (Node 3)");
  EXPECT_EQ(g.Legend[1], "Test Output - Target (Node 3)");
  EXPECT_EQ(g.Title, "Targets - Network Output Error vs Input Sequence Number - Output Node 3");
  EXPECT_EQ(g.XTitle, "Input Sequence");
  EXPECT_EQ(g.YTitle, "Error");
  EXPECT_EQ(g.PenStyle[0], 5);
  EXPECT_EQ(g.Marker[0], kSquare);
  EXPECT_EQ(g.Marker[1], kCircle);
  EXPECT_EQ(g.Color[0], kRed);
  EXPECT_EQ(g.Color[1], kBlue);

  f.net.overMeth = kTestBeginning;
  f.net.OutLabelsOK = 1;
  CURVE_DEF lines;
  // A negative number is clamped to node 1, unlike 0, which runs through every node.
  BuildErrorSequenceGraph(lines, f.net, -4);
  EXPECT_EQ(lines.Legend[0], "Train Output - Alpha");
  EXPECT_EQ(lines.Legend[1], "Test Output - Alpha");
  EXPECT_EQ(lines.Title, "Targets - Network Output Error vs Input Sequence Number - Output Alpha");
  EXPECT_EQ(lines.PenStyle[0], 0);
  EXPECT_EQ(lines.PenStyle[1], 2);
  EXPECT_EQ(lines.Marker[0], kNoMarker);

  f.Recall(true);
  // Set back to the random selection on purpose, so that the plain style below can only come from
  // the recall.
  f.net.overMeth = kTestRandom;
  CURVE_DEF recall;
  BuildErrorSequenceGraph(recall, f.net, 2);
  ASSERT_EQ(recall.nCurves, 1);
  EXPECT_EQ(recall.nPoints[0], 6);
  EXPECT_EQ(recall.PenStyle[0], 0);  // the random selection's style needs test curves
  EXPECT_EQ(recall.Y[0][5], f.Targ(5, 2) - f.Out(5, 2));
}

// Inputs follow the same split into training and test records as the outputs, but are unscaled
// with InMin and InMax of their own node: -1 .. 1 for input 2.
TEST(BuildInputSequenceGraph, InputInDataUnitsOfItsOwnRange) {
  Fixture f;
  CURVE_DEF g;
  BuildInputSequenceGraph(g, f.net, 7);  // clamped to input 2
  ASSERT_EQ(g.nCurves, 2);
  EXPECT_EQ(g.Y[1][0], UnscaleValue(f.net.Layers[0].Out[1][1], -1, 1));
  EXPECT_EQ(g.X[1], (std::vector<float>{2, 5}));
  EXPECT_EQ(g.Legend[0], "Training Patterns");
  EXPECT_EQ(g.Legend[1], "Test Patterns");
  EXPECT_EQ(g.Color[0], kGreen);
  EXPECT_EQ(g.Color[1], kRed);
  EXPECT_EQ(g.Marker[0], kSquare);
  EXPECT_EQ(g.Title, "Input Node 2");
  EXPECT_EQ(g.XTitle, "Input Sequence Number");
  EXPECT_EQ(g.YTitle, "Node Value");

  f.Recall(false);
  f.net.InLabelsOK = 1;
  // Inputs have a switch of their own, pat_norm; with it off, record 2 of input 1 shows its stored
  // 0.35 and not a value in 100 .. 200.
  f.net.pat_norm = 0;
  CURVE_DEF r;
  BuildInputSequenceGraph(r, f.net, 0);  // clamped to input 1
  ASSERT_EQ(r.nCurves, 1);
  EXPECT_EQ(r.nPoints[0], 6);
  EXPECT_EQ(r.Legend[0], "");
  EXPECT_EQ(r.PenStyle[0], 0);
  EXPECT_EQ(r.Y[0][2], f.net.Layers[0].Out[2][0]);
  EXPECT_EQ(r.Title, "Input - Left");
}

// Both graphs take figures that are already computed and put them at x = 1 .. n. The fixed x range
// 0 .. n + 1, here 0 .. 3, leaves a free place on either side of the first and last node; y stays
// automatic.
TEST(AnalysisGraphs, StrengthsAndContributionsWithTheirFixedXRange) {
  Fixture f;
  const std::vector<float> strengths = {40, 60};
  CURVE_DEF h;
  BuildHiddenStrengthsGraph(h, f.net, 1, strengths);
  EXPECT_EQ(h.nCurves, 1);
  EXPECT_EQ(h.X[0], (std::vector<float>{1, 2}));
  EXPECT_EQ(h.Y[0], strengths);
  EXPECT_EQ(h.Title, "Cumulative Connection Strengths From Nodes in Hidden Layer 1");
  EXPECT_EQ(h.XTitle, "Node Number");
  EXPECT_EQ(h.YTitle, "Connection Strength");
  EXPECT_EQ(h.Marker[0], kSquare);
  EXPECT_EQ(h.Color[0], kRed);
  EXPECT_EQ(h.FixedXMin, 0.0f);
  EXPECT_EQ(h.FixedXMax, 3.0f);
  EXPECT_EQ(h.FixedYMin, h.FixedYMax);

  // Node numbers behave as in the error graph: 0 ends with the last node, 3, and a negative one is
  // clamped to 1. With labels on, the name replaces the words "Output Node" and the number.
  const std::vector<float> shares = {75, 25};
  const struct {
    int32_t node;
    int labels;
    const char* title;
  } cases[] = {{0, 0, "Percent Contributions From Inputs on Output Node 3"},
               {-1, 0, "Percent Contributions From Inputs on Output Node 1"},
               {2, 1, "Percent Contributions From Inputs on Beta"}};
  for (const auto& c : cases) {
    f.net.OutLabelsOK = c.labels;
    CURVE_DEF g;
    BuildContributionsGraph(g, f.net, c.node, shares);
    EXPECT_EQ(g.Title, c.title);
    EXPECT_EQ(g.Y[0], shares);
    EXPECT_EQ(g.XTitle, "Input Node");
    EXPECT_EQ(g.YTitle, "Percent Contribution");
    EXPECT_EQ(g.FixedXMax, 3.0f);
  }
  // The input labels name the x ticks when the data file gives them.
  for (const int32_t labels : {0, 1}) {
    // InLabels is filled in both passes, so the empty XNames in the first one shows that the flag
    // decides and not the presence of names.
    f.net.InLabelsOK = labels;
    f.net.InLabels = {"Left", "Right"};
    CURVE_DEF g;
    BuildContributionsGraph(g, f.net, 1, shares);
    const std::vector<std::string> names =
        labels ? std::vector<std::string>{"Left", "Right"} : std::vector<std::string>{};
    EXPECT_EQ(g.XNames, names);
  }
}

// A 2-3-2 network with random weights and its contour grid of inputs 2 and 1 on output 2.
struct ContourFixture {
  NetRecord net;
  std::vector<float> block;
  // The seed repeats the weights on one platform, but the standard leaves the distribution's
  // algorithm open, so another library may give other weights. The tests therefore compare the
  // graph with block and its own extremes and not with constants.
  explicit ContourFixture(uint32_t seed) {
    SizeNet(net, {2, 3, 2}, 3);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> weight(-4, 4);
    // k runs up to and including the size of the layer before, because the last weight of each row
    // is the bias.
    for (int i = 1; i < 3; ++i)
      for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
        for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k) net.Layers[i].W[j][k] = weight(gen);
    net.InMin[0] = 10, net.InMax[0] = 30;
    net.InMin[1] = -2, net.InMax[1] = 2;
    net.OutMin[0] = 0, net.OutMax[0] = 1;
    net.OutMin[1] = 50, net.OutMax[1] = 80;
    net.InLabels = {"Width", "Depth"};
    net.OutLabels = {"Cost", "Yield"};
    // Fills block with two leading values and then the 40 x 40 grid. EXPECT is used since a fatal
    // ASSERT returns from its function and does not compile in a constructor.
    EXPECT_EQ(SampleContourGrid(net, 2, 1, 2, block), 1);
  }
};

TEST(BuildContourGraph, GridLevelsAndPolygons) {
  struct Case {
    int32_t patNorm, targNorm;
    float x39, y1560;  // x of column 39 (input 2), y of row 39 (input 1)
  };
  // With both switches off the axes run over the scaled 0 .. 1. With them on, x takes input 2's
  // range, so column 39 is 1 x 4 - 2 = 2, and y takes input 1's range, so row 39 is 30.
  const Case cases[] = {{0, 0, 1.0f, 1.0f}, {1, 1, float(1.0 * 4.0f + -2.0f), 30.0f}};
  for (const Case& c : cases) {
    ContourFixture f(5u);
    f.net.pat_norm = c.patNorm;
    f.net.targ_norm = c.targNorm;
    GraphState g;
    ASSERT_EQ(BuildGraph(g, GraphKind::Contours, 2, f.net, {{}, {}, f.block}), 1);
    const ContourData& cd = g.Contour;
    EXPECT_EQ(g.IsContour, 1);
    EXPECT_EQ(cd.ContourOK, 1);
    EXPECT_EQ(cd.NumColors, 256);
    EXPECT_EQ(cd.PaletteR.size(), 256u);
    EXPECT_EQ(cd.FirstInput, 2);
    EXPECT_EQ(cd.SecondInput, 1);
    const CURVE_DEF& cv = g.Curves;
    ASSERT_EQ(cv.nCurves, 1);
    ASSERT_EQ(cv.nPoints[0], 1600);
    EXPECT_EQ(cv.Color[0], kBlack);
    EXPECT_EQ(cv.Marker[0], kNoMarker);
    EXPECT_EQ(cv.FixedXMin, cv.FixedXMax);
    EXPECT_EQ(cv.X[0][0], c.patNorm ? -2.0f : 0.0f);
    // The points are stored row by row with x changing fastest. Index 39 ends the first row, and
    // 1560 = 39 x 40 starts the last one, which is why it shares its x with point 0.
    EXPECT_EQ(cv.X[0][39], c.x39);
    EXPECT_EQ(cv.Y[0][39], cv.Y[0][0]);
    EXPECT_EQ(cv.Y[0][1560], c.y1560);
    EXPECT_EQ(cv.X[0][1560], cv.X[0][0]);
    ASSERT_EQ(cd.Grid.size(), 1600u);
    for (int k = 0; k < 1600; ++k) {
      // Grid values start behind the two leading ones, hence the 2 + k. They are unscaled with
      // output 2's range of 50 .. 80, and only when targ_norm is set.
      const float z = c.targNorm ? UnscaleValue(f.block[2 + k], 50, 80) : f.block[2 + k];
      ASSERT_EQ(cd.Grid[k], z) << k;
    }
    EXPECT_EQ(cd.ZMin, *std::min_element(cd.Grid.begin(), cd.Grid.end()));
    EXPECT_EQ(cd.ZMax, *std::max_element(cd.Grid.begin(), cd.Grid.end()));
    ASSERT_EQ(cd.Levels.size(), 256u);
    EXPECT_EQ(cd.Levels[0], cd.ZMin);
    // 256 levels span 255 steps, so level 0 is ZMin and level 17 lies 17 / 255, a fifteenth, of
    // the way up. The casts repeat the builder's rounding for an exact match; the last level is
    // compared with a tolerance, as rounding may keep it off ZMax.
    EXPECT_EQ(cd.Levels[17], cd.ZMin + float(float(17 * (cd.ZMax - cd.ZMin)) / 255));
    EXPECT_NEAR(cd.Levels[255], cd.ZMax, 1e-5 * std::fabs(cd.ZMax));
    // 40 x 40 points enclose 39 x 39 = 1521 cells, and two pieces per cell make 3042. Levels that
    // cross a cell cut it further, so a grid with a slope has more.
    EXPECT_GT(cd.Polygons.size(), 3042u);
    EXPECT_EQ(cv.Title, "Input nodes 2, 1 Influence on Output node 2");
    EXPECT_EQ(cv.XTitle, "Input Node 2");
    EXPECT_EQ(cv.YTitle, "Input Node 1");
    EXPECT_EQ(cv.Legend[0], "Output 2");
  }

  // Labels; ten colours; a flat grid (no tie moves anything: the level spacing is 0).
  ContourFixture f(9u);
  f.net.InLabelsOK = f.net.OutLabelsOK = 1;
  // The fill starts at 2 to keep the block's two leading values; overwriting them would spoil more
  // than the grid.
  std::fill(f.block.begin() + 2, f.block.end(), 0.5f);
  GraphState g;
  ASSERT_EQ(BuildGraph(g, GraphKind::Contours, 1, f.net, {{}, {}, f.block}, 10), 1);
  EXPECT_EQ(g.Curves.Title, "Inputs Depth, Width Influence on Output Cost");
  EXPECT_EQ(g.Curves.XTitle, "Depth");
  EXPECT_EQ(g.Curves.YTitle, "Width");
  EXPECT_EQ(g.Curves.Legend[0], "Cost");
  EXPECT_EQ(g.Contour.NumColors, 10);
  EXPECT_EQ(g.Contour.Levels.size(), 10u);
  EXPECT_EQ(g.Contour.ZMin, g.Contour.ZMax);
  // Equal values give no crossings, which leaves exactly the two pieces for each of the 1521
  // cells.
  EXPECT_EQ(g.Contour.Polygons.size(), 3042u);
  EXPECT_EQ(g.Contour.Ties, 0);

  // A grid of equal values but one: every equal neighbour pair moves.
  f.net.targ_norm = 0;
  // Raises the last grid point, a corner. The span becomes 0.5 .. 1, so the level spacing is no
  // longer 0 and the tie rule has something to move by. targ_norm is off so that the untouched
  // points can be compared with 0.5 itself.
  f.block[2 + 1599] = 1.0f;
  GraphState tied;
  ASSERT_EQ(BuildGraph(tied, GraphKind::Contours, 1, f.net, {{}, {}, f.block}, 10), 1);
  EXPECT_EQ(tied.Contour.ContourOK, 1);
  EXPECT_GT(tied.Contour.Ties, 1000);
  EXPECT_EQ(tied.Contour.Grid[0], 0.5f);  // the grid is kept as it was before the tie rule

  // A block too short for a grid leaves the graph unusable, not out of bounds.
  GraphState shortBlock;
  // Two values are as many as stand in front of the grid, so not a single grid point follows them.
  // ContourOK is what a caller has to look at before it draws.
  const std::vector<float> two = {1, 2};
  BuildGraph(shortBlock, GraphKind::Contours, 1, f.net, {{}, {}, two});
  EXPECT_EQ(shortBlock.Contour.ContourOK, 0);
}

// The windows' and kova-cli's rule over the states a session goes through: one digit per kind
// 0 .. 14.
TEST(GraphEnabled, FollowsTheIterationTargetsAndTestSet) {
  // Digit k of enabled belongs to GraphKind(k). Up to iteration 1 only kind 6, the inputs, is on.
  // Iteration 2 adds the kinds that need outputs or weights, iteration 3 the histories of the
  // training set, and a test set kinds 1, 10, 13 and 14. In a recall, targets make the difference
  // for kinds 4 and 5.
  struct State {
    const char* name;
    int32_t mode, iteration, testPats, recTargets;
    const char* enabled;
  } states[] = {
      {"training, iteration 0", kTrainingMode, 0, 2, 1, "000000100000000"},
      {"training, iteration 1", kTrainingMode, 1, 2, 1, "000000100000000"},
      {"training, iteration 2", kTrainingMode, 2, 2, 1, "000111111001000"},
      {"training, iteration 3, no test set", kTrainingMode, 3, 0, 1, "101111111101100"},
      {"training, iteration 3, test set", kTrainingMode, 3, 2, 1, "111111111111111"},
      {"recall without targets", kRecallMode, 5, 0, 0, "101100111101100"},
      {"recall with targets", kRecallMode, 5, 0, 1, "101111111101100"},
  };
  for (const State& s : states) {
    NetRecord net;
    net.RunMode = s.mode;
    net.Iteration = s.iteration;
    net.testPats = s.testPats;
    net.RecTargets = s.recTargets;
    std::string got;
    // The string gets one digit per kind up to kGraphKinds, so a new kind needs another digit in
    // every state above.
    for (int k = 0; k < kGraphKinds; ++k) got += GraphEnabled(net, GraphKind(k)) ? '1' : '0';
    EXPECT_EQ(got, s.enabled) << s.name;
  }
}

TEST(BuildGraph, DispatchesEachKindToItsBuilder) {
  Fixture f;
  test::ScratchDir dir;
  const std::string path = dir.File("history");
  std::FILE* h = std::fopen(path.c_str(), "wb");
  // Seven different figures in a single record: the first y of a history graph tells which column
  // was read.
  AppendHistory(h, {5, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
  std::fclose(h);
  const std::vector<float> values = {10, 90};
  const struct {
    int kind;
    const char* title;
    float y0;
  } cases[] = {
      {0, "Root Mean Square Error of Training Set", 0.1f},
      {1, "Root Mean Square Error of Test Set", 0.2f},
      {2, "Learn Rate (ETA) History", 0.3f},
      {3, "Output Node 1 - Targets/Outputs vs Pattern Number", f.Out(0, 1)},
      {4, "Scatter Comparison of Normalized Targets vs. Net Outputs", f.net.Targets[0][0]},
      {5, "Targets - Network Output Error vs Input Sequence Number - Output Node 1",
       f.Targ(0, 1) - f.Out(0, 1)},
      {6, "Input Node 1", UnscaleValue(f.net.Layers[0].Out[0][0], 100, 200)},
      {7, "Cumulative Connection Strengths From Nodes in Hidden Layer 1", 10},
      {8, "Percent Contributions From Inputs on Output Node 1", 10},
      {9, "Correlation Coefficient History", 0.4f},
      {10, "Test Set Correlation Coefficient History", 0.5f},
      {12, "Predictions Within Tolerance", 0.6f},
      {13, "Test Set Predictions Within Tolerance", 0.7f},
  };
  for (const auto& c : cases) {
    GraphState g;
    // The braces pass the history path, the analysis values and an empty contour block; each
    // builder takes the source it needs, so one set serves all the kinds listed.
    ASSERT_EQ(BuildGraph(g, GraphKind(c.kind), 1, f.net, {path, values, {}}), 1);
    EXPECT_EQ(g.Kind, GraphKind(c.kind));
    EXPECT_EQ(g.Node, 1);
    EXPECT_EQ(g.IsContour, 0);
    EXPECT_EQ(g.Curves.Title, c.title) << c.kind;
    ASSERT_GT(g.Curves.nPoints[0], 0) << c.kind;
    // The scatter graph has its targets on x, so kind 4 is compared there and the others on y.
    EXPECT_EQ(c.kind == 4 ? g.Curves.X[0][0] : g.Curves.Y[0][0], c.y0) << c.kind;
    // A newly built graph starts with its legend on and unplaced, which leaves the first position
    // to the layout.
    EXPECT_EQ(g.LegendOn, 1);
    EXPECT_EQ(g.LegendPos[0], kLegendUnplaced);
  }
}

}  // namespace
}  // namespace kova
