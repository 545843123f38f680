// Weights and connections: random initialisation, the weight readers for current and
// version-1.0 network files, the connection reader with the connection editor's pending
// "~kova%d.cnx" files, and the per-layer mask loader.
#include "engine/Weights.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/KovaRandom.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

constexpr const char* kWeightsMessage = "Error reading weights - Random initialization";
constexpr const char* kV10Message = "Error Reading Version 1.0 Weights - Randomize";
constexpr const char* kConnectionsMessage = "Error Reading Connections - Fully Connecting Network";

// Version-1.0 files mark the start and the end of their weight list with this number.
constexpr int32_t kV10Marker = -20000;
// Version-1.0 files are read with a 199-byte line buffer (198 characters).
constexpr int kV10LineSize = 199;
// A layer mask grid is refused beyond the cells whose bytes fit an int32 count, the same bound
// the load sequence puts on the whole network.
constexpr int64_t kMaxGridCells = std::numeric_limits<int32_t>::max() / 4;

using File = UniqueFile;

// True when layer i (1 .. nLayers-1) has its W, dW and Mask allocated for its node counts.
bool LayerReady(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t m = net.Layers[i - 1].nUnits + 1;
  return L.W.Rows() >= L.nUnits && L.W.Cols() >= m && L.dW.Rows() >= L.nUnits && L.dW.Cols() >= m &&
         L.Mask.Rows() >= L.nUnits && L.Mask.Cols() >= m;
}

int LayerCount(const NetRecord& net) { return net.nLayers > kMaxLayers ? kMaxLayers : net.nLayers; }

// Reads one little-endian int32; false at end of file.
bool ReadInt32LE(std::FILE* f, int32_t* out) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *out =
      int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  return true;
}

// Reads nPrev + 1 floats per node of every layer 1.. into W (bias last), clearing dW.
// False at the first value that is missing or does not convert.
bool ReadWeightValues(NetRecord& net, std::FILE* f) {
  for (int i = 1; i < LayerCount(net); ++i) {
    if (!LayerReady(net, i)) return false;
    LayerRec& L = net.Layers[i];
    const int32_t m = net.Layers[i - 1].nUnits + 1;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k < m; ++k) {
        if (!ScanFloat(f, &L.W[j][k])) return false;
        L.dW[j][k] = 0.0f;
      }
  }
  return true;
}

int RandomiseWithMessage(NetRecord& net, const char* text, std::string& msg) {
  RandomiseWeights(net);
  msg = text;
  return 0;
}

int FailWeights(NetRecord& net, std::string& msg) {
  net.RandomWeights = 1;
  return RandomiseWithMessage(net, kWeightsMessage, msg);
}

// An open or read that failed in the system, not in the file's content: said as such.
std::string IoMessage(int err, const char* fallback) { return CannotReadMessage(err, fallback); }

// The weight readers' failures. `lost`: the file held (or may have held) stored weights. The
// reader of current files marks the weights random; the version-1.0 reader does not.
int FailWeightsRead(NetRecord& net, std::FILE* f, bool lost, const char* text, std::string& msg) {
  const int err = errno;
  const bool io = f && std::ferror(f);
  if (text == kWeightsMessage) net.RandomWeights = 1;
  net.StoredWeightsLost = lost || io ? 1 : 0;
  RandomiseWeights(net);
  msg = io ? IoMessage(err, "Random initialization") : std::string(text);
  return 0;
}

// A file that is not there gets the reader's own message; any other failure to open it (no
// permission, too many open files, a device error) is said as such.
int FailWeightsOpen(NetRecord& net, int err, const char* text, std::string& msg) {
  // The header was read from this file a moment ago: whatever it stored is out of reach.
  net.StoredWeightsLost = net.RandomWeights != 1 ? 1 : 0;
  if (text == kWeightsMessage) net.RandomWeights = 1;
  RandomiseWeights(net);
  msg = err == ENOENT ? std::string(text) : IoMessage(err, "Random initialization");
  return 0;
}

// Version-1.0 step 2: a line beginning with "RANDOM" anywhere in the file.
bool HasRandomLine(std::FILE* f) {
  std::string line;
  while (GetLine(f, &line, kV10LineSize))
    if (line.compare(0, 6, "RANDOM") == 0) return true;
  return false;
}

// Version-1.0 step 3: positions the stream after the line whose leading integer is -20000.
bool SkipToV10Marker(std::FILE* f) {
  std::rewind(f);
  std::string line;
  while (GetLine(f, &line, kV10LineSize)) {
    const char* p = line.c_str();
    int32_t v = 0;
    if (SkipAndParseInt(p, &v) && v == kV10Marker) return true;
  }
  return false;
}

