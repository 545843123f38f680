// Fuzz target: the training and recall data files. The first input byte chooses the columns,
// the mode, one or two files and the scaling switches; the rest is the data file (written
// twice when targets come from a file of their own). A fixed 2-3-1 network measures the files,
// allocates its storage and reads and scales the data.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/LoadSequence.h"
#include "engine/Storage.h"
#include "model/DataFile.h"
#include "model/Paths.h"

namespace {

using kova::NetRecord;

std::string gNetPath, gInputPath, gTargetPath;

// The network file of recall mode: its normalisation ranges are what recall scales with.
constexpr const char* kRecallNet =
    "KOVAV2.1\nfuzz\n3\n2 3 1 0 0 \n"
    "0.000000 0.010000 0.001000 0.300000 0.800000 0.000000\n"
    "10\n100 5\n0 0\nnone\n1\n1 1\nnone\n1\n0 0\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\n"
    "NORMALIZE:READ\nINPUTS\n-1.000000 0.000000\n1.000000 5.000000\n"
    "OUTPUTS\n0.000000\n10.000000\nNORMALIZE:STOP\n";

// Bits of the first byte: 0 recall, 1 separate target file, 2-3 PatCol - 1, 4-5 TargCol - 1,
// 6 pat_norm, 7 targ_norm.
void Configure(NetRecord& net, uint8_t config) {
  net.FileName = gNetPath;
  net.nLayers = 3;
  int units[3] = {2, 3, 1};
  for (int i = 0; i < 3; ++i) net.Layers[i].nUnits = units[i];
  net.RunMode = config & 1 ? kova::kRecallMode : kova::kTrainingMode;
  net.RecTargets = 1;
  net.overMeth = kova::kTestEnd;
  net.testPats = 2;
  kova::DataFiles& files = net.ActiveFiles();
  files.PatName = gInputPath;
  files.TargName = config & 2 ? gTargetPath : gInputPath;
  files.PatCol = 1 + ((config >> 2) & 3);
  files.TargCol = 1 + ((config >> 4) & 3);
  net.pat_norm = (config >> 6) & 1;
  net.targ_norm = (config >> 7) & 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kova::fuzz::InitFuzzing();
  gNetPath = kova::TempFilePath("fuzz-data.net");
  gInputPath = kova::TempFilePath("fuzz-input.dat");
  gTargetPath = kova::TempFilePath("fuzz-target.dat");
  kova::fuzz::WriteText(gNetPath, kRecallNet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  NetRecord net;
  Configure(net, data[0]);
  kova::fuzz::WriteBytes(gInputPath, data + 1, size - 1);
  kova::fuzz::WriteBytes(gTargetPath, data + 1, size - 1);
  std::string msg;
  if (!kova::SettleSizes(net, msg) || kova::ComputeNetSize(net) > kova::fuzz::kMaxFuzzNetSize)
    return 0;
  if (!kova::AllocateStorage(net)) return 0;
  kova::ReadData(net, msg);
  kova::ReleaseStorage(net);
  return 0;
}
