// Scaling of the data into the network's band: ranges learnt from the training data or read
// from the NORMALIZE section of the network file in recall, then every value mapped per node.
#include "model/Normalise.h"

#include <cerrno>
#include <cmath>

#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// Sentinels the range search starts from: every real value lies between them.
constexpr float kRangeStartMin = 1.0e30f;
constexpr float kRangeStartMax = -1.0e30f;

// One block of scaled values: `rows` records of `cols` nodes with their ranges.
struct Columns {
  FloatMatrix& data;
  int32_t rows;
  int32_t cols;
  FloatArray& min;
  FloatArray& max;
};

void LearnRanges(Columns c) {
  for (int32_t k = 0; k < c.cols; ++k) {
    c.min[k] = kRangeStartMin;
    c.max[k] = kRangeStartMax;
  }
  for (int32_t r = 0; r < c.rows; ++r) {
    const float* row = c.data[r];
    for (int32_t k = 0; k < c.cols; ++k) {
      if (row[k] < c.min[k]) c.min[k] = row[k];
      if (row[k] > c.max[k]) c.max[k] = row[k];
    }
  }
}

// A constant column gets the range min .. min + 1. Where adding 1 is lost to rounding (values
// of 2^24 and more), the maximum moves up by one float step instead, so that no value scales
// to 0 / 0. Equal ranges lie within the search sentinels, far below the largest float.
void WidenConstantRanges(Columns c) {
  for (int32_t k = 0; k < c.cols; ++k) {
    if (c.max[k] != c.min[k]) continue;
    c.max[k] = float(c.max[k] + 1.0);
    if (c.max[k] == c.min[k]) c.max[k] = std::nextafter(c.max[k], INFINITY);
  }
}

void ScaleAll(Columns c) {
  for (int32_t r = 0; r < c.rows; ++r) {
    float* row = c.data[r];
    for (int32_t k = 0; k < c.cols; ++k) row[k] = ScaleValue(row[k], c.min[k], c.max[k]);
  }
}

bool AnyOutsideUnit(const Columns& c) {
  for (int32_t r = 0; r < c.rows; ++r) {
    const float* row = c.data[r];
    for (int32_t k = 0; k < c.cols; ++k)
      if (row[k] > 1.0 || row[k] < 0.0) return true;
  }
  return false;
}

Columns InputColumns(NetRecord& net) {
  return {net.Layers[0].Out, net.nPats, net.nInputs(), net.InMin, net.InMax};
}
Columns TargetColumns(NetRecord& net) {
  return {net.Targets, net.nPats, net.nOutputs(), net.OutMin, net.OutMax};
}

// One scaling step: learn (training) or read (recall) the ranges, then scale the values
// unless there are none to scale.
// The system's error of the last range read that could not open or read the file, 0 if none.
int g_rangesReadError = 0;

int ScaleStep(NetRecord& net, Columns c, int (*readRanges)(NetRecord&), bool valuesPresent,
              const char* failure, std::string& msg) {
  if (net.RunMode == kTrainingMode) {
    LearnRanges(c);
  } else if (g_rangesReadError = 0; !readRanges(net)) {
    // A device error is said as such, not as bad ranges.
    msg = g_rangesReadError ? CannotReadMessage(g_rangesReadError, failure) : std::string(failure);
    return 0;
  }
  WidenConstantRanges(c);
  if (valuesPresent) ScaleAll(c);
  return 1;
}

int ScaleInputs(NetRecord& net, std::string& msg) {
  return ScaleStep(net, InputColumns(net), ReadInputRanges, true,
                   "Bad or missing pattern normalization data", msg);
}
int ScaleTargets(NetRecord& net, std::string& msg) {
  return ScaleStep(net, TargetColumns(net), ReadOutputRanges, net.HasTargets(),
                   "Bad or missing target normalization data", msg);
}

// Reads the list of a NORMALIZE:READ section that starts with the line beginning `prefix`:
// n minima, then n maxima, each greater than its minimum.
int ReadRanges(std::FILE* f, const char* prefix, int32_t n, FloatArray& min, FloatArray& max) {
  if (!f || n < 0 || min.Size() < n || max.Size() < n) return 0;
  bool found = false;
  if (FindSection(f, "NORMALIZE:", &found) != "READ") return 0;
  const std::string key(prefix);
  std::string line;
  do {
    if (!GetLine(f, &line, kSectionLineSize)) return 0;
  } while (line.compare(0, key.size(), key) != 0);
  for (int32_t k = 0; k < n; ++k)
    if (!ScanFloat(f, &min[k])) return 0;
  for (int32_t k = 0; k < n; ++k)
    if (!ScanFloat(f, &max[k])) return 0;
  for (int32_t k = 0; k < n; ++k)
    if (!(max[k] > min[k])) return 0;
  return 1;
}

int ReadRangesFromFile(NetRecord& net, int (*read)(NetRecord&, std::FILE*)) {
  errno = 0;
  const UniqueFile f(std::fopen(net.FileName.c_str(), "r"));
  if (!f) {
    if (errno != ENOENT) g_rangesReadError = errno != 0 ? errno : EIO;
    return 0;
  }
  const int ok = read(net, f.get());
  if (!ok && std::ferror(f.get())) g_rangesReadError = errno != 0 ? errno : EIO;
  return ok;
}

}  // namespace

int ApplyScaling(NetRecord& net, std::string& msg) {
  if (net.pat_norm && !ScaleInputs(net, msg)) return 0;
  if (net.targ_norm && !ScaleTargets(net, msg)) return 0;
  if (net.RunMode != kTrainingMode) return 1;
  // Data outside 0 .. 1 is always scaled, whatever the flags said.
  if (!net.pat_norm && AnyOutsideUnit(InputColumns(net))) {
    net.pat_norm = 1;
    ScaleInputs(net, msg);
  }
  if (!net.targ_norm && AnyOutsideUnit(TargetColumns(net))) {
    net.targ_norm = 1;
    ScaleTargets(net, msg);
  }
  return 1;
}

int ReadInputRanges(NetRecord& net, std::FILE* f) {
  return ReadRanges(f, "INPUT", net.nInputs(), net.InMin, net.InMax);
}
int ReadInputRanges(NetRecord& net) {
  return ReadRangesFromFile(net, static_cast<int (*)(NetRecord&, std::FILE*)>(ReadInputRanges));
}
int ReadOutputRanges(NetRecord& net, std::FILE* f) {
  return ReadRanges(f, "OUTPU", net.nOutputs(), net.OutMin, net.OutMax);
}
int ReadOutputRanges(NetRecord& net) {
  return ReadRangesFromFile(net, static_cast<int (*)(NetRecord&, std::FILE*)>(ReadOutputRanges));
}

}  // namespace kova
