// The contour palette and level bands.
#include "graph/Palette.h"

#include <vector>

#include <gtest/gtest.h>

namespace kova {
namespace {

// Checks the colours BuildPalette produces for a given count and the band BandOf picks for a value
// between contour levels. The struct runs BuildPalette once into three parallel channel vectors
// and joins them per index, so a test compares whole colours.
struct Colours {
  std::vector<int> r, g, b;
  explicit Colours(int n) { BuildPalette(n, r, g, b); }
  std::vector<int> At(int i) const { return {r[i], g[i], b[i]}; }
};

TEST(BuildPalette, TenColoursAreTheFixedTable) {
  const Colours p(10);
  const std::vector<std::vector<int>> table = {
      {255, 0, 255}, {128, 0, 128}, {0, 0, 128},   {0, 0, 255}, {0, 128, 128},
      {0, 255, 255}, {0, 255, 0},   {255, 255, 0}, {255, 0, 0}, {128, 0, 0}};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p.At(i), table[i]) << i;
}

TEST(BuildPalette, RampColoursOf256) {
  const Colours p(256);
  ASSERT_EQ(p.r.size(), 256u);
  // The ends match the ramp's percentages cut to whole numbers: 72, 26 and 95 percent of 255 give
  // 183, 66 and 242, and 73, 4 and 4 give 186, 10 and 10.
  EXPECT_EQ(p.At(0), (std::vector<int>{183, 66, 242}));
  EXPECT_EQ(p.At(128), (std::vector<int>{127, 219, 10}));
  EXPECT_EQ(p.At(255), (std::vector<int>{186, 10, 10}));
}

// The ramp's segment ends in percent; with 254 colours (s = 1) colour i is ramp entry i.
TEST(BuildPalette, RampSegmentEnds) {
  const Colours p(254);
  const int ends[][4] = {{0, 72, 26, 95},  {22, 50, 4, 73},  {45, 4, 50, 96},  {68, 4, 96, 96},
                         {91, 27, 73, 73}, {114, 50, 73, 4}, {137, 50, 96, 4}, {160, 96, 96, 4},
                         {183, 96, 73, 4}, {206, 96, 4, 4},  {229, 96, 4, 50}, {252, 73, 4, 4}};
  for (const auto& e : ends)
    EXPECT_EQ(p.At(e[0]), (std::vector<int>{e[1] * 255 / 100, e[2] * 255 / 100, e[3] * 255 / 100}))
        << "entry " << e[0];
  EXPECT_EQ(p.At(253), p.At(252));  // entries past the ramp's end take its last
}

TEST(BandOf, LargestLevelBelowTheValueAndNeverTheTopColour) {
  const float levels[] = {0, 2.5f, 5, 7.5f, 10};
  struct Case {
    float z;
    int band;
  };
  // A value equal to a level stays in the band below, so 2.5 gives 0 and 2.6 gives 1. Five levels
  // make four bands, so 10 and 11 both stop at 3.
  const Case cases[] = {{-1, 0},   {0, 0},    {2.5f, 0}, {2.6f, 1}, {5, 1},
                        {5.1f, 2}, {7.5f, 2}, {9.9f, 3}, {10, 3},   {11, 3}};
  for (const Case& c : cases) EXPECT_EQ(BandOf(c.z, levels, 5), c.band) << c.z;
  const float flat[] = {1, 1, 1};
  EXPECT_EQ(BandOf(1, flat, 3), 0);
  EXPECT_EQ(BandOf(2, flat, 3), 1);
}

}  // namespace
}  // namespace kova
