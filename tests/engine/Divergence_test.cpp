// The divergence check over the output layer's activations: pinned nodes, near misses, the
// bounds themselves, and the 60-character limit of the node list.
#include "engine/Divergence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kova {
namespace {

// An output layer of nOut nodes over nPats records, activation value(r, j).
NetRecord Outputs(int32_t nPats, int32_t nOut, const std::function<float(int, int)>& value) {
  NetRecord net;
  net.nLayers = 3;
  net.nPats = nPats;
  net.Layers[2].nUnits = nOut;
  EXPECT_TRUE(net.Layers[2].Out.Allocate(nPats, nOut));
  for (int r = 0; r < nPats; ++r)
    for (int j = 0; j < nOut; ++j) net.Layers[2].Out[r][j] = value(r, j);
  return net;
}

TEST(Divergence, PinnedNodesAndNearMisses) {
  const struct {
    const char* name;
    std::function<float(int, int)> value;
    bool diverged;
  } cases[] = {
      {"floor on every record", [](int, int) { return 0.00005f; }, true},
      {"ceiling on every record", [](int, int) { return 0.99995f; }, true},
      {"floor but one record", [](int r, int) { return r == 3 ? 0.5f : 0.00005f; }, false},
      {"floor and ceiling mixed", [](int r, int) { return r % 2 ? 0.99995f : 0.00005f; }, false},
      {"exactly at the bounds", [](int r, int) { return r % 2 ? 0.9999f : 0.0001f; }, false},
      {"exactly at the floor", [](int, int) { return 0.0001f; }, false},
  };
  for (const auto& c : cases) {
    const DivergenceReport rep = CheckDivergence(Outputs(6, 1, c.value));
    SCOPED_TRACE(c.name);
    if (c.diverged) {
      EXPECT_EQ(rep.text, "Diverged Output Nodes - 1");
      EXPECT_EQ(rep.caption, "Training Divergences Found");
      EXPECT_TRUE(rep.exclamation);
    } else {
      EXPECT_EQ(rep.text, "Network Training OK - No Divergences Found");
      EXPECT_EQ(rep.caption, "No Training Divergences Found");
      EXPECT_FALSE(rep.exclamation);
    }
  }
}

TEST(Divergence, NodesAreNumberedFromOneAndJoinedByCommas) {
  const DivergenceReport rep = CheckDivergence(Outputs(4, 6, [](int, int j) {
    return j == 1 ? 0.0f : j == 4 ? 1.0f : 0.5f;
  }));
  EXPECT_EQ(rep.text, "Diverged Output Nodes - 2,5");
}

TEST(Divergence, ListStopsPastSixtyCharacters) {
  const DivergenceReport rep = CheckDivergence(Outputs(3, 40, [](int, int) { return 0.0f; }));
  // "...,15" makes 59 characters, ",16" takes the text to 62: nothing follows it.
  EXPECT_EQ(rep.text, "Diverged Output Nodes - 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
}

}  // namespace
}  // namespace kova
