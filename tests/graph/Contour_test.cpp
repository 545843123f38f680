// Contour generation: the tie rule, the polygons of a triangle crossed by several levels with a
// level through its middle vertex, the drawing order, a flat grid, a 40 x 40 grid covered
// exactly once, and a value that no level can cut.
#include "graph/Contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kova {
namespace {

struct Grid {
  int columns = 0, rows = 0;
  std::vector<float> X, Y, Z;
};

// x = column, y = row, z row by row as given.
Grid MakeGrid(int columns, int rows, std::vector<float> z) {
  Grid g{columns, rows, {}, {}, std::move(z)};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      g.X.push_back(float(c));
      g.Y.push_back(float(r));
    }
  return g;
}

std::vector<float> EvenLevels(int n, float step) {
  std::vector<float> levels;
  for (int i = 0; i < n; ++i) levels.push_back(float(i) * step);
  return levels;
}

using Vertices = std::vector<std::pair<float, float>>;

// GenerateContours over the whole grid with the first n levels (all of them by default).
int Generate(Grid& g, const std::vector<float>& levels, std::vector<ContourPolygon>& polygons,
             int n = -1) {
  return GenerateContours(g.columns, g.rows, g.X.data(), g.Y.data(), g.Z.data(), levels.data(),
                          n < 0 ? int(levels.size()) : n, polygons);
}

Vertices VerticesOf(const ContourPolygon& p) {
  Vertices v;
  for (int i = 0; i < p.nVertices; ++i) v.push_back({p.X[i], p.Y[i]});
  return v;
}

double Area(const ContourPolygon& p) {
  double twice = 0;
  for (int i = 0; i < p.nVertices; ++i) {
    const int j = (i + 1) % p.nVertices;
    twice += double(p.X[i]) * p.Y[j] - double(p.X[j]) * p.Y[i];
  }
  return std::fabs(twice) / 2;
}

