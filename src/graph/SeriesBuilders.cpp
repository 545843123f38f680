// The series builders of every graph kind, the dispatch a NetGraph window runs when made, and
// the graph commands' enabling rule.
#include "graph/SeriesBuilders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/HistoryStore.h"
#include "graph/Analyses.h"
#include "graph/Contour.h"
#include "graph/Palette.h"
#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/Normalise.h"

namespace kova {
namespace {

// PenStyle values handed to SetCurve. With kNoLine a curve has no connecting line, so it is paired
// with a marker that shows its points.
constexpr int32_t kSolid = 0, kDashed = 1, kDotted = 2, kNoLine = 5;
constexpr int kHistoryPoints = 500;  // history stores from this size on are thinned

// printf into a string, cut to fit a text field of `chars` characters (terminator included).
std::string Text(int chars, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The format attribute sits on the separate declaration because GCC does not take it in this place
// on a function definition. It lets the compiler check every caller's arguments against the format
// string.
std::string Text(int chars, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = CFormatV(format, args);
  va_end(args);
  // The last of the chars places belongs to the terminator: with chars 10, a text of 12 characters
  // keeps its first 9.
  if (int(s.size()) > chars - 1) s.resize(size_t(chars - 1));
  return s;
}

const char* Label(const std::vector<std::string>& labels, int32_t node) {
  // Node 0 gives -1, which becomes a huge size_t and fails the test like a node past the end, so
  // both yield an empty text. The pointer refers into the label vector and must not outlive it.
  return size_t(node - 1) < labels.size() ? labels[size_t(node - 1)].c_str() : "";
}

// The lower bound is applied last and wins when hi is below lo: Clamp(5, 1, 0) is 1. std::clamp
// would be undefined for such bounds.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Curve c with `points` zero-filled points and its style.
void SetCurve(CURVE_DEF& g, int c, int32_t points, int32_t pen, int32_t width, int32_t marker,
              Colour colour, const std::string& legend) {
  // A negative count becomes 0 here, so the sizes below cannot wrap to huge values. Builders that
  // know the count pass it and then write by index; those that pass 0 size or append the points
  // afterwards.
  g.nPoints[c] = std::max(points, 0);
  g.X[c].assign(size_t(g.nPoints[c]), 0.0f);
  g.Y[c].assign(size_t(g.nPoints[c]), 0.0f);
  g.PenStyle[c] = pen;
  g.PenWidth[c] = width;
  g.Marker[c] = marker;
  g.Color[c] = colour;
  // The legend goes through "%s" because it may hold a label from the data, and a percent sign in
  // it must not be read as a format.
  g.Legend[c] = Text(kLegendChars, "%s", legend.c_str());
}

void SetTitles(CURVE_DEF& g, const std::string& title, const char* x, const std::string& y) {
  g.Title = Text(kTitleChars, "%s", title.c_str());
  g.XTitle = Text(kAxisTitleChars, "%s", x);
  g.YTitle = Text(kAxisTitleChars, "%s", y.c_str());
}

// The builders take both their number of curves and their choice of record lists from this one
// test, so the two agree.
bool TestCurves(const NetRecord& net) { return net.RunMode == kTrainingMode && net.testPats > 0; }

// The random test selection's style for the training (squares) and test (circles) curves.
void PointsOnly(CURVE_DEF& g) {
  // SetCurve writes the same style fields, so this has to run after it for both curves. A third
  // curve, such as the targets, keeps its line.
  g.PenStyle[0] = g.PenStyle[1] = kNoLine;
  g.Marker[0] = kSquare;
  g.Marker[1] = kCircle;
}

// Values of output node j (1-based) of record r in data units.
float Output(const NetRecord& net, int32_t r, int32_t j) {
  // Nodes are 1-based in the builders but 0-based in the arrays and in the unscaling functions,
  // hence j - 1 in both places.
  return OutputInDataUnits(net, net.OutputLayer().Out[r][j - 1], j - 1);
}
float Target(const NetRecord& net, int32_t r, int32_t j) {
  return OutputInDataUnits(net, net.Targets[r][j - 1], j - 1);
}
float Input(const NetRecord& net, int32_t r, int32_t i) {
  // The inputs are read as the outputs of layer 0, in the scale the network works with, and
  // converted back for display.
  return InputInDataUnits(net, net.Layers[0].Out[r][i - 1], i - 1);
}

// Curve c walks the first `count` records of list: x = record number + 1, y = value(record).
template <class Value>
void Walk(CURVE_DEF& g, int c, const std::vector<int32_t>& list, int32_t count, Value value) {
  // The smaller of the requested count and the list length is used, so no index past the end of
  // the list is read. A negative count gives an empty curve.
  const int32_t n = std::min(count, int32_t(list.size()));
  g.nPoints[c] = std::max(n, 0);
  g.X[c].resize(size_t(g.nPoints[c]));
  g.Y[c].resize(size_t(g.nPoints[c]));
  for (int32_t p = 0; p < n; ++p) {
    g.X[c][p] = float(list[p] + 1);
    g.Y[c][p] = value(list[p]);
  }
}

// Curve c runs over the first nPoints[c] records in order: x = position, y = value(record).
template <class Value>
void InOrder(CURVE_DEF& g, int c, Value value) {
  // Unlike Walk, this does not size the curve: SetCurve must have been given the point count
  // first, because nPoints[c] is the loop's limit and X and Y are written by index.
  for (int32_t r = 0; r < g.nPoints[c]; ++r) {
    g.X[c][r] = float(r + 1);
    g.Y[c][r] = value(r);
  }
}

// One red curve of squares: node k + 1 against values[k] for the first n nodes.
void NodeFigures(CURVE_DEF& g, int32_t n, std::span<const float> values) {
  // The caller has to limit n to the size of values, which is not checked here. Both callers pass
  // the smaller of the node count and the number of figures.
  g.nCurves = 1;
  SetCurve(g, 0, n, kSolid, 1, kSquare, kRed, "");
  for (int32_t k = 0; k < n; ++k) {
    g.X[0][k] = float(k + 1);
    g.Y[0][k] = values[k];
  }
}

const char* HistoryTitle(GraphKind kind) {
  // The default title serves the test tolerance history. The graph of both RMS errors does not get
  // here, since BuildHistoryGraph hands it to its own builder first.
  switch (kind) {
    case GraphKind::RmsTrainHistory:
      return "Root Mean Square Error of Training Set";
    case GraphKind::RmsTestHistory:
      return "Root Mean Square Error of Test Set";
    case GraphKind::EtaHistory:
      return "Learn Rate (ETA) History";
    case GraphKind::CorrTrainHistory:
      return "Correlation Coefficient History";
    case GraphKind::CorrTestHistory:
      return "Test Set Correlation Coefficient History";
    case GraphKind::TolTrainHistory:
      return "Predictions Within Tolerance";
    default:
      return "Test Set Predictions Within Tolerance";
  }
}

const char* HistoryYTitle(GraphKind kind) {
  switch (kind) {
    case GraphKind::RmsTrainHistory:
    case GraphKind::RmsTestHistory:
      return "RMS Error";
    case GraphKind::EtaHistory:
      return "ETA";
    case GraphKind::CorrTrainHistory:
      return "Correlation Coef.";
    case GraphKind::CorrTestHistory:
      return "Test Correlation Coef.";
    default:
      return "Percent Correct";
  }
}

}  // namespace

float HistoryFigure(const HistoryRecord& rec, int column) {
  // The order of this array is the column numbering that the history builders and the snapshot
  // marks rely on, so a new figure must not shift the others.
  const float figures[7] = {rec.RmsTrain, rec.RmsTest,  rec.Eta,    rec.CorrTrain,
                            rec.CorrTest, rec.TolTrain, rec.TolTest};
  // A column outside the table is moved to the nearest end: -1 reads the training RMS error, 7 the
  // test tolerance.
  return figures[std::clamp(column, 0, 6)];
}

namespace {

// Curve c: (iteration, figure of `column`) of records s, 2s, 3s ... (counting from 1) of the
// store, s = n div 500 + 1.
void HistoryCurve(CURVE_DEF& g, int c, const std::vector<HistoryRecord>& records, int column) {
  // Points are appended, so the curve must be empty on entry; the callers ensure it by calling
  // SetCurve with 0 points first.
  const int32_t n = int32_t(records.size());
  // The step keeps every curve below 500 points: 499 records give step 1 and 499 points, 500 give
  // step 2 and 250 points, 1200 give step 3 and 400 points.
  const int32_t step = n / kHistoryPoints + 1;
  g.X[c].reserve(size_t(n / step + 1));
  g.Y[c].reserve(size_t(n / step + 1));
  int32_t counter = 1;
  for (const HistoryRecord& rec : records) {
    // Counting starts at 1, so the first record kept is number s, not number 1. Records after the
    // last multiple of s are left out: 1001 records have step 3, and the curve ends at record 999.
    if (counter == step) {
      g.X[c].push_back(float(rec.Iteration));
      g.Y[c].push_back(HistoryFigure(rec, column));
      // The increment below brings the counter back to 1 for the next record, which keeps the
      // distance at exactly s records.
      counter = 0;
    }
    ++counter;
  }
  // The count is taken from what was really appended, replacing the 0 that SetCurve stored.
  g.nPoints[c] = int32_t(g.X[c].size());
}

std::vector<HistoryRecord> ReadHistoryStore(const std::string& historyPath) {
  std::vector<HistoryRecord> records;
  // A file that cannot be opened is no error here: the list stays empty and the graph shows its
  // titles with a curve of no points.
  if (const UniqueFile f = OpenFile(historyPath, "rb")) records = ReadHistory(f.get());
  return records;
}

}  // namespace

void BuildHistoryGraph(CURVE_DEF& g, GraphKind kind, const std::string& historyPath) {
  // This kind needs two columns, which the single-curve path below cannot supply.
  if (kind == GraphKind::RmsBothHistory) {
    BuildBothRmsHistoryGraph(g, historyPath);
    return;
  }
  g.nCurves = 1;
  SetCurve(g, 0, 0, kSolid, 1, kNoMarker, kBlue, "");
  HistoryCurve(g, 0, ReadHistoryStore(historyPath), HistoryColumn(kind));
  SetTitles(g, HistoryTitle(kind), "Iteration", HistoryYTitle(kind));
}

void BuildBothRmsHistoryGraph(CURVE_DEF& g, const std::string& historyPath) {
  // The store is read once for both curves. They then share the same records and the same step, so
  // point p of each belongs to the same iteration even if the store grows meanwhile.
  const std::vector<HistoryRecord> records = ReadHistoryStore(historyPath);
  g.nCurves = 2;
  SetCurve(g, 0, 0, kSolid, 1, kNoMarker, kBlue, "Training");
  HistoryCurve(g, 0, records, 0);
  SetCurve(g, 1, 0, kDashed, 1, kNoMarker, kRed, "Test");
  HistoryCurve(g, 1, records, 1);
  SetTitles(g, "Root Mean Square Error of Training and Test Sets", "Iteration", "RMS Error");
}

void BuildScatterGraph(CURVE_DEF& g, const NetRecord& net) {
  const int32_t nOut = net.nOutputs();
  const bool test = TestCurves(net);
  g.nCurves = test ? 3 : 2;
  // Curve c: every output node of each record of list, in turn.
  auto walk = [&](int c, const std::vector<int32_t>& list, int32_t count) {
    const int32_t records = std::min(count, int32_t(list.size()));
    // Each record gives one point per output node: 100 records with 3 outputs make 300 points, and
    // node j of the q-th listed record lands at 3q + j.
    g.nPoints[c] = std::max(records, 0) * nOut;
    g.X[c].resize(size_t(g.nPoints[c]));
    g.Y[c].resize(size_t(g.nPoints[c]));
    size_t p = 0;
    for (int32_t q = 0; q < records; ++q)
      for (int32_t j = 0; j < nOut; ++j, ++p) {
        // The values stay in the network's own scale, unlike those of the sequence graphs, so that
        // all output nodes can share one diagonal and one fixed range.
        g.X[c][p] = net.Targets[list[q]][j];
        g.Y[c][p] = net.OutputLayer().Out[list[q]][j];
      }
  };
  SetCurve(g, 0, 0, kNoLine, 2, kCircle, kBlue, "Training Patterns");
  // Without test curves the whole record set is shown, so the limit is nPats and not the size of
  // the training part.
  walk(0, net.TrainIdx, test ? net.trainPats : net.nPats);
  if (test) {
    SetCurve(g, 1, 0, kNoLine, 2, kSquare, kGreen, "Test Patterns");
    walk(1, net.TestIdx, net.testPats);
  }
  // The diagonal takes the last curve, index 1 or 2 depending on whether the test curve exists.
  const int d = g.nCurves - 1;
  SetCurve(g, d, 101, kSolid, 2, kNoMarker, kRed, "Optimal Agreement");
  // 101 points run from 0 to 1 in steps of 0.01 with x equal to y, so a point lying on this line
  // has an output equal to its target.
  for (int i = 0; i <= 100; ++i) g.X[d][i] = g.Y[d][i] = float(i * 0.01);
  SetTitles(g,
            net.targ_norm ? "Scatter Comparison of Normalized Targets vs. Net Outputs"
                          : "Scatter Comparison of Targets vs. Network Outputs",
            "Training Targets", "Network Outputs");
  g.FixedXMin = g.FixedYMin = float(-0.1);
  g.FixedXMax = g.FixedYMax = float(1.1);
}

void BuildOutputSequenceGraph(CURVE_DEF& g, const NetRecord& net, int32_t j) {
  // A node outside the range is moved to the nearest valid one, so node 0 shows the first output
  // here; the error graph treats 0 differently.
  j = Clamp(j, 1, net.nOutputs());
  auto output = [&](int32_t r) { return Output(net, r, j); };
  auto target = [&](int32_t r) { return Target(net, r, j); };
  if (net.RecTargets && TestCurves(net)) {
    g.nCurves = 3;
    SetCurve(g, 0, 0, kSolid, 1, kNoMarker, kGreen, "Training Outputs");
    Walk(g, 0, net.TrainIdx, net.trainPats, output);
    SetCurve(g, 1, 0, kSolid, 1, kNoMarker, kBlue, "Test Outputs");
    Walk(g, 1, net.TestIdx, net.testPats, output);
    // This curve covers all nPats records in record order, so both the training and the test
    // outputs have a target at the same x. InOrder needs the size set here.
    SetCurve(g, 2, net.nPats, kDotted, 1, kNoMarker, kRed, "Training Set Targets");
    InOrder(g, 2, target);
    // Curves 0 and 1 become squares and circles because lines between randomly chosen records
    // would join points that are not neighbours. Curve 2 keeps its dotted line.
    if (net.overMeth == kTestRandom) PointsOnly(g);
  } else if (net.RecTargets) {
    g.nCurves = 2;
    SetCurve(g, 0, net.trainPats, kSolid, 1, kNoMarker, kGreen, "Network Outputs");
    InOrder(g, 0, output);
    SetCurve(g, 1, net.trainPats, kDotted, 1, kNoMarker, kRed, "Network Targets");
    InOrder(g, 1, target);
  } else {
    // Without targets there is nothing to compare with, so a single, thicker curve shows the
    // outputs of all records.
    g.nCurves = 1;
    SetCurve(g, 0, net.nPats, kSolid, 2, kNoMarker, kGreen, "Network Outputs");
    InOrder(g, 0, output);
  }
  const char* what = net.RecTargets ? "Targets/Outputs" : "Outputs";
  const std::string title =
      net.OutLabelsOK
          ? Text(kTitleChars, "Output %s - %s vs Pattern Number", Label(net.OutLabels, j), what)
          : Text(kTitleChars, "Output Node %d - %s vs Pattern Number", j, what);
  SetTitles(g, title, "Pattern Sequence",
            net.RecTargets ? "Targets/Net Outputs" : "Network Outputs");
}

void BuildErrorSequenceGraph(CURVE_DEF& g, const NetRecord& net, int32_t j) {
  // Node 0 draws every output node in turn into the same curves: the last one remains.
  j = j == 0 ? net.nOutputs() : Clamp(j, 1, net.nOutputs());
  // Both values are in data units, and so is the error. It is positive when the network is too
  // low: target 5.0 with output 4.5 gives 0.5.
  auto error = [&](int32_t r) { return Target(net, r, j) - Output(net, r, j); };
  const bool test = TestCurves(net);
  g.nCurves = test ? 2 : 1;
  const std::string train = net.OutLabelsOK
                                ? Text(kLegendChars, "Train Output - %s", Label(net.OutLabels, j))
                                : Text(kLegendChars, "Train Output - Target (Node %d)", j);
  SetCurve(g, 0, 0, kSolid, 1, kNoMarker, kRed, train);
  // Walk plots at the record number, not the place in the list, so training and test errors keep
  // their true positions on the common axis.
  Walk(g, 0, net.TrainIdx, test ? net.trainPats : net.nPats, error);
  if (test) {
    const std::string tested = net.OutLabelsOK
                                   ? Text(kLegendChars, "Test Output - %s", Label(net.OutLabels, j))
                                   : Text(kLegendChars, "Test Output - Target (Node %d)", j);
    SetCurve(g, 1, 0, kDotted, 1, kNoMarker, kBlue, tested);
    Walk(g, 1, net.TestIdx, net.testPats, error);
    if (net.overMeth == kTestRandom) PointsOnly(g);
  }
  // One graph per output node: the title says which ("... - Output virginica").
  const std::string node = net.OutLabelsOK ? Text(kTitleChars, "Output %s", Label(net.OutLabels, j))
                                           : Text(kTitleChars, "Output Node %d", j);
  // SetTitles cuts the joined text to the title length. The node stands last, so a very long label
  // loses its end and not the description before it.
  SetTitles(g, "Targets - Network Output Error vs Input Sequence Number - " + node,
            "Input Sequence", "Error");
}

void BuildInputSequenceGraph(CURVE_DEF& g, const NetRecord& net, int32_t i) {
  i = Clamp(i, 1, net.nInputs());
  auto input = [&](int32_t r) { return Input(net, r, i); };
  const bool test = TestCurves(net);
  g.nCurves = test ? 2 : 1;
  // The legend is only needed to tell two curves apart, so a single curve gets an empty one.
  SetCurve(g, 0, 0, kSolid, 1, kNoMarker, kGreen, test ? "Training Patterns" : "");
  Walk(g, 0, net.TrainIdx, test ? net.trainPats : net.nPats, input);
  if (test) {
    SetCurve(g, 1, 0, kDotted, 1, kNoMarker, kRed, "Test Patterns");
    Walk(g, 1, net.TestIdx, net.testPats, input);
    if (net.overMeth == kTestRandom) PointsOnly(g);
  }
  const std::string title = net.InLabelsOK ? Text(kTitleChars, "Input - %s", Label(net.InLabels, i))
                                           : Text(kTitleChars, "Input Node %d", i);
  SetTitles(g, title, "Input Sequence Number", "Node Value");
}

void BuildHiddenStrengthsGraph(CURVE_DEF& g, const NetRecord& net, int32_t l,
                               std::span<const float> values) {
  // Only layers strictly between the input layer 0 and the last layer count as hidden: with
  // nLayers 4, l may be 1 or 2. Any other l gives 0 units and an empty curve.
  const int32_t units = l >= 1 && l < net.nLayers - 1 ? net.Layers[l].nUnits : 0;
  const int32_t n = std::min(units, int32_t(values.size()));
  NodeFigures(g, n, values);
  SetTitles(g,
            Text(kTitleChars, "Cumulative Connection Strengths From Nodes in Hidden Layer %d", l),
            "Node Number", "Connection Strength");
  g.FixedXMin = 0;
  // The axis follows the size of the layer and not the number of figures. With 5 units it runs
  // from 0 to 6, which keeps the first and last points off the edges.
  g.FixedXMax = float(units + 1);
}

void BuildContributionsGraph(CURVE_DEF& g, const NetRecord& net, int32_t j,
                             std::span<const float> values) {
  // Node 0 must mean the last output here, which Clamp would turn into the first.
  j = InterrogatorOutputNode(j, net.nOutputs());
  const int32_t n = std::min(net.nInputs(), int32_t(values.size()));
  NodeFigures(g, n, values);
  const std::string title =
      net.OutLabelsOK
          ? Text(kTitleChars, "Percent Contributions From Inputs on %s", Label(net.OutLabels, j))
          : Text(kTitleChars, "Percent Contributions From Inputs on Output Node %d", j);
  SetTitles(g, title, "Input Node", "Percent Contribution");
  // Names are appended in node order, so XNames[i - 1] belongs to input i. This holds only if the
  // list is empty on entry.
  if (net.InLabelsOK)
    for (int32_t i = 1; i <= net.nInputs(); ++i) g.XNames.push_back(Label(net.InLabels, i));
  g.FixedXMin = 0;
  g.FixedXMax = float(net.nInputs() + 1);
}

void BuildContourGraph(GraphState& g, const NetRecord& net, int32_t j,
                       std::span<const float> block) {
  ContourData& cd = g.Contour;
  CURVE_DEF& cv = g.Curves;
  j = Clamp(j, 1, net.nOutputs());
  // The block begins with the two 1-based input numbers stored as floats. A block too short to
  // hold them falls back to input 1, so that the titles can still be formed.
  const int32_t a = block.size() > 1 ? Clamp(int32_t(block[0]), 1, net.nInputs()) : 1;
  const int32_t b = block.size() > 1 ? Clamp(int32_t(block[1]), 1, net.nInputs()) : 1;
  cd.FirstInput = a;
  cd.SecondInput = b;
  // The title names inputs and an output, so labels are used only when both sets are present. Each
  // axis title needs just the input labels.
  if (net.OutLabelsOK && net.InLabelsOK)
    cv.Title = Text(kTitleChars, "Inputs %s, %s Influence on Output %s", Label(net.InLabels, a),
                    Label(net.InLabels, b), Label(net.OutLabels, j));
  else
    cv.Title = Text(kTitleChars, "Input nodes %d, %d Influence on Output node %d", a, b, j);
  for (auto [title, node] : {std::pair{&cv.XTitle, a}, std::pair{&cv.YTitle, b}})
    *title = net.InLabelsOK ? Text(kAxisTitleChars, "%s", Label(net.InLabels, node))
                            : Text(kAxisTitleChars, "Input Node %d", node);
  cv.nCurves = 1;
  SetCurve(cv, 0, kContourPoints, kSolid, 1, kNoMarker, kBlack,
           net.OutLabelsOK ? Label(net.OutLabels, j) : Text(kLegendChars, "Output %d", j));
  // At least two colours are needed because the levels divide by n - 1. On this exit the titles
  // are set, but the curve's points are still zeros.
  if (int(block.size()) < kContourBlock || cd.NumColors < 2) {
    cd.ContourOK = 0;
    return;
  }
  // Grid point 40 r + c: column c spans input a, row r input b (0 .. 1, or their data range).
  auto axis = [&](int k, int32_t node) {
    // 40 points have 39 gaps, so k = 0 gives 0 and k = 39 gives exactly 1. With an input range of
    // 10 to 49, k = 13 is a third of the way and gives 23.
    const double t = k / 39.0;
    if (!net.pat_norm) return float(t);
    return float(t * double(float(net.InMax[node - 1] - net.InMin[node - 1])) +
                 net.InMin[node - 1]);
  };
  // The grid values follow the two input numbers, hence the offset of 2. The size check above is
  // what makes this range valid.
  cd.Grid.assign(block.begin() + 2, block.begin() + kContourBlock);
  for (int r = 0; r < kContourSide; ++r)
    for (int c = 0; c < kContourSide; ++c) {
      // Points and grid values share the index 40 r + c: row 2, column 5 is element 85 of X, Y and
      // Grid alike.
      cv.X[0][kContourSide * r + c] = axis(c, a);
      cv.Y[0][kContourSide * r + c] = axis(r, b);
    }
  // Unscaling comes before the search for the range, so ZMin, ZMax and the levels are in the same
  // units as the grid.
  if (net.targ_norm)
    for (float& z : cd.Grid) z = UnscaleValue(z, net.OutMin[j - 1], net.OutMax[j - 1]);
  cd.ZMin = cd.ZMax = cd.Grid[0];
  // A NaN fails both comparisons, so one found after the first point leaves the range as it is.
  for (float z : cd.Grid) {
    if (z < cd.ZMin) cd.ZMin = z;
    if (z > cd.ZMax) cd.ZMax = z;
  }
  const int n = cd.NumColors;
  cd.Levels.assign(size_t(n), 0.0f);
  // The levels are evenly spaced and include both ends: a range of 2 to 11 with 10 colours gives
  // 2, 3, ... 11. The casts round each step to single precision, so removing one may shift a level
  // slightly.
  for (int i = 0; i < n; ++i)
    cd.Levels[i] = cd.ZMin + float(float(float(i) * (cd.ZMax - cd.ZMin)) / float(n - 1));
  std::vector<float> z = cd.Grid;  // the tie rule moves values of this copy
  cd.Polygons.clear();
  cd.ContourOK = GenerateContours(kContourSide, kContourSide, cv.X[0].data(), cv.Y[0].data(),
                                  z.data(), cd.Levels.data(), n, cd.Polygons);
  cd.Ties = 0;  // values the tie rule moved (it never moves a NaN)
  // A NaN differs even from itself, so the first comparison alone would count every NaN as moved;
  // comparing z[k] with itself filters them out.
  for (int k = 0; k < kContourPoints; ++k)
    if (z[k] != cd.Grid[k] && z[k] == z[k]) ++cd.Ties;
}

int BuildGraph(GraphState& g, GraphKind kind, int32_t node, const NetRecord& net,
               const GraphSource& source, int numColors) {
  g.Kind = kind;
  g.Node = node;
  g.IsContour = kind == GraphKind::Contours ? 1 : 0;
  try {
    switch (kind) {
      case GraphKind::OutputSequence:
        BuildOutputSequenceGraph(g.Curves, net, node);
        break;
      case GraphKind::Scatter:
        BuildScatterGraph(g.Curves, net);
        break;
      case GraphKind::ErrorSequence:
        BuildErrorSequenceGraph(g.Curves, net, node);
        break;
      case GraphKind::InputSequence:
        BuildInputSequenceGraph(g.Curves, net, node);
        break;
      case GraphKind::HiddenStrengths:
        BuildHiddenStrengthsGraph(g.Curves, net, node, source.Values);
        break;
      case GraphKind::InputContributions:
        BuildContributionsGraph(g.Curves, net, node, source.Values);
        break;
      case GraphKind::Contours:
        // This is only a starting value: BuildContourGraph sets it to 0 for unusable input and
        // otherwise to the result of the generation.
        g.Contour.ContourOK = 1;
        // The colour count must be stored before the builder runs, because the number of levels is
        // taken from it.
        g.Contour.NumColors = numColors;
        BuildPalette(numColors, g.Contour.PaletteR, g.Contour.PaletteG, g.Contour.PaletteB);
        BuildContourGraph(g, net, node, source.ContourBlock);
        break;
      // Every history kind ends here, the one with both RMS errors included; BuildHistoryGraph
      // separates that one.
      default:
        BuildHistoryGraph(g.Curves, kind, source.HistoryPath);
        break;
    }
  } catch (const std::bad_alloc&) {
    // A builder may have stopped with nCurves set but points missing, so the half-filled curves
    // are replaced as a whole. Exceptions other than bad_alloc pass on to the caller.
    g.Curves = CURVE_DEF{};
    g.Contour.ContourOK = 0;
    return 0;
  }
  // The result reports memory only. A contour graph that could not be generated also returns 1, so
  // its caller has to look at ContourOK.
  return 1;
}

int32_t GraphIterationsNeeded(GraphKind kind) {
  if (kind == GraphKind::InputSequence) return 0;
  // HistoryColumn is negative for kinds that are no history, which therefore need 2 iterations.
  return HistoryColumn(kind) >= 0 ? 3 : 2;
}

bool GraphNeedsTargets(GraphKind kind) {
  return kind == GraphKind::Scatter || kind == GraphKind::ErrorSequence;
}

bool GraphNeedsTestSet(GraphKind kind) {
  return kind == GraphKind::RmsTestHistory || kind == GraphKind::CorrTestHistory ||
         kind == GraphKind::TolTestHistory || kind == GraphKind::RmsBothHistory;
}

bool GraphEnabled(const NetRecord& net, GraphKind kind) {
  if (kind == GraphKind::InputSequence) return true;
  // All three conditions must hold: with 5 iterations and testPats 0, the training RMS history is
  // enabled but the graph of both RMS errors is not.
  return net.Iteration >= GraphIterationsNeeded(kind) &&
         (!GraphNeedsTargets(kind) || net.HasTargets()) &&
         (!GraphNeedsTestSet(kind) || net.testPats > 0);
}

}  // namespace kova
