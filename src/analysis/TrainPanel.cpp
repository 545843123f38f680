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

PanelField Int(int id, const char* label, int32_t v) { return {id, label, CFormat("%d", v)}; }

PanelField Real(int id, const char* label, const char* fmt, double v) {
  return {id, label, CFormat(fmt, v)};
}

// A percentage as a 5-character number with one decimal, followed by "%".
PanelField Percent(int id, const char* label, double v) {
  return {id, label, CFormat("%5.1f%%", v)};
}

// SpeedK truncated to an integer; values beyond the int range show its limit.
int32_t TruncatedSpeed(double speedK) {
  if (std::isnan(speedK)) return 0;
  if (speedK >= double(INT_MAX)) return INT_MAX;
  if (speedK <= double(INT_MIN)) return INT_MIN;
  return int32_t(speedK);
}

}  // namespace

int32_t CountConnections(const NetRecord& net) {
  int32_t count = 0;
  for (int i = 1; i < net.nLayers; ++i) {
    const LayerRec& layer = net.Layers[i];
    if (layer.Mask.Empty()) continue;
    const int32_t nPrev = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < layer.nUnits; ++j)
      for (int32_t k = 0; k < nPrev; ++k)
        if (layer.Mask[j][k] != 0.0f) ++count;
  }
  return count;
}

int32_t CountHiddenNodes(const NetRecord& net) {
  int32_t count = 0;
  for (int i = 1; i < net.nLayers - 1; ++i) count += net.Layers[i].nUnits;
  return count;
}

namespace {

// The name and the layer and node counts, which open both panels (fields 101 to 106).
std::vector<PanelField> ShapeFields(const NetRecord& net) {
  return {
      {101, "", net.NetName},
      Int(102, "Network Layers:", net.nLayers),
      Int(104, "Input Nodes:", net.nInputs()),
      Int(105, "Output Nodes:", net.nOutputs()),
      Int(106, "Hidden Nodes:", CountHiddenNodes(net)),
  };
}

}  // namespace

std::vector<PanelField> DefinitionFields(const NetRecord& net) {
  std::vector<PanelField> f = ShapeFields(net);
  f.insert(f.end(), {
                        {130, "Transfer Functions:", TransSummary(net)},
                        Int(107, "Connections:", CountConnections(net)),
                        Int(108, "Training Patterns:", net.trainPats),
                        Int(109, "Test Patterns:", net.testPats),
                        Int(111, "Network Size (Bytes):", net.NetSize),
                    });
  return f;
}

std::vector<PanelField> ControlFields(NetRecord& net, RunState& run) {
  SettlePatsPerUpdate(net, run);
  return {
      Int(112, "Max Iterations:", net.MaxIterations),
      Int(113, "Learn Control Start:", net.LRC),
      Real(115, "Learn Rate Max:", "%7.5f", net.EtaMax),
      Real(116, "Learn Rate Min:", "%7.5f", net.EtaMin),
      Real(117, "Momentum:", "%5.3f", net.Alpha),
      Real(118, "DORA-Zodu:", "%5.3f", net.FastProp),
      Int(110, "Screen Update:", net.ScreenRate),
      Int(136, "AutoSave Rate:", net.SaveRate),
      Real(129, "Tolerance:", "%7.5f", net.Tolerance),
      Int(103, "Patterns per Update:", run.PatsPerUpdate),
  };
}

std::vector<PanelField> ResultFields(const NetRecord& net, const RunState& run) {
  const bool testSet = net.testPats != 0;
  std::vector<PanelField> f;
  f.push_back(Int(120, "Iteration:", net.Iteration));
  f.push_back(Real(121, "Training Set, RMS Error", "%8.6f", net.RmsTrain));
  if (testSet) f.push_back(Real(122, "Test Set, RMS Error", "%8.6f", net.RmsTest));
  f.push_back(Real(127, "Learn Rate:", "%8.6f", net.Eta));
  f.push_back(Percent(125, "Percent Complete:", run.FractionDone * 100.0));
  f.push_back({123, "Training Speed (CPS):", CFormat("%dK", TruncatedSpeed(run.SpeedK))});
  if (run.TolMonitor == 1) {
    f.push_back(Percent(114, "Training Set, Tol. Correct", net.TolTrain));
    if (testSet) f.push_back(Percent(128, "Test Set, Tol. Correct", net.TolTest));
  }
  f.push_back(Real(119, "Training Set, Correlation", "%8.6f", net.CorrTrain));
  if (testSet) f.push_back(Real(126, "Test Set, Correlation", "%8.6f", net.CorrTest));
  if (net.Iteration > 5) f.push_back({124, "Time Remaining:", run.TimeLeftText});
  return f;
}

std::vector<PanelField> RecallFields(const NetRecord& net) {
  std::vector<PanelField> f = ShapeFields(net);
  f.push_back(Int(107, "Connections:", CountConnections(net)));
  f.push_back(Int(108, "Recall Patterns:", net.trainPats));
  return f;
}

std::string MinimisedCaption(const NetRecord& net) {
  return CFormat("Kova: Iteration - %d; Error %7.5f", net.Iteration, net.RmsTrain);
}

}  // namespace kova
