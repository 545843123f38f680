// The listing reports: the network's definition (with, in training, its connections, training
// figures, parameters, data files and test set), every weight with its last change, and every
// output with its target in data units.
#include <cmath>

#include "analysis/ReportParts.h"
#include "engine/Transfer.h"
#include "model/CFormat.h"

namespace kova::report {

namespace {

const char* InclusionName(int32_t overMeth) {
  switch (overMeth) {
    case kTestBeginning:
      return "BEGINNING";
    case kTestEnd:
      return "ENDING";
    case kTestRandom:
      return "RANDOM";
    default:
      return "NONE";
  }
}

const char* YesNo(int32_t flag) { return flag == 1 ? "YES" : "NO"; }

// The input layer, then each layer by position: "Hidden Layer 1", 2, ..., "Output Layer".
void LayerLines(const NetRecord& net, LineWriter& out) {
  out(" Input Layer:");
  out(CFormat("   Nodes:              %d", net.nInputs()));
  out("   Transfer Function:  Linear");
  for (int32_t l = 1; l < net.nLayers; ++l) {
    out(l == net.nLayers - 1 ? std::string(" Output Layer:") : CFormat(" Hidden Layer %d:", l));
    out(CFormat("   Nodes:              %d", net.Layers[l].nUnits));
    out(CFormat("   Transfer Function:  %s", TransFuncName(net.Layers[l].TransFunc)));
  }
}

// ":FULL", or one line per removed connection; here the input layer is "Layer 1".
void ConnectionLines(const NetRecord& net, LineWriter& out) {
  if (net.FullConnect == 1) return out(" Connections:FULL");
  out(" Connections Removed:");
  for (int32_t l = 1; l < net.nLayers; ++l) {
    const LayerRec& layer = net.Layers[l];
    if (layer.Mask.Empty()) continue;
    const int32_t nPrev = net.Layers[l - 1].nUnits;
    for (int32_t j = 0; j < layer.nUnits; ++j)
      for (int32_t i = 0; i < nPrev; ++i)
        if (layer.Mask[j][i] == 0.0f)
          out(CFormat("   From:  Layer %d Node %d    To: Layer %d Node %d", l, i + 1, l + 1,
                      j + 1));
  }
}

void TrainingLines(const NetRecord& net, LineWriter& out) {
  out(" ");
  out(" Training Information:");
  out(CFormat("   Iterations:         %ld", long(net.Iteration)));
  out(CFormat("   Training Error:     %f", double(net.RmsTrain)));
  if (net.testPats != 0) out(CFormat("   Test Set Error:     %f", double(net.RmsTest)));
  out(CFormat("   Learn Rate:         %f", double(net.Eta)));
  out(CFormat("   Momentum Factor:    %f", double(net.Alpha)));
  out(CFormat("   Dora-Zodu Coef:     %f", double(net.FastProp)));
}

void DataFileLines(const NetRecord& net, LineWriter& out) {
  const DataFiles& files = net.TrainFiles;
  out(" ");
  out(CFormat("   Input Node File:    %s", files.PatName.c_str()));
  out(CFormat("   Input Start Column: %d", files.PatCol));
  out(CFormat("   Normalize Inputs:   %s", YesNo(net.pat_norm)));
  out(" ");
  out(CFormat("   Output Node File:   %s", files.TargName.c_str()));
  out(CFormat("   Output Start Column:%d", files.TargCol));
  out(CFormat("   Normalize Outputs:  %s", YesNo(net.targ_norm)));
  out(" ");
  out(CFormat("   Training Patterns:  %d", net.trainPats));
  out(CFormat("   Test Patterns:      %d", net.testPats));
  if (net.testPats != 0) out(CFormat("   Inclusion Method:   %s", InclusionName(net.overMeth)));
}

// Walks TrainIdx and TestIdx (both ascending) with one cursor each: a record is a test record
// when it is not the training cursor's entry but the test cursor's. A cursor never moves past
// its last entry.
class TestMarker {
 public:
  explicit TestMarker(const NetRecord& net)
      : train_(net.TrainIdx),
        test_(net.TestIdx),
        active_(net.RunMode == kTrainingMode && net.testPats > 0) {}
  bool IsTest(int32_t r) {
    if (!active_) return false;
    if (Take(train_, trainAt_, r)) return false;
    return Take(test_, testAt_, r);
  }

