// The network file: the header reader (all four versions), the full writer, the new-network
// template and the save-as merger. The section finder lives in Sections.cpp.
//
// Header lines are read as fgets reads them into a 255-byte buffer: at most 254 characters, so
// the rest of a longer line is read as the next line; a NUL byte ends the line's text. One line
// feed and one trailing carriage return are removed from every line that is used as text.
#include "model/NetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <tuple>
#include <vector>

#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// ---------------------------------------------------------------------------------------------
// Header reader

int Fail(std::string& msg, const char* text) {
  msg = text;
  return 0;
}

// Reads the next header line as text (see the file comment). Empty at end of file.
void NextLine(std::FILE* f, std::string* line) {
  GetLine(f, line, kHeaderLineSize);
  const size_t nul = line->find('\0');
  if (nul != std::string::npos) line->resize(nul);
  StripLineEnd(line);
}

// A data-file name line: false when it is longer than the line buffer takes (the rest would be
// read as the next record).
bool NextNameLine(std::FILE* f, std::string* line) {
  GetLine(f, line, kHeaderLineSize);
  const bool whole = line->size() < size_t(kHeaderLineSize - 1) || line->back() == '\n';
  const size_t nul = line->find('\0');
  if (nul != std::string::npos) line->resize(nul);
  StripLineEnd(line);
  return whole;
}

// Parses up to n white-space-separated numbers from the start of text, as sscanf would;
// returns how many were read.
int ParseInts(const std::string& text, int32_t* out, int n) {
  const char* p = text.c_str();
  int got = 0;
  while (got < n && SkipAndParseInt(p, &out[got])) ++got;
  return got;
}

int ParseFloats(const std::string& text, float* out, int n) {
  const char* p = text.c_str();
  int got = 0;
  while (got < n && SkipAndParseFloat(p, &out[got])) ++got;
  return got;
}

// The FileVersionCode of line 1; -1 for a file that is not a network file.
int32_t SelectVersion(const std::string& line) {
  if (line.compare(0, 8, "KOVAV1.5") == 0) return kVersion15;
  if (line.compare(0, 8, "KOVAV2.1") == 0) return kVersion21;
  if (line.compare(0, 7, "KOVAV2.") == 0) return kVersion2x;
  if (line.compare(0, 8, "KOVAV1.0") == 0) return kVersion10;
  return -1;
}

// Lines 1 to 3: version, name and layer count. A layer count outside 3 .. 10 is refused and
// not stored, so nothing is ever sized or indexed from it.
int ReadLayerCount(NetRecord& net, std::FILE* f, std::string& msg) {
  std::string line;
  if (!GetLine(f, &line, kHeaderLineSize))
    return Fail(msg, "ERROR - Unable to access network file!");
  std::rewind(f);
  NextLine(f, &line);
  const int32_t version = SelectVersion(line);
  if (version < 0) return Fail(msg, "Invalid Input file - Not a KOVA Network File!");
  net.Version = version;
  NextLine(f, &net.NetName);
  NextLine(f, &line);
  int32_t nLayers = 0;
  if (ParseInts(line, &nLayers, 1) != 1)
    return Fail(msg, "Input error reading NET file - nLayers!");
  if (nLayers > kMaxLayers)
    return Fail(msg, "Error - Too many layers requested, adjust Layer Count!");
  if (nLayers < kMinLayers)
    return Fail(msg, "Error - Too few layers requested, adjust Layer Count!");
  net.nLayers = nLayers;
  return 1;
}

// Line 4 onwards as one white-space-separated stream: the node counts (each at least 1), then
// the transfer-function codes of layers 1 .. nLayers-1 (Version 0 has none: all Sigmoid).
int ReadLayerSizes(NetRecord& net, std::FILE* f, std::string& msg) {
  for (int i = 0; i < net.nLayers; ++i) {
    LayerRec& layer = net.Layers[i];
    layer.CnxFile = 0;
    layer.LayerType = i == 0 ? kInputLayer : i == net.nLayers - 1 ? kOutputLayer : kHiddenLayer;
    int32_t n = 0;
    if (!ScanInt(f, &n) || n < 1) return Fail(msg, "Input error reading NET file - nUnits!");
    layer.nUnits = n;
  }
  if (net.Version == kVersion10) {
    for (int i = 0; i < net.nLayers; ++i) net.Layers[i].TransFunc = kSigmoid;
  } else {
    for (int i = 1; i < net.nLayers; ++i)
      if (!ScanInt(f, &net.Layers[i].TransFunc))
        return Fail(msg, "Input error reading NET file - TransFunc!");
  }
  for (int i = net.nLayers; i < kMaxLayers; ++i) {
    net.Layers[i].TransFunc = kSigmoid;
    net.Layers[i].CnxFile = 0;
  }
  return 1;
}