// Applies a valid removed connection; false for a triple outside the network.
bool RemoveConnection(NetRecord& net, int32_t layer, int32_t node, int32_t source) {
  if (layer < 1 || layer >= LayerCount(net)) return false;
  LayerRec& L = net.Layers[layer];
  if (node < 0 || node >= L.nUnits || source < 0 || source >= net.Layers[layer - 1].nUnits)
    return false;
  if (!LayerReady(net, layer)) return false;
  L.Mask[node][source] = 0.0f;
  L.W[node][source] = 0.0f;
  net.FullConnect = 0;
  return true;
}

// The CONNECTIONS section: false for a missing count, an incomplete triple or one outside the
// network. Triples take effect as they are read.
bool ReadConnectionSection(NetRecord& net, std::FILE* f) {
  if (FindSection(f, "CONNECTIONS:") != "READ") return true;
  std::vector<RemovedConnection> list;
  const bool complete = ReadConnectionList(f, &list);
  for (const RemovedConnection& c : list)
    if (!RemoveConnection(net, c.layer, c.node, c.source)) return false;
  return complete;
}

// One layer's pending editor file: replaces the layer's whole mask. False on a short read.
// A file that does not open leaves the mask alone; a complete one is deleted afterwards.
bool ReadPendingLayer(NetRecord& net, int i) {
  const std::string path = PendingConnectionPath(i);
  File f = OpenFile(path, "rb");
  if (!f) return true;
  if (!LayerReady(net, i)) return false;
  LayerRec& L = net.Layers[i];
  const int32_t nPrev = net.Layers[i - 1].nUnits;
  for (int32_t j = 0; j < L.nUnits; ++j)
    for (int32_t k = 0; k < nPrev; ++k) {
      int32_t v = 0;
      if (!ReadInt32LE(f.get(), &v)) return false;
      // Anything below 1 is a removed connection, which always has weight 0.
      L.Mask[j][k] = v < 1 ? 0.0f : 1.0f;
      if (v < 1) {
        L.W[j][k] = 0.0f;
        net.FullConnect = 0;
      }
    }
  f.reset();
  std::remove(path.c_str());
  L.CnxFile = 0;
  return true;
}

int FailConnections(NetRecord& net, std::string& msg, std::FILE* f = nullptr) {
  const int err = errno;
  ConnectFully(net);
  msg = f && std::ferror(f) ? IoMessage(err, "Fully Connecting Network") : kConnectionsMessage;
  return 0;
}

// Sets grid cells to 0 for the removed connections of layer i listed in the network file.
void MarkRemovedFromFile(const NetRecord& net, int i, std::vector<int32_t>& grid) {
  File f = OpenFile(net.FileName, "r");
  if (!f || FindSection(f.get(), "CONNECTIONS:").compare(0, 4, "READ") != 0) return;
  const int32_t nUnits = net.Layers[i].nUnits, nPrev = net.Layers[i - 1].nUnits;
  std::vector<RemovedConnection> list;
  ReadConnectionList(f.get(), &list);  // an incomplete list keeps the triples before the gap
  for (const auto& [layer, node, source] : list)
    if (layer == i && node >= 0 && node < nUnits && source >= 0 && source < nPrev)
      grid[size_t(node) * size_t(nPrev) + size_t(source)] = 0;
}

}  // namespace

void DrawRandomWeights(NetRecord& net) {
  KovaRandom& random = TheRandom();
  for (int i = 1; i < LayerCount(net); ++i) {
    if (!LayerReady(net, i)) return;
    LayerRec& L = net.Layers[i];
    const int32_t m = net.Layers[i - 1].nUnits + 1;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k < m; ++k) {
        const int32_t r = random.Draw();
        L.W[j][k] = float((1.0 - 2.0 * r / double(kRandMax)) * 0.3);
        L.dW[j][k] = 0.0f;
      }
  }
}

void RandomiseWeights(NetRecord& net) {
  TheRandom().SeedWithTime();
  DrawRandomWeights(net);
}

void ResetToUntrained(NetRecord& net) {
  RandomiseWeights(net);
  if (net.FullConnect != 0) return;
  for (int i = 1; i < LayerCount(net); ++i) {
    if (!LayerReady(net, i)) return;
    LayerRec& L = net.Layers[i];
    const int32_t nPrev = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k < nPrev; ++k)
        if (L.Mask[j][k] == 0.0f) L.W[j][k] = L.dW[j][k] = 0.0f;
  }
}

