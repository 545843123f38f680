// Field texts of the training and recall status panels. Values are formatted in the C locale;
// a results refresh returns only the fields it writes, so the panel keeps the old text of the
// fields it skips.
#include "analysis/TrainPanel.h"

#include <climits>
#include <cmath>

#include "engine/RunLoop.h"
#include "engine/Transfer.h"
#include "model/CFormat.h"

namespace kova {

namespace {

using K = PanelKey;

PanelField Int(PanelKey key, const char* label, int32_t v) {
  return {key, label, CFormat("%d", v)};
}

// The format must consume exactly one double, because v is its sole argument. The width in it is a
// minimum: "%7.5f" turns 0.01 into "0.01000", while 12.5 takes eight characters.
PanelField Real(PanelKey key, const char* label, const char* fmt, double v) {
  return {key, label, CFormat(fmt, v)};
}

// A percentage as a 5-character number with one decimal, followed by "%".
PanelField Percent(PanelKey key, const char* label, double v) {
  // The value is already in percent: 25 gives " 25.0%" and 100 gives "100.0%".
  return {key, label, CFormat("%5.1f%%", v)};
}

// SpeedK truncated to an integer; values beyond the int range show its limit.
int32_t TruncatedSpeed(double speedK) {
  // NaN has to be caught first: it fails both limit tests below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(speedK)) return 0;
  if (speedK >= double(INT_MAX)) return INT_MAX;
  if (speedK <= double(INT_MIN)) return INT_MIN;
  // The value now lies strictly between the limits, so the cast is defined. It drops the fraction:
  // 12.9 gives 12 and -0.5 gives 0.
  return int32_t(speedK);
}

}  // namespace

int32_t CountConnections(const NetRecord& net) {
  int32_t count = 0;
  for (int i = 1; i < net.nLayers; ++i) {
    const LayerRec& layer = net.Layers[i];
    // An empty mask has no rows to index, so its layer adds nothing to the count.
    if (layer.Mask.Empty()) continue;
    // The previous layer's width bounds the column index. Layers of 3, 4 and 2 units with no zero
    // in their masks give 4 * 3 + 2 * 4 = 20.
    const int32_t nPrev = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < layer.nUnits; ++j)
      for (int32_t k = 0; k < nPrev; ++k)
        if (layer.Mask[j][k] != 0.0f) ++count;
  }
  return count;
}

int32_t CountHiddenNodes(const NetRecord& net) {
  int32_t count = 0;
  // Input and output layers are left out: 3, 4 and 2 units give 4, and a network of two layers
  // gives 0.
  for (int i = 1; i < net.nLayers - 1; ++i) count += net.Layers[i].nUnits;
  return count;
}

namespace {

// The name and the layer and node counts, which open both panels.
std::vector<PanelField> ShapeFields(const NetRecord& net) {
  // The name goes in unformatted and without a label, so a percent sign in it stays as it is.
  return {
      {K::NetName, "", net.NetName},
      Int(K::Layers, "Network Layers:", net.nLayers),
      Int(K::InputNodes, "Input Nodes:", net.nInputs()),
      Int(K::OutputNodes, "Output Nodes:", net.nOutputs()),
      Int(K::HiddenNodes, "Hidden Nodes:", CountHiddenNodes(net)),
  };
}

}  // namespace

std::vector<PanelField> DefinitionFields(const NetRecord& net) {
  std::vector<PanelField> f = ShapeFields(net);
  f.insert(f.end(), {
                        {K::Transfer, "Transfer Functions:", TransSummary(net)},
                        Int(K::Connections, "Connections:", CountConnections(net)),
                        Int(K::Patterns, "Training Patterns:", net.trainPats),
                        Int(K::TestPatterns, "Test Patterns:", net.testPats),
                        Int(K::NetSize, "Network Size (Bytes):", net.NetSize),
                    });
  return f;
}

std::vector<PanelField> ControlFields(NetRecord& net, RunState& run) {
  // This must run before the list is built, since the last field reads run.PatsPerUpdate.
  SettlePatsPerUpdate(net, run);
  return {
      Int(K::MaxIterations, "Max Iterations:", net.MaxIterations),
      Int(K::LrcStart, "Learn Control Start:", net.LRC),
      Real(K::LearnRateMax, "Learn Rate Max:", "%7.5f", net.EtaMax),
      Real(K::LearnRateMin, "Learn Rate Min:", "%7.5f", net.EtaMin),
      Real(K::Momentum, "Momentum:", "%5.3f", net.Alpha),
      Real(K::DoraZodu, "DORA-Zodu:", "%5.3f", net.FastProp),
      Int(K::ScreenRate, "Screen Update:", net.ScreenRate),
      Int(K::SaveRate, "AutoSave Rate:", net.SaveRate),
      Real(K::Tolerance, "Tolerance:", "%7.5f", net.Tolerance),
      Int(K::PatsPerUpdate, "Patterns per Update:", run.PatsPerUpdate),
  };
}

std::vector<PanelField> ResultFields(const NetRecord& net, const RunState& run) {
  // Without test patterns, the three test set fields below are left out instead of being returned
  // as zeros.
  const bool testSet = net.testPats != 0;
  std::vector<PanelField> f;
  f.push_back(Int(K::Iteration, "Iteration:", net.Iteration));
  f.push_back(Real(K::TrainRms, "Training Set, RMS Error", "%8.6f", net.RmsTrain));
  if (testSet) f.push_back(Real(K::TestRms, "Test Set, RMS Error", "%8.6f", net.RmsTest));
  f.push_back(Real(K::LearnRate, "Learn Rate:", "%8.6f", net.Eta));
  // FractionDone is scaled here, so 0.25 shows as " 25.0%"; the tolerance figures below are passed
  // on unscaled.
  f.push_back(Percent(K::Percent, "Percent Complete:", run.FractionDone * 100.0));
  f.push_back({K::Speed, "Training Speed (CPS):", CFormat("%dK", TruncatedSpeed(run.SpeedK))});
  if (run.TolMonitor == 1) {
    f.push_back(Percent(K::TrainTolCorrect, "Training Set, Tol. Correct", net.TolTrain));
    if (testSet) f.push_back(Percent(K::TestTolCorrect, "Test Set, Tol. Correct", net.TolTest));
  }
  f.push_back(Real(K::TrainCorrelation, "Training Set, Correlation", "%8.6f", net.CorrTrain));
  if (testSet)
    f.push_back(Real(K::TestCorrelation, "Test Set, Correlation", "%8.6f", net.CorrTest));
  // The remaining time first appears at iteration 6.
  if (net.Iteration > 5) f.push_back({K::TimeLeft, "Time Remaining:", run.TimeLeftText});
  return f;
}

std::vector<PanelField> RecallFields(const NetRecord& net) {
  std::vector<PanelField> f = ShapeFields(net);
  f.push_back(Int(K::Connections, "Connections:", CountConnections(net)));
  // The recall count comes from trainPats and shares its key with the training panel's pattern
  // count; only the label differs.
  f.push_back(Int(K::Patterns, "Recall Patterns:", net.trainPats));
  return f;
}

std::string MinimisedCaption(const NetRecord& net) {
  return CFormat("Kova: Iteration - %d; Error %7.5f", net.Iteration, net.RmsTrain);
}

}  // namespace kova