// Line 5 (read again from the start of the file): DORA-Zodu, the learn rates, momentum and,
// for Version 3 only, the tolerance.
int ReadRates(NetRecord& net, std::FILE* f, std::string& msg) {
  std::rewind(f);
  std::string line;
  for (int i = 0; i < 5; ++i) NextLine(f, &line);
  float v[6];
  const int n = ParseFloats(line, v, 6);
  if (n < 5) return Fail(msg, "Input error reading NET file - Invalid learning rates!");
  net.FastProp = v[0];
  net.Eta = v[1];
  net.EtaMin = v[2];
  net.EtaMax = v[3];
  net.Alpha = v[4];
  net.Tolerance = net.Version == kVersion21 && n == 6 ? v[5] : 0.0f;
  return 1;
}

// Lines 6 to 8: iteration limit, learn-rate control start and screen rate, AutoSave rate and
// patterns per weight update (the latter not before Version 2).
int ReadRunRates(NetRecord& net, std::FILE* f, std::string& msg) {
  std::string line;
  NextLine(f, &line);
  if (ParseInts(line, &net.MaxIterations, 1) != 1)
    return Fail(msg, "Input error reading NET file - MaxIterations!");
  NextLine(f, &line);
  int32_t v[2];
  const int n = ParseInts(line, v, 2);
  if (n == 0) return Fail(msg, "Input error reading NET file - LRC!");
  net.LRC = v[0];
  net.ScreenRate = n == 2 ? v[1] : 1;
  NextLine(f, &line);
  if (net.Version <= kVersion15) {
    if (ParseInts(line, &net.SaveRate, 1) != 1)
      return Fail(msg, "Input error reading NET file - SaveRate!");
    net.WeightRate = 0;
    return 1;
  }
  if (ParseInts(line, v, 2) != 2)
    return Fail(msg, "Input error reading NET file - SaveRate, WeightRate!");
  net.SaveRate = v[0];
  net.WeightRate = v[1];
  return 1;
}

// Lines 9 to 13: the training data files, their start columns and the scaling flags.
int ReadDataFiles(NetRecord& net, std::FILE* f, std::string& msg) {
  DataFiles& files = net.TrainFiles;
  std::string line;
  if (!NextNameLine(f, &line) || line.empty())
    return Fail(msg, "Input error reading NET file - PatName!");
  files.PatName = line;
  NextLine(f, &line);
  // Columns are numbered from 1: a column below 1 would read before the start of a record.
  if (ParseInts(line, &files.PatCol, 1) != 1 || files.PatCol < 1)
    return Fail(msg, "Input error reading NET file - PatCol!");
  NextLine(f, &line);
  int32_t norm[2];
  if (ParseInts(line, norm, 2) != 2)
    return Fail(msg, "Input error reading NET file - pat_norm, targ_norm!");
  // Any value other than 0 switches scaling on, so that the data is scaled and unscaled alike.
  net.pat_norm = norm[0] != 0 ? 1 : 0;
  net.targ_norm = norm[1] != 0 ? 1 : 0;
  if (!NextNameLine(f, &line) || line.empty())
    return Fail(msg, "Input error reading NET file - TargName!");
  files.TargName = line;
  NextLine(f, &line);
  if (ParseInts(line, &files.TargCol, 1) != 1 || files.TargCol < 1)
    return Fail(msg, "Input error reading NET file - TargCol!");
  return 1;
}

// Version 0 stores the first and last record number of the test set; they become a method
// and a count. Worked in 64 bits so that no pair of numbers can overflow.
void ConvertTestRange(NetRecord& net, int32_t testStart, int32_t testEnd) {
  const int64_t count = int64_t(testEnd) - testStart + 1;
  if (testStart == 0 && testEnd == 0) {
    net.overMeth = kTestNone;
    net.testPats = 0;
  } else if (testStart == 1 && count > 0) {
    net.overMeth = kTestBeginning;
    net.testPats = int32_t(count);
  } else if (testStart < 2 || count < 1) {
    net.overMeth = kTestNone;
    net.testPats = 0;
  } else {
    net.overMeth = kTestEnd;
    net.testPats = int32_t(count);
  }
}

