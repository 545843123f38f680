// The load sequence: turns a network whose header has been read into a runnable one, in six
// steps behind the status window. Steps 1, 2 and 6 are fatal and leave no storage behind;
// steps 3 to 5 fall back to random weights, full connection or a random test set and warn.
#include "engine/LoadSequence.h"

#include <algorithm>

#include "engine/ParamCommands.h"
#include "engine/Storage.h"
#include "engine/Weights.h"
#include "model/DataFile.h"
#include "model/TestSet.h"

namespace kova {

namespace {

// The random test-set selection reaches records 0 .. 32766 only: 0.6 x 32767.
constexpr double kMaxTestPats = 19660.2;
constexpr double kMaxTestFraction = 0.6;

void SetLayerTypes(NetRecord& net) {
  for (int i = 0; i < net.nLayers && i < kMaxLayers; ++i)
    net.Layers[i].LayerType = i == 0                 ? kInputLayer
                              : i == net.nLayers - 1 ? kOutputLayer
                                                     : kHiddenLayer;
}

// Training: the test set is at most 60 % of the records and at most 19660 records.
void SettleTrainingSizes(NetRecord& net) {
  if (net.overMeth == kTestNone) {
    net.trainPats = net.nPats;
    net.testPats = 0;
    return;
  }
  const int32_t cap = int32_t(std::min(kMaxTestFraction * net.nPats, kMaxTestPats));
  net.testPats = std::min(net.testPats, cap);
  net.trainPats = net.nPats - net.testPats;
}

// Fatal failure after the status window opened: message, no storage, window closed.
int Abandon(NetRecord& net, LoadHost& host, const std::string& text, const char* caption) {
  host.ShowMessage(text, caption);
  ReleaseStorage(net);
  host.CloseStatus();
  return 0;
}

void Warn(LoadHost& host, int ok, const std::string& msg, const char* caption) {
  if (!ok) host.ShowMessage(msg, caption);
}

// The data files' warnings (a last line without a line feed, records of another field count):
// the load goes on.
void ShowDataWarnings(LoadHost& host) {
  for (const std::string& text : TakeDataWarnings()) host.ShowMessage(text, kDataWarningCaption);
}

// An interrupted load ends quietly: the user knows why.
int Cancel(NetRecord& net, LoadHost& host) {
  ReleaseStorage(net);
  host.CloseStatus();
  return 0;
}

}  // namespace

int SettleSizes(NetRecord& net, std::string& msg) {
  SetLayerTypes(net);
  const int32_t nPats = MeasureDataFiles(net, msg);
  if (nPats <= 0) return 0;
  net.nPats = nPats;
  // A negative count in a header means no test records; it must never add training records.
  if (net.testPats < 0) net.testPats = 0;
  if (net.nPats <= net.testPats) net.testPats = net.nPats - 1;
  if (net.RunMode == kTrainingMode) {
    SettleTrainingSizes(net);
  } else {
    net.trainPats = net.nPats;
    net.testPats = net.nPats;
  }
  return 1;
}

int Load(NetRecord& net, LoadHost& host) {
  std::string msg;
  host.ShowStatus("Determining Storage Requirements");
  const int settled = SettleSizes(net, msg);
  if (!host.Cancelled()) ShowDataWarnings(host);
  if (!settled) return host.Cancelled() ? Cancel(net, host) : Abandon(net, host, msg, "Kova Error");
  if (host.Cancelled()) return Cancel(net, host);

  host.ShowStatus("Allocating Network Storage");
  if (!AllocateStorage(net))
    return Abandon(net, host, "Memory Allocation Error - Out of Memory", "Kova Error 2");
  if (host.Cancelled()) return Cancel(net, host);

  host.ShowStatus("Setting Network Weights");
  msg.clear();
  Warn(host, net.Version == kVersion10 ? ReadV10Weights(net, msg) : ReadWeights(net, msg), msg,
       "Kova Weights");
  if (host.Cancelled()) return Cancel(net, host);

  host.ShowStatus("Setting Network Connections");
  msg.clear();
  Warn(host, ReadConnections(net, msg), msg, "Kova Connections");
  if (host.Cancelled()) return Cancel(net, host);

  host.ShowStatus("Setting Test Pattern Sequence");
  msg.clear();
  Warn(host, BuildPatternSequence(net, msg), msg, "Kova Test Patterns");
  if (host.Cancelled()) return Cancel(net, host);

  host.ShowStatus("Reading Training Data");
  msg.clear();
  const int read = ReadData(net, msg);
  if (!host.Cancelled()) ShowDataWarnings(host);
  if (!read) return host.Cancelled() ? Cancel(net, host) : Abandon(net, host, msg, "Kova Error");
  if (host.Cancelled()) return Cancel(net, host);

  // Rates the Options commands would refuse: training goes on, the user is warned.
  if (net.RunMode == kTrainingMode)
    for (const auto& [text, caption] : StoredParamWarnings(net)) host.ShowMessage(text, caption);

  host.CloseStatus();
  return 1;
}

}  // namespace kova
