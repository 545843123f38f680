// Fuzz target: the network file. The input is a network file; it goes through the header
// reader, then (with a fixed data file in place of the one it names) the whole load sequence
// with its weight, connection, test-pattern and normalisation readers, in training or recall
// mode; a loaded network is written back and its header must read again, and every layer's
// mask is loaded as the connection editor loads it. One input in four also serves as a pending
// connection-editor grid of layer 1. The same input is also read as an AutoSave store.
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "engine/LoadSequence.h"
#include "engine/Storage.h"
#include "engine/Weights.h"
#include "model/AutoSave.h"
#include "model/NetFile.h"
#include "model/Paths.h"

namespace {

using kova::NetRecord;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string gNetPath, gDataPath, gCopyPath, gSnapshotPath;

// Ten records of twelve columns: enough for small networks to load completely.
std::string FixedData() {
  std::string text = "# \"a\" \"b\" \"c\" \"d\"\n";
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 12; ++c) text += std::to_string((r * 7 + c * 3) % 10) + " ";
    text += "\n";
  }
  return text;
}

// Points both modes' data files at the fixed data file (the named files are not the input).
void UseFixedData(NetRecord& net) {
  net.TrainFiles = kova::DataFiles{gDataPath, gDataPath, 1, 1};
  net.RecallFiles = kova::DataFiles{gDataPath, gDataPath, 1, 1};
}

// Writes the loaded network and reads its header back: the writer must produce a readable file.
void CheckRoundTrip(const NetRecord& net) {
  FilePtr f(std::fopen(gCopyPath.c_str(), "w+b"), std::fclose);
  if (!f || !kova::WriteNetwork(f.get(), net)) return;
  std::rewind(f.get());
  NetRecord copy;
  copy.FileName = gCopyPath;
  std::string msg;
  if (!kova::ReadHeader(copy, f.get(), msg)) std::abort();
}

void ReadAsAutoSaveStore() {
  std::vector<std::string> iterations;
  std::string msg;
  if (!kova::ListSnapshots(gNetPath, iterations, msg) || iterations.empty()) return;
  int32_t n = std::atoi(iterations.front().c_str());
  kova::CopySnapshot(gNetPath, n, gSnapshotPath, msg);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kova::fuzz::InitFuzzing();
  gNetPath = kova::TempFilePath("fuzz.net");
  gDataPath = kova::TempFilePath("fuzz.dat");
  gCopyPath = kova::TempFilePath("fuzz-copy.net");
  gSnapshotPath = kova::TempFilePath("fuzz-snapshot.net");
  kova::fuzz::WriteText(gDataPath, FixedData());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kova::fuzz::WriteBytes(gNetPath, data, size);
  ReadAsAutoSaveStore();
  NetRecord net;
  net.FileName = gNetPath;
  net.RunMode = size % 2 ? kova::kTrainingMode : kova::kRecallMode;
  net.RecTargets = 1;
  std::string msg;
  {
    FilePtr f(std::fopen(gNetPath.c_str(), "rb"), std::fclose);
    if (!f || !kova::ReadHeader(net, f.get(), msg)) return 0;
  }
  UseFixedData(net);
  if (!kova::SettleSizes(net, msg) || kova::ComputeNetSize(net) > kova::fuzz::kMaxFuzzNetSize)
    return 0;
  const bool pending = size % 4 == 3;
  if (pending) {
    kova::fuzz::WriteBytes(kova::PendingConnectionPath(1), data, size);
    net.Layers[1].CnxFile = 1;
  }
  kova::fuzz::SilentLoadHost host;
  if (!kova::Load(net, host)) return 0;
  CheckRoundTrip(net);
  std::vector<int32_t> grid;
  for (int p = 0; p + 1 < net.nLayers; ++p) kova::LoadLayerMask(net, false, grid, p);
  if (pending) {
    kova::fuzz::WriteBytes(kova::PendingConnectionPath(1), data, size);
    kova::LoadLayerMask(net, true, grid, 0);
    std::remove(kova::PendingConnectionPath(1).c_str());
  }
  kova::ReleaseStorage(net);
  return 0;
}