// Line 14: the test-set method and size.
int ReadTestSet(NetRecord& net, std::FILE* f, std::string& msg) {
  std::string line;
  NextLine(f, &line);
  int32_t v[2];
  if (ParseInts(line, v, 2) != 2)
    return Fail(msg, net.Version == kVersion10
                         ? "Input error reading NET file - testStart, testEnd!"
                         : "Input error reading NET file - overMeth,testPats!");
  if (net.Version == kVersion10) {
    ConvertTestRange(net, v[0], v[1]);
  } else {
    net.overMeth = v[0];
    net.testPats = v[1];
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Writer

// The 18 lines of a new network: 2-2-1, Sigmoid, random weights, no data files.
constexpr const char kNewNetworkTemplate[] =
    "KOVAV2.1\n"
    "NO NAME\n"
    "3\n"
    "2 2 1 0 0\n"
    "0.0  0.01  0.001  0.3  0.8\n"
    "10000\n"
    "100 5\n"
    "500 0\n"
    "none\n"
    "1\n"
    "1 1\n"
    "none\n"
    "1\n"
    "0 0\n"
    "WEIGHTS:RANDOM\n"
    "CONNECTIONS:FULL\n"
    "TESTPATTERNS:COMPUTE\n"
    "NORMALIZE:NONE\n";

bool Put(std::FILE* f, const char* text) { return std::fputs(text, f) >= 0; }

bool IsValidLayerCount(int32_t nLayers) { return nLayers >= 2 && nLayers <= kMaxLayers; }

// True when the record holds every array the writer reads, at the sizes of its header.
bool HasStorage(const NetRecord& net) {
  if (!IsValidLayerCount(net.nLayers)) return false;
  for (int i = 1; i < net.nLayers; ++i) {
    const LayerRec& layer = net.Layers[i];
    const int32_t n = layer.nUnits, m = net.Layers[i - 1].nUnits + 1;
    if (n < 1 || m < 2) return false;
    if (layer.W.Rows() < n || layer.W.Cols() < m || layer.Mask.Rows() < n || layer.Mask.Cols() < m)
      return false;
  }
  const int32_t nIn = net.nInputs(), nOut = net.nOutputs();
  if (net.pat_norm && (net.InMin.Size() < nIn || net.InMax.Size() < nIn)) return false;
  if (net.targ_norm && (net.OutMin.Size() < nOut || net.OutMax.Size() < nOut)) return false;
  if (net.overMeth == kTestRandom &&
      (net.trainPats < 0 || net.testPats < 0 || net.TrainIdx.size() < size_t(net.trainPats) ||
       net.TestIdx.size() < size_t(net.testPats)))
    return false;
  return true;
}

// The 14 header lines, with lrc on line 7.
bool WriteHeader(std::FILE* f, const NetRecord& net, int32_t lrc) {
  const DataFiles& files = net.TrainFiles;
  if (!ReadableHeader(net)) return false;
  bool ok = CPrintf(f, "KOVAV2.1\n%s\n%d\n", CutNetName(net.NetName).c_str(), net.nLayers) >= 0;
  for (int i = 0; ok && i < net.nLayers; ++i) ok = CPrintf(f, "%d ", net.Layers[i].nUnits) >= 0;
  for (int i = 1; ok && i < net.nLayers; ++i) ok = CPrintf(f, "%d ", net.Layers[i].TransFunc) >= 0;
  return ok &&
         CPrintf(f, "\n%f %f %f %f %f %f\n", double(net.FastProp), double(net.Eta),
                 double(net.EtaMin), double(net.EtaMax), double(net.Alpha),
                 double(net.Tolerance)) >= 0 &&
         CPrintf(f, "%ld\n%ld %d\n%ld %ld\n", long(net.MaxIterations), long(lrc), net.ScreenRate,
                 long(net.SaveRate), long(net.WeightRate)) >= 0 &&
         CPrintf(f, "%s\n%d\n%d %d\n%s\n%d\n%d %d\n", files.PatName.c_str(), files.PatCol,
                 net.pat_norm, net.targ_norm, files.TargName.c_str(), files.TargCol, net.overMeth,
                 net.testPats) >= 0;
}

// Each node's row (bias last) starts a line; a line holds at most 7 values.
bool WriteWeights(std::FILE* f, const NetRecord& net) {
  bool ok = Put(f, "WEIGHTS:READ\n");
  for (int i = 1; ok && i < net.nLayers; ++i) {
    const int32_t nPrev = net.Layers[i - 1].nUnits;
    const FloatMatrix& W = net.Layers[i].W;
    for (int32_t j = 0; ok && j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; ok && k <= nPrev; ++k) {
        const char sep = k % 7 == 6 || k == nPrev ? '\n' : ' ';
        ok = CPrintf(f, "%g%c", double(W[j][k]), sep) >= 0;
      }
  }
  return ok && Put(f, "WEIGHTS:STOP\n");
}

// Removed connections (Mask 0; the bias column cannot be removed) in layer, node, source order.
int64_t CountRemoved(const NetRecord& net) {
  int64_t removed = 0;
  for (int i = 1; i < net.nLayers; ++i) {
    const int32_t nPrev = net.Layers[i - 1].nUnits;
    const FloatMatrix& mask = net.Layers[i].Mask;
    for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; k < nPrev; ++k) removed += mask[j][k] == 0.0f;
  }
  return removed;
}

bool WriteConnections(std::FILE* f, const NetRecord& net) {
  const int64_t removed = CountRemoved(net);
  if (removed == 0) return Put(f, "CONNECTIONS:FULL\n");
  bool ok = CPrintf(f, "CONNECTIONS:READ\n%lld\n", static_cast<long long>(removed)) >= 0;
  for (int i = 1; ok && i < net.nLayers; ++i) {
    const int32_t nPrev = net.Layers[i - 1].nUnits;
    const FloatMatrix& mask = net.Layers[i].Mask;
    for (int32_t j = 0; ok && j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; ok && k < nPrev; ++k)
        if (mask[j][k] == 0.0f) ok = CPrintf(f, "%d %d %d\n", i, j, k) >= 0;
  }
  return ok && Put(f, "CONNECTIONS:STOP\n");
}

// A list of record numbers, 11 to a line, the last one ending its line.
bool WriteIndexList(std::FILE* f, const std::vector<int32_t>& idx, int32_t n) {
  bool ok = true;
  for (int32_t i = 0; ok && i < n; ++i)
    ok = CPrintf(f, "%d%c", idx[size_t(i)], i % 11 == 10 || i == n - 1 ? '\n' : ' ') >= 0;
  return ok;
}

// A random selection is stored so that it survives a save; other methods are recomputed.
bool WriteTestPatterns(std::FILE* f, const NetRecord& net) {
  if (net.overMeth != kTestRandom) return Put(f, "TESTPATTERNS:COMPUTE\n");
  return Put(f, "TESTPATTERNS:READ\n") &&
         CPrintf(f, "%d %d %d\n", net.nPats, net.trainPats, net.testPats) >= 0 &&
         WriteIndexList(f, net.TrainIdx, net.trainPats) &&
         WriteIndexList(f, net.TestIdx, net.testPats) && Put(f, "TESTPATTERNS:STOP\n");
}

// The value "%f" writes, as the range reader reads it back.
float SixDecimalsReadBack(float v) {
  const std::string text = CFormat("%f", double(v));
  const char* p = text.c_str();
  float back = 0;
  SkipAndParseFloat(p, &back);
  return back;
}

// Per node: true when the six-decimal texts of its minimum and maximum would read back as an
// empty or reversed range (a range within one step of 0.000001, such as inputs of magnitude
// 1e-7); both values of such a node are then written with "%.9g", which reads back as the float
// that was written. Every other node keeps its six decimals.
std::vector<bool> NineDigitNodes(const FloatArray& min, const FloatArray& max, int32_t n) {
  std::vector<bool> nine(size_t(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i)
    nine[size_t(i)] = !(SixDecimalsReadBack(max[i]) > SixDecimalsReadBack(min[i]));
  return nine;
}

// A list of range values, 8 to a line, then a line feed (so a list of a multiple of 8 values
// is followed by an empty line).
bool WriteRange(std::FILE* f, const FloatArray& values, const std::vector<bool>& nine) {
  bool ok = true;
  const int32_t n = int32_t(nine.size());
  for (int32_t i = 0; ok && i < n; ++i) {
    const char sep = i % 8 == 7 ? '\n' : ' ';
    const double v = values[i];
    ok = (nine[size_t(i)] ? CPrintf(f, "%.9g%c", v, sep) : CPrintf(f, "%f%c", v, sep)) >= 0;
  }
  return ok && Put(f, "\n");
}

// The minima, then the maxima of n nodes.
bool WriteRanges(std::FILE* f, const FloatArray& min, const FloatArray& max, int32_t n) {
  const std::vector<bool> nine = NineDigitNodes(min, max, n);
  return WriteRange(f, min, nine) && WriteRange(f, max, nine);
}

bool WriteNormalisation(std::FILE* f, const NetRecord& net) {
  if (!net.pat_norm && !net.targ_norm) return Put(f, "NORMALIZE:NONE\n");
  bool ok = Put(f, "NORMALIZE:READ\n");
  if (ok && net.pat_norm)
    ok = Put(f, "INPUTS\n") && WriteRanges(f, net.InMin, net.InMax, net.nInputs());
  if (ok && net.targ_norm)
    ok = Put(f, "OUTPUTS\n") && WriteRanges(f, net.OutMin, net.OutMax, net.nOutputs());
  return ok && Put(f, "NORMALIZE:STOP\n");
}

// ---------------------------------------------------------------------------------------------
// Save-as merger

// The merger's temporary files; all four are removed when the merge ends, however it ends.
struct MergeTemps {
  std::string wts = TempFilePath("~kova.wts");
  std::string pat = TempFilePath("~kova.pat");
  std::string nrm = TempFilePath("~kova.nrm");
  std::string cnx = TempFilePath("~kova.cnx");
  ~MergeTemps() {
    for (const std::string* p : {&wts, &pat, &nrm, &cnx}) std::remove(p->c_str());
  }
};

// Copies one section of old into its temporary file: the keyword with "READ" and the section's
// lines up to and including its STOP line, or else the keyword and its one-line value. A last
// line without a line feed (a file that ends there) gets one, so that the next section appended
// after it starts on a line of its own.
bool CopySection(std::FILE* old, const char* keyword, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  const std::string value = FindSection(old, keyword);
  bool ok;
  if (value == "READ") {
    ok = CPrintf(out, "%sREAD\n", keyword) >= 0;
    const size_t keyLen = std::strlen(keyword);
    std::string line;
    bool endsLine = true;
    while (ok && GetLine(old, &line, kHeaderLineSize)) {
      ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
      endsLine = line.back() == '\n';
      if (line.compare(0, keyLen, keyword) == 0) break;
    }
    if (ok && !endsLine) ok = Put(out, "\n");
  } else {
    ok = CPrintf(out, "%s%s\n", keyword, value.c_str()) >= 0;
  }
  return std::fclose(out) == 0 && ok;
}

// A removed connection: layer, node, source. Ordered as the file lists them.
using Connection = std::tuple<int32_t, int32_t, int32_t>;

// The removed connections listed in old's CONNECTIONS section that lie inside the grids of net
// (one entry per connection however often it is listed).
std::set<Connection> ReadListedConnections(const NetRecord& net, std::FILE* old) {
  std::set<Connection> listed;
  if (FindSection(old, "CONNECTIONS:") != "READ") return listed;
  std::vector<RemovedConnection> list;
  ReadConnectionList(old, &list);  // an incomplete list keeps the triples before the gap
  for (const auto& [layer, node, source] : list) {
    if (layer < 1 || layer >= net.nLayers) continue;
    if (node >= 0 && node < net.Layers[layer].nUnits && source >= 0 &&
        source < net.Layers[layer - 1].nUnits)
      listed.emplace(layer, node, source);
  }
  return listed;
}

// The removed connections of one layer from its pending grid "~kova%d.cnx" (little-endian
// int32, node then source; 0 = removed). A missing or short file leaves the rest present.
bool WritePendingGrid(std::FILE* out, const NetRecord& net, int layer, int64_t* removed) {
  const int64_t nPrev = net.Layers[layer - 1].nUnits, nUnits = net.Layers[layer].nUnits;
  if (nPrev < 1 || nUnits < 1) return true;
  const UniqueFile file = OpenFile(PendingConnectionPath(layer), "rb");
  std::FILE* grid = file.get();
  if (!grid) return true;
  const int64_t total = nUnits * nPrev;
  unsigned char b[4];
  bool ok = true;
  for (int64_t idx = 0; ok && idx < total && std::fread(b, 1, 4, grid) == 4; ++idx) {
    const uint32_t v =
        uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    if (v != 0) continue;
    ok = CPrintf(out, "%d %lld %lld\n", layer, static_cast<long long>(idx / nPrev),
                 static_cast<long long>(idx % nPrev)) >= 0;
    ++*removed;
  }
  return ok;
}

bool WriteListedForLayer(std::FILE* out, const std::set<Connection>& listed, int layer,
                         int64_t* removed) {
  bool ok = true;
  for (auto it = listed.lower_bound({layer, 0, 0});
       ok && it != listed.end() && std::get<0>(*it) == layer; ++it) {
    ok = CPrintf(out, "%d %d %d\n", layer, std::get<1>(*it), std::get<2>(*it)) >= 0;
    ++*removed;
  }
  return ok;
}

// Writes the merged removed connections of every layer to "~kova.cnx" and counts them. When
// memory runs out the pass stops and the network is saved fully connected.
bool WriteMergedConnections(const NetRecord& net, std::FILE* old, const std::string& path,
                            int64_t* removed) {
  *removed = 0;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  bool ok = true;
  try {
    const std::set<Connection> listed = ReadListedConnections(net, old);
    for (int i = 1; ok && i < net.nLayers; ++i)
      ok = net.Layers[i].CnxFile ? WritePendingGrid(out, net, i, removed)
                                 : WriteListedForLayer(out, listed, i, removed);
  } catch (const std::bad_alloc&) {
    *removed = 0;
  }
  return std::fclose(out) == 0 && ok;
}

// Appends a temporary file to f; a missing one copies nothing.
bool AppendFile(std::FILE* f, const std::string& path) {
  const UniqueFile file = OpenFile(path, "rb");
  std::FILE* in = file.get();
  if (!in) return true;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
    if (std::fwrite(buf, 1, n, f) != n) return false;
  return !std::ferror(in);
}

bool WriteMergedFile(const NetRecord& net, const std::string& newPath, const MergeTemps& temps,
                     int64_t removed) {
  SafeFileWriter writer(newPath);
  std::FILE* f = writer.Open();
  if (!f) return false;
  bool ok = WriteHeader(f, net, net.LRC) && AppendFile(f, temps.wts);
  if (ok && removed == 0) {
    ok = Put(f, "CONNECTIONS:FULL\n");
  } else if (ok) {
    ok = CPrintf(f, "CONNECTIONS:READ\n%lld\n", static_cast<long long>(removed)) >= 0 &&
         AppendFile(f, temps.cnx) && Put(f, "CONNECTIONS:STOP\n");
  }
  ok = ok && AppendFile(f, temps.pat) && AppendFile(f, temps.nrm);
  return ok && writer.Commit();
}

}  // namespace

std::string CutNetName(const std::string& name) {
  std::string cut = name.substr(0, name.find_first_of(std::string("\n\r\0", 3)));
  if (cut.size() > kMaxNetNameChars) cut.resize(kMaxNetNameChars);
  return cut;
}

void SetNetName(NetRecord& net, const std::string& name) { net.NetName = CutNetName(name); }

bool WriteNewNetworkTemplate(const std::string& path) {
  SafeFileWriter writer(path);
  std::FILE* f = writer.Open();
  return f && Put(f, kNewNetworkTemplate) && writer.Commit();
}

int ReadHeader(NetRecord& net, std::FILE* f, std::string& msg) {
  if (!f) return Fail(msg, "ERROR - Unable to access network file!");
  std::rewind(f);
  if (!ReadLayerCount(net, f, msg) || !ReadLayerSizes(net, f, msg) || !ReadRates(net, f, msg) ||
      !ReadRunRates(net, f, msg) || !ReadDataFiles(net, f, msg) || !ReadTestSet(net, f, msg))
    return 0;
  std::string line;
  NextLine(f, &line);
  net.RandomWeights = net.Version != kVersion10 && line == "WEIGHTS:RANDOM";
  return 1;
}

int ReadHeader(NetRecord& net, std::string& msg) {
  // A FIFO or a device is refused at once rather than read (or waited for) without end.
  UniqueFile f(OpenUnlessSpecial(net.FileName, "r"));
  // Only a file that does not exist is created; an existing one that cannot be read is kept.
  if (!f && errno == ENOENT && WriteNewNetworkTemplate(net.FileName))
    f.reset(OpenUnlessSpecial(net.FileName, "r"));
  if (!f) return Fail(msg, "Kova Network File Not Found");
  SetDirectoryFromPath(net.FileName);
  return ReadHeader(net, f.get(), msg);
}

std::string PendingConnectionPath(int layer) { return TempFilePath(CFormat("~kova%d.cnx", layer)); }

void DeletePendingConnectionFiles(const NetRecord& net) {
  const int n = std::clamp(net.nLayers, 0, kMaxLayers);
  for (int i = 0; i < n; ++i) std::remove(PendingConnectionPath(i).c_str());
}

bool WriteNetwork(std::FILE* f, const NetRecord& net) {
  if (!f || !HasStorage(net)) return false;
  const int32_t lrc = net.Iteration > net.LRC ? 1 : net.LRC;
  const bool ok = WriteHeader(f, net, lrc) && WriteWeights(f, net) && WriteConnections(f, net) &&
                  WriteTestPatterns(f, net) && WriteNormalisation(f, net);
  return std::fflush(f) == 0 && !std::ferror(f) && ok;
}

std::string HeaderText(const NetRecord& net) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&buffer, &size);
  if (!f) return {};
  const bool ok = WriteHeader(f, net, net.Iteration > net.LRC ? 1 : net.LRC);
  std::fclose(f);
  std::string text = ok && buffer ? std::string(buffer, size) : std::string();
  std::free(buffer);
  return text;
}