int ReadWeights(NetRecord& net, std::FILE* f, std::string& msg) {
  net.StoredWeightsLost = 0;
  errno = 0;
  bool found = false;
  const std::string value = f ? FindSection(f, "WEIGHTS:", &found) : std::string();
  if (!found) return FailWeightsRead(net, f, false, kWeightsMessage, msg);
  if (value == "RANDOM" || net.RandomWeights == 1) {
    RandomiseWeights(net);
    return 1;
  }
  if (value != "READ") return FailWeights(net, msg);
  // From here on the file holds stored weights: a failure loses them.
  if (!ReadWeightValues(net, f)) return FailWeightsRead(net, f, true, kWeightsMessage, msg);
  std::string word;
  if (!ScanWord(f, &word) || word.compare(0, 12, "WEIGHTS:STOP") != 0)
    return FailWeightsRead(net, f, true, kWeightsMessage, msg);
  return 1;
}

int ReadWeights(NetRecord& net, std::string& msg) {
  errno = 0;
  File f = OpenFile(net.FileName, "r");
  if (!f) return FailWeightsOpen(net, errno, kWeightsMessage, msg);
  return ReadWeights(net, f.get(), msg);
}

int ReadV10Weights(NetRecord& net, std::FILE* f, std::string& msg) {
  net.StoredWeightsLost = 0;
  errno = 0;
  if (!f) return RandomiseWithMessage(net, kV10Message, msg);
  std::rewind(f);
  if (net.RandomWeights == 1 || HasRandomLine(f)) {
    RandomiseWeights(net);
    return 1;
  }
  if (std::ferror(f) || !SkipToV10Marker(f))
    return FailWeightsRead(net, f, false, kV10Message, msg);
  // After the start marker the file holds stored weights.
  if (!ReadWeightValues(net, f)) return FailWeightsRead(net, f, true, kV10Message, msg);
  int32_t end = 0;
  if (!ScanInt(f, &end) || end != kV10Marker)
    return FailWeightsRead(net, f, true, kV10Message, msg);
  return 1;
}

int ReadV10Weights(NetRecord& net, std::string& msg) {
  errno = 0;
  File f = OpenFile(net.FileName, "r");
  if (!f) return FailWeightsOpen(net, errno, kV10Message, msg);
  return ReadV10Weights(net, f.get(), msg);
}

bool WeightsFinite(const NetRecord& net) {
  for (int i = 1; i < LayerCount(net); ++i) {
    if (!LayerReady(net, i)) continue;
    const LayerRec& L = net.Layers[i];
    const int32_t m = net.Layers[i - 1].nUnits + 1;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k < m; ++k)
        if (!std::isfinite(L.W[j][k])) return false;
  }
  return true;
}

void ConnectFully(NetRecord& net) {
  for (int i = 1; i < LayerCount(net); ++i) {
    LayerRec& L = net.Layers[i];
    if (!LayerReady(net, i)) continue;
    const int32_t m = net.Layers[i - 1].nUnits + 1;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k < m; ++k) L.Mask[j][k] = 1.0f;
  }
  net.FullConnect = 1;
}

int ReadConnections(NetRecord& net, std::FILE* f, std::string& msg) {
  ConnectFully(net);
  errno = 0;
  if (!f || !ReadConnectionSection(net, f) || std::ferror(f)) return FailConnections(net, msg, f);
  for (int i = 1; i < LayerCount(net); ++i)
    if (net.Layers[i].CnxFile && !ReadPendingLayer(net, i)) return FailConnections(net, msg);
  return 1;
}

int ReadConnections(NetRecord& net, std::string& msg) {
  errno = 0;
  File f = OpenFile(net.FileName, "r");
  if (!f) {
    const int err = errno;
    ConnectFully(net);
    msg = err == ENOENT ? kConnectionsMessage : IoMessage(err, "Fully Connecting Network");
    return 0;
  }
  return ReadConnections(net, f.get(), msg);
}

void LoadLayerMask(const NetRecord& net, bool pending, std::vector<int32_t>& grid, int p) {
  const int i = p + 1;
  if (i < 1 || i >= LayerCount(net)) return;
  const int64_t nUnits = net.Layers[i].nUnits, nPrev = net.Layers[p].nUnits;
  grid.clear();
  if (nUnits < 1 || nPrev < 1 || nUnits * nPrev > kMaxGridCells) return;
  try {
    grid.assign(size_t(nUnits * nPrev), 1);
  } catch (const std::bad_alloc&) {
    grid.clear();
    return;
  }
  if (pending) {
    File f = OpenFile(PendingConnectionPath(i), "rb");
    for (size_t c = 0; f && c < grid.size(); ++c)
      if (!ReadInt32LE(f.get(), &grid[c])) break;
    return;
  }
  MarkRemovedFromFile(net, i, grid);
}

}  // namespace kova