 private:
  static bool Take(const std::vector<int32_t>& idx, size_t& at, int32_t r) {
    if (idx.empty() || idx[at] != r) return false;
    if (at + 1 < idx.size()) ++at;
    return true;
  }
  const std::vector<int32_t>& train_;
  const std::vector<int32_t>& test_;
  bool active_;
  size_t trainAt_ = 0, testAt_ = 0;
};

// The number form of node i: fixed for unscaled targets; for scaled ones exponent when both
// ends of the range are below 0.00025 in magnitude, fixed when both are below 100000.
bool ExponentForm(const NetRecord& net, int32_t i) {
  if (net.targ_norm != 1) return false;
  const double lo = std::fabs(double(net.OutMin[i])), hi = std::fabs(double(net.OutMax[i]));
  if (lo < 0.00025 && hi < 0.00025) return true;
  return !(lo < 100000.0 && hi < 100000.0);
}

// With targets: "%-15.15s (target,output) = %12.5f, %12.5f" with the label, target and output,
// or "Output Node %-3d (target,output) = ..." with the node number; without: "%-25s = %12.5f" or
// "Output Node %-3d = %12.5f". The exponent form has "%12.4e" for "%12.5f". One format call per
// line keeps a report of a million records quick.
std::string ValuePart(const NetRecord& net, int32_t i, bool targets, bool exponent, float x,
                      float y) {
  const double X = x, Y = y;
  if (HasOutLabel(net, i)) {
    const char* name = net.OutLabels[i].c_str();
    if (targets)
      return exponent ? CFormat("%-15.15s (target,output) = %12.4e, %12.4e", name, Y, X)
                      : CFormat("%-15.15s (target,output) = %12.5f, %12.5f", name, Y, X);
    return exponent ? CFormat("%-25s = %12.4e", name, X) : CFormat("%-25s = %12.5f", name, X);
  }
  const int node = i + 1;
  if (targets)
    return exponent ? CFormat("Output Node %-3d (target,output) = %12.4e, %12.4e", node, Y, X)
                    : CFormat("Output Node %-3d (target,output) = %12.5f, %12.5f", node, Y, X);
  return exponent ? CFormat("Output Node %-3d = %12.4e", node, X)
                  : CFormat("Output Node %-3d = %12.5f", node, X);
}

}  // namespace

ReportStatus WriteInformation(const NetRecord& net, ReportSink& sink) {
  LineWriter out(sink);
  out(CFormat(" Network Name:         %s", net.NetName.c_str()));
  out(" ");
  out(CFormat(" Number of Layers:     %d", net.nLayers));
  out(" ");
  LayerLines(net, out);
  if (net.RunMode == kTrainingMode) {
    out(" ");
    ConnectionLines(net, out);
    TrainingLines(net, out);
    DataFileLines(net, out);
  }
  return out.ok() ? ReportStatus::kDone : ReportStatus::kWriteFailed;
}

ReportStatus WriteWeights(const NetRecord& net, ReportSink& sink) {
  LineWriter out(sink);
  out(" Network Weights and Current Adjustment Deltas");
  out(" ");
  out(CFormat(" Network Name:  %s", net.NetName.c_str()));
  out(CFormat(" Iterations:    %ld", long(net.Iteration)));
  out(" ");
  out(" Layer   Node   Connection          Weight      Weight Delta");
  out(" -----   ----   ----------          ------      ------------");
  for (int32_t l = 1; l < net.nLayers; ++l) {
    const LayerRec& layer = net.Layers[l];
    const int32_t nPrev = net.Layers[l - 1].nUnits;
    for (int32_t j = 0; j < layer.nUnits; ++j)
      for (int32_t i = 0; i < nPrev; ++i)
        out(CFormat(" %2d      %4d    %4d       %14.5f    %12.6f", l + 1, j + 1, i + 1,
                    double(layer.W[j][i]), double(layer.dW[j][i])));
  }
  return out.ok() ? ReportStatus::kDone : ReportStatus::kWriteFailed;
}

ReportStatus WriteOutputsReport(const NetRecord& net, ReportSink& sink) {
  LineWriter out(sink);
  const bool targets = net.HasTargets();
  out(targets ? " Targets and Network Outputs" : " Network Outputs");
  out(" ");
  NameAndIterations(net, out);
  if (net.RunMode == kTrainingMode && net.testPats > 0) out(" (Note: * = Test Pattern)");
  out(" ");
  const int32_t O = net.nOutputs();
  std::vector<bool> exponent(static_cast<size_t>(O));
  for (int32_t i = 0; i < O; ++i) exponent[i] = ExponentForm(net, i);
  const FloatMatrix& outs = net.OutputLayer().Out;
  TestMarker marker(net);
  for (int32_t r = 0; r < net.nPats; ++r) {
    const std::string prefix = CFormat(marker.IsTest(r) ? " %3d*=> " : " %3d => ", r + 1);
    for (int32_t i = 0; i < O; ++i) {
      const float x = OutputInDataUnits(net, outs[r][i], i);
      const float y = targets ? OutputInDataUnits(net, net.Targets[r][i], i) : 0.0f;
      out(prefix + ValuePart(net, i, targets, exponent[i], x, y));
    }
  }
  return out.ok() ? ReportStatus::kDone : ReportStatus::kWriteFailed;
}

}  // namespace kova::report