TEST(GenerateContours, TieRuleMovesEqualCornersInItsOrder) {
  // Levels 0, 2, 4, ...: e = 0.0002. Corners 1, 1, 1, 1 become 1, 1 + e, 1 + 2e, 1.
  Grid g = MakeGrid(2, 2, {1, 1, 1, 1});
  const std::vector<float> levels = EvenLevels(10, 2.0f);
  std::vector<ContourPolygon> polygons;
  ASSERT_EQ(Generate(g, levels, polygons), 1);
  const float e = float(0.0001 * 2.0f);
  EXPECT_EQ(g.Z, (std::vector<float>{1, 1 + e, (1 + e) + e, 1}));
  ASSERT_EQ(polygons.size(), 2u);
  for (const ContourPolygon& p : polygons) {
    EXPECT_EQ(p.Band, 0);
    EXPECT_EQ(p.nVertices, 3);
  }
  // Each triangle keeps its vertex order: corners 0, 1, 2, then 1, 2, 3.
  EXPECT_EQ(VerticesOf(polygons[0]), (Vertices{{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(VerticesOf(polygons[1]), (Vertices{{1, 0}, {0, 1}, {1, 1}}));

  // The moved values are written back, so the next cell sees them: in a 3 x 2 grid of equal
  // values the second cell starts from corner 1 at 1 + e, and its own corner 0 is that value.
  Grid wide = MakeGrid(3, 2, {1, 1, 1, 1, 1, 1});
  polygons.clear();
  ASSERT_EQ(Generate(wide, levels, polygons), 1);
  const float e1 = 1 + e, e2 = e1 + e;
  EXPECT_EQ(wide.Z, (std::vector<float>{1, e1, e1, e2, e2, 1}));
}

TEST(GenerateContours, TriangleCrossedByLevelsIncludingOneThroughMid) {
  // Triangle 0, 1, 2 of the cell has values 0, 10, 5 with levels 0, 2.5, 5, 7.5, 10: bands 0 to
  // 3, the level 5 equal to z(mid) counted on the lo-mid edge. Corner 3 is 2.
  Grid g = MakeGrid(2, 2, {0, 10, 5, 2});
  const std::vector<float> levels = EvenLevels(5, 2.5f);
  std::vector<ContourPolygon> polygons;
  ASSERT_EQ(Generate(g, levels, polygons), 1);
  EXPECT_EQ(g.Z, (std::vector<float>{0, 10, 5, 2}));  // no ties
  ASSERT_EQ(polygons.size(), 8u);
  // lo = (0, 0), hi = (1, 0), mid = (0, 1); A_k = (L / 10, 0); B_1 = (0, 0.5), B_2 = (0, 1) on
  // lo-mid; B_3 = (0.5, 0.5) on mid-hi, the first level above mid, so mid closes band 2.
  const Vertices expected[4] = {
      {{0, 0}, {0.25f, 0}, {0, 0.5f}},
      {{0, 0.5f}, {0.25f, 0}, {0.5f, 0}, {0, 1}},
      {{0, 1}, {0.5f, 0}, {0.75f, 0}, {0.5f, 0.5f}, {0, 1}},
      {{0.5f, 0.5f}, {0.75f, 0}, {1, 0}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(polygons[i].Band, i);
    EXPECT_EQ(VerticesOf(polygons[i]), expected[i]) << "polygon " << i;
  }
  // Triangle 1, 2, 3 (10, 5, 2): lo = corner 3 (1, 1), mid = corner 2 (0, 1), hi = corner 1
  // (1, 0); A_k = (1, 1 - (L - 2) / 8); B_1 = (5 / 6, 1), B_2 = mid, B_3 = (0.5, 0.5).
  const Vertices second[4] = {
      {{1, 1}, {1, 0.9375f}, {5.0f / 6, 1}},
      {{5.0f / 6, 1}, {1, 0.9375f}, {1, 0.625f}, {0, 1}},
      {{0, 1}, {1, 0.625f}, {1, 0.3125f}, {0.5f, 0.5f}, {0, 1}},
      {{0.5f, 0.5f}, {1, 0.3125f}, {1, 0}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(polygons[4 + i].Band, i);
    const Vertices got = VerticesOf(polygons[4 + i]);
    ASSERT_EQ(got.size(), second[i].size()) << "polygon " << 4 + i;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_FLOAT_EQ(got[k].first, second[i][k].first) << "polygon " << 4 + i << " vertex " << k;
      EXPECT_FLOAT_EQ(got[k].second, second[i][k].second) << "polygon " << 4 + i << " vertex " << k;
    }
  }
}

TEST(GenerateContours, DrawingOrderIsRowByRowThenColumnThenTriangleThenBand) {
  // A 3 x 3 grid rising to the right and up. Each polygon lies in one triangle: cell (r, c),
  // triangle 0 below the cell's diagonal x + y = c + r + 1, triangle 1 above it. The list walks
  // the cells row by row, columns inside, triangle 0 before 1, and each triangle's bands upwards.
  Grid g = MakeGrid(3, 3, {0, 1, 2, 1, 2, 3, 2, 3, 4});
  const std::vector<float> levels = {0, 1.5f, 2.5f, 4};
  std::vector<ContourPolygon> polygons;
  ASSERT_EQ(Generate(g, levels, polygons), 1);
  std::vector<int> keys;
  for (size_t i = 0; i < polygons.size(); ++i) {
    const ContourPolygon& p = polygons[i];
    float cx = 0, cy = 0;
    for (int k = 0; k < p.nVertices; ++k) {
      cx += p.X[k] / float(p.nVertices);
      cy += p.Y[k] / float(p.nVertices);
    }
    const int c = int(std::floor(cx)), r = int(std::floor(cy));
    const int key = (r * 2 + c) * 2 + (cx + cy > float(c + r + 1) ? 1 : 0);
    if (!keys.empty() && keys.back() == key) {
      EXPECT_EQ(p.Band, polygons[i - 1].Band + 1) << "polygon " << i;
    } else if (!keys.empty()) {
      EXPECT_GT(key, keys.back()) << "polygon " << i;
    }
    keys.push_back(key);
  }
  EXPECT_EQ(keys.front(), 0);
  EXPECT_EQ(keys.back(), 7);
  EXPECT_GT(polygons.size(), 8u);  // some triangles span two bands or more
}

TEST(GenerateContours, FlatGridGivesOneBandZeroTrianglePerHalfCell) {
  // All values equal: every level equals the value, the tie step is 0, nothing moves.
  const int side = 40;
  Grid g = MakeGrid(side, side, std::vector<float>(side * side, 0.3f));
  const std::vector<float> levels(256, 0.3f);
  std::vector<ContourPolygon> polygons;
  ASSERT_EQ(Generate(g, levels, polygons), 1);
  EXPECT_EQ(polygons.size(), 2u * 39 * 39);
  for (const ContourPolygon& p : polygons) {
    EXPECT_EQ(p.Band, 0);
    EXPECT_EQ(p.nVertices, 3);
  }
  for (float z : g.Z) EXPECT_EQ(z, 0.3f);
}

TEST(GenerateContours, SmoothGridIsCoveredOnceByPolygonsOfItsBands) {
  // z = sin x * cos y over a 40 x 40 grid on the unit square, 256 levels from its minimum to its
  // maximum: the polygons tile the square (their areas add up to 1), each has 3 to 5 vertices
  // and a band from 0 to 254.
  const int side = 40;
  Grid g;
  g.columns = g.rows = side;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      g.X.push_back(float(c / 39.0));
      g.Y.push_back(float(r / 39.0));
      g.Z.push_back(float(std::sin(6.0 * c / 39.0) * std::cos(5.0 * r / 39.0)));
    }
  const float zmin = *std::min_element(g.Z.begin(), g.Z.end());
  const float zmax = *std::max_element(g.Z.begin(), g.Z.end());
  std::vector<float> levels;
  for (int i = 0; i < 256; ++i) levels.push_back(zmin + float(float(i * (zmax - zmin)) / 255));
  std::vector<ContourPolygon> polygons;
  ASSERT_EQ(Generate(g, levels, polygons), 1);
  EXPECT_GT(polygons.size(), 3042u * 4);
  double area = 0;
  bool topBandSeen = false;
  for (const ContourPolygon& p : polygons) {
    ASSERT_GE(p.nVertices, 3);
    ASSERT_LE(p.nVertices, 5);
    ASSERT_GE(p.Band, 0);
    ASSERT_LE(p.Band, 254);
    topBandSeen |= p.Band == 254;
    area += Area(p);
  }
  EXPECT_TRUE(topBandSeen);
  EXPECT_NEAR(area, 1.0, 1e-4);
}

TEST(GenerateContours, ValueNoLevelCutsFailsKeepingEarlierPolygons) {
  // Triangle 0, 1, 2 (0, 2, 0.5) is cut into bands 0 and 1; triangle 1, 2, 3 has the NaN as its
  // middle vertex, so level 1 lies on neither short edge.
  Grid g = MakeGrid(2, 2, {0, 2, 0.5f, std::numeric_limits<float>::quiet_NaN()});
  const std::vector<float> levels = {0, 1, 2};
  std::vector<ContourPolygon> polygons;
  EXPECT_EQ(Generate(g, levels, polygons), 0);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].Band, 0);
  EXPECT_EQ(polygons[0].nVertices, 4);  // lo, A_1, B_1 on mid-hi, mid
  EXPECT_EQ(polygons[1].Band, 1);
  EXPECT_EQ(polygons[1].nVertices, 3);             // B_1, A_1, hi
  EXPECT_EQ(Generate(g, levels, polygons, 1), 0);  // one level makes no band
}

}  // namespace
}  // namespace kova