int WriteNetwork(const std::string& path, const NetRecord& net) {
  if (!HasStorage(net)) {
    errno = EINVAL;  // nothing to write
    return 0;
  }
  bool ok = false;
  int reason = 0;
  {
    SafeFileWriter writer(path);
    errno = 0;
    std::FILE* f = writer.Open();
    ok = f && WriteNetwork(f, net) && writer.Commit();
    reason = errno != 0 ? errno : EIO;
  }  // the writer's clean-up must not change the reason
  if (!ok) errno = reason;
  return ok ? 1 : 0;
}

int MergeNetworkAs(NetRecord& net, const std::string& newPath, std::string& msg) {
  const MergeTemps temps;
  const UniqueFile oldFile = OpenFile(net.FileName, "r");
  std::FILE* old = oldFile.get();
  if (!old) return Fail(msg, "Error opening old network file - save aborted");
  int64_t removed = 0;
  const bool ok = IsValidLayerCount(net.nLayers) && CopySection(old, "WEIGHTS:", temps.wts) &&
                  CopySection(old, "TESTPATTERNS:", temps.pat) &&
                  CopySection(old, "NORMALIZE:", temps.nrm) &&
                  WriteMergedConnections(net, old, temps.cnx, &removed) &&
                  WriteMergedFile(net, newPath, temps, removed);
  if (!ok) return Fail(msg, "Error writing network file - save aborted");
  for (LayerRec& layer : net.Layers) layer.CnxFile = 0;
  return 1;
}

bool ReadableDataName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxDataNameChars &&
         name.find_first_of(std::string("\n\0", 2)) == std::string::npos && name.back() != '\r';
}

bool ReadableHeader(const NetRecord& net) {
  const DataFiles& files = net.TrainFiles;
  if (!ReadableDataName(files.PatName) || !ReadableDataName(files.TargName)) {
    errno = ENAMETOOLONG;
    if (files.PatName.size() <= kMaxDataNameChars && files.TargName.size() <= kMaxDataNameChars)
      errno = EINVAL;
    return false;
  }
  bool ok = net.nLayers >= kMinLayers && net.nLayers <= kMaxLayers && files.PatCol >= 1 &&
            files.TargCol >= 1;
  for (int i = 0; ok && i < net.nLayers; ++i) ok = net.Layers[i].nUnits >= 1;
  if (!ok) errno = EINVAL;
  return ok;
}

}  // namespace kova
