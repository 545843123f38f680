// The divergence check: two counters per output node, low (activation below eps) and high
// (above 1 - eps), over every record; a node whose low or high count equals the record count is
// pinned at a bound of its transfer function, where the derivative is nearly zero.
#include "engine/Divergence.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace kova {

namespace {

constexpr float kEpsilon = 0.0001f;
constexpr float kCeiling = 1.0f - kEpsilon;  // 0.9999 in single precision
constexpr size_t kMaxListChars = 60;         // no more numbers once the text is longer

}  // namespace

DivergenceReport CheckDivergence(const NetRecord& net) {
  DivergenceReport rep;
  const LayerRec& out = net.OutputLayer();
  const int32_t nOut = out.nUnits;
  std::vector<int32_t> low, high;
  try {
    low.assign(size_t(nOut > 0 ? nOut : 0), 0);
    high.assign(low.size(), 0);
  } catch (const std::bad_alloc&) {
    rep.outOfMemory = true;
    return rep;
  }
  // Every record's row (nPats of them once the network is loaded).
  const int32_t rows = out.Out.Empty() ? 0 : std::min(net.nPats, out.Out.Rows());
  for (int32_t r = 0; r < rows; ++r) {
    const float* o = out.Out[r];
    for (int32_t j = 0; j < nOut; ++j) {
      if (o[j] < kEpsilon)
        ++low[j];
      else if (o[j] > kCeiling)
        ++high[j];
    }
  }
  std::string text = "Diverged Output Nodes - ";
  bool any = false;
  for (int32_t j = 0; j < nOut && rows > 0; ++j) {
    if (low[j] != rows && high[j] != rows) continue;
    if (any) text += ",";
    text += std::to_string(j + 1);
    any = true;
    if (text.size() > kMaxListChars) break;
  }
  if (!any) {
    rep.text = "Network Training OK - No Divergences Found";
    rep.caption = "No Training Divergences Found";
    return rep;
  }
  rep.text = text;
  rep.caption = "Training Divergences Found";
  rep.exclamation = true;
  return rep;
}

}  // namespace kova
