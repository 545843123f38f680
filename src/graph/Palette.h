// The colours and level bands of colour contour graphs.
//
// Ten colours come from a fixed table (magenta, purple, navy, blue, teal, cyan, green, yellow,
// red, maroon). Any other count samples a ramp of 253 percent triples that runs from violet
// through blue, cyan, green and yellow to red: it starts from (96, 96, 27) and adds each of
// eleven increments 23 times (254 triples; the ramp reads the first 253 backwards and maps
// (p1, p2, p3) to red 100 - p3, green 100 - p1, blue 100 - p2).
#pragma once

#include <vector>

namespace kova {

// Fills r, g and b with n colours, 0 .. 255 each (n is 10 or 256 in NetGraph; any n >= 1).
void BuildPalette(int n, std::vector<int>& r, std::vector<int>& g, std::vector<int>& b);

// The band of value z among the n levels (levels[0 .. n - 1], increasing): the largest i from
// 1 to n - 1 with levels[i] < z, or 0 when there is none; n - 1 counts as n - 2, so values up
// to levels[1] are band 0 and values above levels[n - 2] band n - 2.
int BandOf(float z, const float* levels, int n);

}  // namespace kova
