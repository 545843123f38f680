// Contour generation: a grid of values cut into filled polygons, each lying within one band
// between two neighbouring levels, for the colour contour graph.
//
// Every grid cell is split into two triangles and each triangle is cut along the levels that
// cross it, with linear interpolation along its edges. No sorting: polygons are appended row by
// row, column by column, triangle (0, 1, 2) before triangle (1, 2, 3), bands upwards, and that
// order is the painting order (later polygons cover earlier ones).
//
// Notation:
//   cell corners   0 = (r, c), 1 = (r, c + 1), 2 = (r + 1, c), 3 = (r + 1, c + 1), entry
//                  r * columns + c of the X, Y and Z arrays
//   lo, mid, hi    a triangle's vertices by value; on equal values the earlier vertex is lo (or
//                  hi), mid is the remaining one
//   L_k            levels[blo + k], k = 1 .. m - 1, the levels crossing a triangle whose lowest
//                  vertex is in band blo and whose highest is in band bhi (m = bhi - blo + 1)
//   A_k            the point of level L_k on the long edge lo-hi
//   B_k            the point of level L_k on a short edge: lo-mid while L_k <= z(mid), else mid-hi
//   e              the tie step 0.0001 * (levels[1] - levels[0]), in float
//
// Tie rule, for every cell before it is cut and in this order: z0 = z1 moves z1 up by e;
// z0 = z2 moves z2; z1 = z2 moves z2; z1 = z3 moves z1; z2 = z3 moves z2; z1 = z2 moves z2. The
// moved values are written back into Z, so later cells see them.
//
// Polygons of a triangle crossed by m - 1 levels (m = 1: the triangle itself, in vertex order):
//   band blo       lo, A_1, B_1
//   band blo + k   B_k, A_k, A_k+1, B_k+1            (0 < k < m - 1)
//   band bhi       B_m-1, A_m-1, hi
// and mid is added at the end of the polygon whose upper level is the first above z(mid), or of
// the top polygon when no level lies above z(mid). So every polygon has 3 to 5 vertices.
//
// Every crossing is p + ((L - z_p) / (z_q - z_p)) * (q - p) in float, for x and y alike.
#pragma once

#include <vector>

#include "graph/GraphModel.h"

namespace kova {

// Cuts the columns x rows grid (X, Y, Z: columns * rows floats, row by row) along the n levels
// (n >= 2, increasing) and appends the polygons to `polygons` in drawing order; applies the tie
// rule to Z in place. Returns 1, or 0 when memory runs out or a triangle cannot be cut
// consistently (a value that compares with no level, such as NaN); the polygons made until
// then stay in the list, the failing triangle adds none.
int GenerateContours(int columns, int rows, const float* X, const float* Y, float* Z,
                     const float* levels, int n, std::vector<ContourPolygon>& polygons);

}  // namespace kova
