// The contour palette and the band of a value.
#include "graph/Palette.h"

#include <algorithm>
#include <array>

namespace kova {

namespace {

// Supplies the colours of contour graphs and the band number that belongs to a value. BuildPalette
// copies the fixed table when ten colours are asked for and otherwise samples the ramp, which Ramp
// works out afresh on each call. BandOf shares no data with the palette: its caller passes the
// levels, and with two or more of them the result never exceeds n - 2.
struct Triple {
  int p1, p2, p3;
};

// Eleven increments, each added 23 times from the start triple.
constexpr Triple kRampStart{96, 96, 27};
constexpr std::array<Triple, 11> kIncrements{{{0, -2, -1},
                                              {0, 2, 0},
                                              {-3, 0, 0},
                                              {-1, 0, 0},
                                              {0, 0, 2},
                                              {1, 0, 0},
                                              {0, -3, 1},
                                              {-1, -1, 1},
                                              {2, 0, 0},
                                              {2, 1, -2},
                                              {-1, -1, -1}}};
constexpr int kStepsPerIncrement = 23;
constexpr int kRampEntries = 253;

constexpr std::array<std::array<int, 3>, 10> kTenColours{{{255, 0, 255},
                                                          {128, 0, 128},
                                                          {0, 0, 128},
                                                          {0, 0, 255},
                                                          {0, 128, 128},
                                                          {0, 255, 255},
                                                          {0, 255, 0},
                                                          {255, 255, 0},
                                                          {255, 0, 0},
                                                          {128, 0, 0}}};

// The ramp as (red, green, blue) percent, entry 0 violet to entry 252 dark red.
std::vector<std::array<int, 3>> Ramp() {
  std::vector<Triple> p{kRampStart};
  for (const Triple& inc : kIncrements)
    for (int k = 0; k < kStepsPerIncrement; ++k) {
      // The new triple is complete before push_back can move the storage, so this reference is not
      // read after it has gone stale.
      const Triple& last = p.back();
      p.push_back({last.p1 + inc.p1, last.p2 + inc.p2, last.p3 + inc.p3});
    }
  std::vector<std::array<int, 3>> ramp(kRampEntries);
  for (int j = 0; j < kRampEntries; ++j) {
    // Entry 0 reads p[252] and entry 252 reads the start triple, which gives red 73, green 4, blue
    // 4 percent.
    const Triple& t = p[kRampEntries - 1 - j];
    ramp[j] = {100 - t.p3, 100 - t.p1, 100 - t.p2};
  }
  return ramp;
}

}  // namespace

void BuildPalette(int n, std::vector<int>& r, std::vector<int>& g, std::vector<int>& b) {
  r.assign(n, 0);
  g.assign(n, 0);
  b.assign(n, 0);
  if (n == 10) {
    for (int i = 0; i < n; ++i) {
      r[i] = kTenColours[i][0];
      g[i] = kTenColours[i][1];
      b[i] = kTenColours[i][2];
    }
    return;
  }
  const auto ramp = Ramp();
  const float s = 254.0f / float(n);
  const int o = int(s * 0.5);
  for (int i = 0; i < n; ++i) {
    // For 256 colours s is 0.9921875 and o is 0, so i = 255 gives 253.0078, cut to 253. The cap
    // turns that into 252, the last entry.
    const int entry = std::min(int(float(float(float(i) * s) + float(o))), kRampEntries - 1);
    r[i] = ramp[entry][0] * 255 / 100;
    g[i] = ramp[entry][1] * 255 / 100;
    b[i] = ramp[entry][2] * 255 / 100;
  }
}

// The last level below z wins, so the levels must increase. A NaN fails each comparison and lands
// in band 0, and a single level also gives band 0.
int BandOf(float z, const float* levels, int n) {
  int band = 0;
  for (int i = 1; i < n; ++i)
    if (levels[i] < z) band = i;
  return band == n - 1 ? std::max(n - 2, 0) : band;
}

}  // namespace kova
