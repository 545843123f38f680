// Test-set selection: the index lists of the training and test records, from the test-set
// method, a saved random selection in the TESTPATTERNS section, or a fresh random draw.
#include "model/TestSet.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "model/FileCloser.h"
#include "model/KovaRandom.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// Random test records are drawn from at most the first 32767 records, the generator's reach.
constexpr int32_t kRandomReach = kRandMax;

// Sets list to first, first + 1, ... for count entries.
void FillRun(std::vector<int32_t>& list, int32_t count, int32_t first) {
  list.resize(size_t(std::max(count, 0)));
  for (size_t i = 0; i < list.size(); ++i) list[i] = first + int32_t(i);
}

// Reads count record numbers, each within 0 .. nPats - 1.
bool ReadIndexList(std::FILE* f, int32_t count, int32_t nPats, std::vector<int32_t>& list) {
  list.resize(size_t(std::max(count, 0)));
  for (int32_t& v : list)
    if (!ScanInt(f, &v) || v < 0 || v >= nPats) return false;
  return true;
}

bool StrictlyAscending(const std::vector<int32_t>& list) {
  return std::adjacent_find(list.begin(), list.end(), std::greater_equal<int32_t>()) == list.end();
}

// Two ascending lists with no record in common.
bool Disjoint(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) return false;
    a[i] < b[j] ? ++i : ++j;
  }
  return true;
}

// Reads both stored lists: every number present and within the records, each list strictly
// ascending and no record in both (the training run, the exports and the reports all rely on
// this).
bool ReadIndexLists(NetRecord& net, std::FILE* f) {
  return ReadIndexList(f, net.trainPats, net.nPats, net.TrainIdx) &&
         ReadIndexList(f, net.testPats, net.nPats, net.TestIdx) &&
         StrictlyAscending(net.TrainIdx) && StrictlyAscending(net.TestIdx) &&
         Disjoint(net.TrainIdx, net.TestIdx);
}

// The TESTPATTERNS section of a random selection: 1 when the stored selection (or, without
// one, a fresh draw) is in place, 0 with a warning after a fresh draw.
int ReadSavedSelection(NetRecord& net, std::FILE* f, std::string& msg) {
  bool found = false;
  const std::string value = FindSection(f, "TESTPATTERNS:", &found);
  if (!found || value == "COMPUTE") {
    RandomSelection(net);
    return 1;
  }
  if (value != "READ") {
    RandomSelection(net);
    msg = "Kova setting random test set cases!";
    return 0;
  }
  int32_t n = 0, train = 0, test = 0;
  if (!ScanInt(f, &n) || !ScanInt(f, &train) || !ScanInt(f, &test) || n != net.nPats ||
      train != net.trainPats || test != net.testPats) {
    RandomSelection(net);
    msg = "Train set has changed - resetting test cases!";
    return 0;
  }
  if (!ReadIndexLists(net, f)) {
    RandomSelection(net);
    msg = "Test set information invalid - resetting test cases!";
    return 0;
  }
  return 1;
}

}  // namespace

int BuildPatternSequence(NetRecord& net, std::FILE* f, std::string& msg) {
  if (net.RunMode != kTrainingMode) {
    FillRun(net.TrainIdx, net.trainPats, 0);
    FillRun(net.TestIdx, net.testPats, 0);
    return 1;
  }
  if (net.testPats == 0 || net.overMeth == kTestNone) {
    FillRun(net.TrainIdx, net.trainPats, 0);
    return 1;
  }
  if (net.overMeth == kTestBeginning) {
    FillRun(net.TestIdx, net.testPats, 0);
    FillRun(net.TrainIdx, net.trainPats, net.testPats);
    return 1;
  }
  if (net.overMeth != kTestRandom) {
    net.overMeth = kTestEnd;
    FillRun(net.TrainIdx, net.trainPats, 0);
    FillRun(net.TestIdx, net.testPats, net.trainPats);
    return 1;
  }
  return ReadSavedSelection(net, f, msg);
}

int BuildPatternSequence(NetRecord& net, std::string& msg) {
  UniqueFile f;
  const bool stored =
      net.RunMode == kTrainingMode && net.overMeth == kTestRandom && net.testPats != 0;
  errno = 0;
  if (stored) f.reset(std::fopen(net.FileName.c_str(), "r"));
  // A file that could not be opened or read is said as such: the fresh draw is not what it held.
  if (stored && !f && errno != ENOENT) {
    const int err = errno;
    RandomSelection(net);
    msg = CannotReadMessage(err, "resetting test cases!");
    return 0;
  }
  const int ok = BuildPatternSequence(net, f.get(), msg);
  if (f && std::ferror(f.get())) {
    const int err = errno;
    RandomSelection(net);
    msg = CannotReadMessage(err, "resetting test cases!");
    return 0;
  }
  return ok;
}

void RandomSelection(NetRecord& net) {
  KovaRandom& rng = TheRandom();
  rng.SeedWithTime();
  const int32_t range = std::min(net.nPats, kRandomReach);
  // The load sequence keeps the test set within the reach; a larger request could never be
  // met, so it is cut to what can be drawn.
  if (net.testPats > range) {
    net.testPats = std::max(range, 0);
    net.trainPats = net.nPats - net.testPats;
  }
  std::vector<char> chosen(size_t(std::max(range, 0)), 0);
  net.TestIdx.clear();
  while (int32_t(net.TestIdx.size()) < net.testPats) {
    const int32_t pick = rng.Draw() % range;
    if (chosen[size_t(pick)]) continue;
    chosen[size_t(pick)] = 1;
    net.TestIdx.push_back(pick);
  }
  std::sort(net.TestIdx.begin(), net.TestIdx.end());
  net.TrainIdx.clear();
  for (int32_t i = 0; i < net.nPats; ++i)
    if (i >= range || !chosen[size_t(i)]) net.TrainIdx.push_back(i);
}

}  // namespace kova
