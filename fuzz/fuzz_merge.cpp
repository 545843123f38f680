// Fuzz target: the save-as merger. The first input byte says which layers have a pending
// connection-editor grid; the rest is the old network file, and its bytes also serve as the
// pending grids. The header is read from the old file, the merger writes the new file, and the
// new file's header must read back with the same shape and every section present.
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/Paths.h"

namespace {

using kova::NetRecord;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string gOldPath, gNewPath;

void CheckMergedFile(const NetRecord& net) {
  NetRecord copy;
  copy.FileName = gNewPath;
  std::string msg;
  FilePtr f(std::fopen(gNewPath.c_str(), "rb"), std::fclose);
  if (!f || !kova::ReadHeader(copy, f.get(), msg)) std::abort();
  if (copy.nLayers != net.nLayers) std::abort();
  for (int i = 0; i < net.nLayers; ++i)
    if (copy.Layers[i].nUnits != net.Layers[i].nUnits) std::abort();
  for (const char* keyword : {"WEIGHTS:", "CONNECTIONS:", "TESTPATTERNS:", "NORMALIZE:"}) {
    bool found = false;
    kova::FindSection(f.get(), keyword, &found);
    if (!found) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kova::fuzz::InitFuzzing();
  gOldPath = kova::TempFilePath("fuzz-old.net");
  gNewPath = kova::TempFilePath("fuzz-new.net");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pending = data[0];
  kova::fuzz::WriteBytes(gOldPath, data + 1, size - 1);
  NetRecord net;
  net.FileName = gOldPath;
  std::string msg;
  {
    FilePtr f(std::fopen(gOldPath.c_str(), "rb"), std::fclose);
    if (!f || !kova::ReadHeader(net, f.get(), msg)) return 0;
  }
  for (int i = 1; i < net.nLayers; ++i) {
    const std::string grid = kova::TempFilePath(kova::CFormat("~kova%d.cnx", i));
    if (pending >> (i - 1) & 1) {
      net.Layers[i].CnxFile = 1;
      kova::fuzz::WriteBytes(grid, data + 1, size - 1);
    } else {
      std::remove(grid.c_str());
    }
  }
  // The writer refuses a header its reader would not read back; the merge then writes nothing.
  if (!kova::MergeNetworkAs(net, gNewPath, msg)) {
    if (!kova::ReadableHeader(net)) return 0;
    std::abort();
  }
  for (const kova::LayerRec& layer : net.Layers)
    if (layer.CnxFile) std::abort();
  CheckMergedFile(net);
  return 0;
}
