// Automatic range, value-pixel mappings, tick labels and legend placement of NetGraph.
#include "graph/Layout.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace kova {
namespace {

// Builds a graph whose one curve holds the given points; callers pass x and y of equal length,
// since the count comes from x alone.
GraphState OneCurve(std::vector<float> x, std::vector<float> y) {
  GraphState g;
  g.Curves.nCurves = 1;
  // The count is taken before x is moved from; read after the move it could be 0 and the curve
  // would have no points.
  g.Curves.nPoints[0] = int(x.size());
  g.Curves.X[0] = std::move(x);
  g.Curves.Y[0] = std::move(y);
  return g;
}

// The x range ends exactly at the data, while y gets one percent more on each side of its middle:
// data over 0 .. 1 give -0.005 .. 1.005.
TEST(AutoScale, RangesFromTheData) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<float> x, y;
    float xMin, xMax, yMin, yMax;
  };
  // Equal values are first widened by a tenth of their size: x 100 gives 90 .. 110, y -4 gives
  // -4.4 .. -3.6 before its percent of room. Zero has no size to take a tenth of, so it gets -1 ..
  // 1. With no finite value at all the range falls back to 0 .. 1.
  const Case cases[] = {
      {"equal y 0.5 widened by a percent",
       {1, 2, 3},
       {0.5f, 0.5f, 0.5f},
       1,
       3,
       float(0.5f - 1.01 * 0.05f),
       float(0.5f + 1.01 * 0.05f)},
      {"all zero", {0, 0}, {0, 0}, -1, 1, -1.01f, 1.01f},
      {"single x 100",
       {100},
       {-4},
       90,
       110,
       float(-4.0f - 1.01f * 0.4f),
       float(-4.0f + 1.01f * 0.4f)},
      {"span below 0.00001",
       {1, 2},
       {3, 3.000001f},
       1,
       2,
       float(3.0000005f - 0.000005),
       float(3.0000005f + 0.000005)},
      {"non-finite values take no part",
       {nan, 2, inf, 4},
       {inf, 0, nan, 1},
       2,
       4,
       float(0.5f - 1.01 * 0.5f),
       float(0.5f + 1.01 * 0.5f)},
      {"no finite value", {nan}, {nan}, 0, 1, float(0.5f - 1.01 * 0.5f), float(0.5f + 1.01 * 0.5f)},
  };
  // Compared within a few units in the last place, as the expected values mix float and double
  // arithmetic.
  for (const Case& c : cases) {
    GraphState g = OneCurve(c.x, c.y);
    AutoScale(g);
    EXPECT_FLOAT_EQ(g.ViewXMin, c.xMin) << c.what;
    EXPECT_FLOAT_EQ(g.ViewXMax, c.xMax) << c.what;
    EXPECT_FLOAT_EQ(g.ViewYMin, c.yMin) << c.what;
    EXPECT_FLOAT_EQ(g.ViewYMax, c.yMax) << c.what;
  }
}

// The x limits come from different curves, -7 from curve 1 and 6 from curve 0, so a scan that
// stopped at the first curve would fail.
TEST(AutoScale, FixedRangeIsKeptAndAllCurvesCount) {
  GraphState g = OneCurve({5, 6}, {0.3f, 0.4f});
  g.Curves.nCurves = 2;
  g.Curves.nPoints[1] = 1;
  g.Curves.X[1] = {-7};
  g.Curves.Y[1] = {9};
  AutoScale(g);
  EXPECT_EQ(g.ViewXMin, -7);
  EXPECT_EQ(g.ViewXMax, 6);
  // The data reach from -7 to 6 in x and up to 9 in y, so limits of -0.1 and 1.1 can only come
  // from the fixed range.
  g.Curves.FixedXMin = -0.1f, g.Curves.FixedXMax = 1.1f;
  g.Curves.FixedYMin = -0.1f, g.Curves.FixedYMax = 1.1f;
  AutoScale(g);
  EXPECT_EQ(g.ViewXMin, -0.1f);
  EXPECT_EQ(g.ViewXMax, 1.1f);
  EXPECT_EQ(g.ViewYMin, -0.1f);  // a fixed y range gets no room
  EXPECT_EQ(g.ViewYMax, 1.1f);
}

// Pixel y grows downwards, so the low value sits on the bottom edge: 2.5 of 0 .. 10 is a quarter
// of the way up, 450 - 400 / 4 = 350.
TEST(Mapping, PixelsOverThePlotAreaAndBack) {
  GraphState g;
  g.PlotRect = GraphRect{100, 50, 600, 450};
  g.XLow = -0.2f, g.XHigh = 1.2f, g.YLow = 0, g.YHigh = 10;
  EXPECT_EQ(ValueToX(g, -0.2f), 100);
  EXPECT_EQ(ValueToX(g, 1.2f), 600);
  EXPECT_EQ(ValueToY(g, 0), 450);
  EXPECT_EQ(ValueToY(g, 10), 50);
  EXPECT_EQ(ValueToY(g, 2.5f), 350);
  // The exact place is 100 - 285.7 = -185.7; truncation gives -185, where rounding down would give
  // -186.
  EXPECT_EQ(ValueToX(g, -1.0f), int(100 + 500 * (-1.0f + 0.2f) / 1.4f));  // truncated to zero
  EXPECT_FLOAT_EQ(XToValue(g, 350), 0.5f);
  EXPECT_FLOAT_EQ(YToValue(g, 250), 5);
  // Converting a float beyond the int range is undefined in C++, so the pixel has to be limited
  // before the conversion.
  EXPECT_EQ(ValueToX(g, 1e30f), int(kFarPixel));  // saturates far outside
}

// The y labels run from the top down, highest value first. Both formats pad to a width ("%5.2f"
// makes " 0.00"), and the expected texts have that padding removed.
TEST(TickLabels, TextsAsDrawnAndTheIntervalCount) {
  GraphState g;
  g.XLow = 0, g.XHigh = 1, g.XStep = 0.2f, g.XFormat = "%5.2f";
  g.YLow = -0.2f, g.YHigh = 1.2f, g.YStep = 0.2f, g.YFormat = "%-12.2e";
  EXPECT_EQ(XLabels(g), (std::vector<std::string>{"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}));
  const std::vector<std::string> y = YLabels(g);
  ASSERT_EQ(y.size(), 8u);
  EXPECT_EQ(y.front(), "1.20e+00");
  EXPECT_EQ(y.back(), "-2.00e-01");
  // 0.2f is slightly more than 0.2, so the exact quotient lies just under 5 and plain truncation
  // could lose the last interval. A step of 0 gives no intervals instead of a division by zero.
  EXPECT_EQ(LabelIntervals(0, 1, 0.2f), 5);
  EXPECT_EQ(LabelIntervals(0, 1, 0), 0);
}

// The steps share one GraphState and build on each other: LegendPos stays unplaced through the
// first two calls, which is why the second one still follows the corner it is given.
TEST(PlaceLegend, TheDefaultCornerUntilMovedThenFractionsOfTheFrame) {
  GraphState g;
  g.FrameRect = GraphRect{0, 0, 640, 480};
  g.PlotRect = GraphRect{64, 32, 608, 416};
  g.CharHeight = 16;
  PlaceLegend(g, 240, 56, Point{266, 96});
  EXPECT_EQ(g.LegendRect, (GraphRect{266, 96, 506, 152}));
  EXPECT_EQ(g.LegendPos[0], kLegendUnplaced);  // laid out anew at the next paint
  PlaceLegend(g, 240, 56, Point{300, 40});
  EXPECT_EQ(g.LegendRect, (GraphRect{300, 40, 540, 96}));
  g.LegendPos[0] = 266.0f / 640, g.LegendPos[1] = 96.0f / 480;  // moved by the user
  g.FrameRect = GraphRect{0, 0, 1280, 960};                     // resized: same relative place
  PlaceLegend(g, 240, 56, Point{});
  // Only the position scales with the frame: 266 of 640 becomes 532 of 1280, while the box keeps
  // its 240 pixels and ends at 772.
  EXPECT_EQ(g.LegendRect.left, int(1280 * (266.0f / 640)));
  EXPECT_EQ(g.LegendRect.top, int(960 * (96.0f / 480)));
  EXPECT_EQ(g.LegendRect.right, g.LegendRect.left + 240);
  PlaceLegend(g, 0, 56, Point{});  // no legend text: switched off
  EXPECT_EQ(g.LegendOn, 0);
  EXPECT_EQ(g.LegendRect, GraphRect{});
  EXPECT_EQ(g.LegendPos[0], kLegendUnplaced);
}

// The legend's first place is the inner corner that hides the fewest points: clouds of points
// in all corners but one pick that one; an empty or even spread picks the top right.
TEST(LegendCorner, TheCornerWithTheFewestPointsTopRightOnATie) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> clouds;  // centres of 3 x 3 clouds in 0 .. 1
    Point corner;
  };
  // Plot area 100 .. 500 x 100 .. 400 over 0 .. 1; box 120 x 60, a CharWidth (8) in.
  const Point tr{372, 108}, tl{108, 108}, br{372, 332}, bl{108, 332};
  // The corners follow from the box and margin: 500 - 8 - 120 = 372 and 400 - 8 - 60 = 332. Clouds
  // are given in values, so y 0.95 is near the top: (0.95, 0.95) lands at pixel 480, 115, and its
  // 3 x 3 points stay inside the top right box.
  const Case cases[] = {
      {"empty", {}, tr},
      {"all corners", {{0.05f, 0.05f}, {0.95f, 0.05f}, {0.05f, 0.95f}, {0.95f, 0.95f}}, tr},
      {"free top right", {{0.05f, 0.05f}, {0.95f, 0.05f}, {0.05f, 0.95f}}, tr},
      {"free top left", {{0.05f, 0.05f}, {0.95f, 0.05f}, {0.95f, 0.95f}}, tl},
      {"free bottom right", {{0.05f, 0.05f}, {0.05f, 0.95f}, {0.95f, 0.95f}}, br},
      {"free bottom left", {{0.95f, 0.05f}, {0.05f, 0.95f}, {0.95f, 0.95f}}, bl},
  };
  for (const Case& c : cases) {
    GraphState g;
    g.PlotRect = GraphRect{100, 100, 500, 400};
    g.CharWidth = 8;
    g.XLow = g.YLow = 0, g.XHigh = g.YHigh = 1;
    g.Curves.nCurves = 2;  // the clouds are spread over two curves: every curve counts
    // Clouds alternate between the curves. With three clouds curve 0 holds two, and without curve
    // 1 a second corner would look free as well.
    for (size_t k = 0; k < c.clouds.size(); ++k)
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
          g.Curves.X[k % 2].push_back(c.clouds[k].first + 0.01f * float(i));
          g.Curves.Y[k % 2].push_back(c.clouds[k].second + 0.01f * float(j));
        }
    g.Curves.nPoints[0] = int(g.Curves.X[0].size());
    g.Curves.nPoints[1] = int(g.Curves.X[1].size());
    EXPECT_EQ(LegendCorner(g, 120, 60), c.corner) << c.name;
  }
}

// With lines of 16 the bar is 256 high and its box three lines higher, 304. Lines of 40 need 7 x
// 40 = 280, which is more than 256. Equal ZMin and ZMax leave no span to divide, so there are no
// ticks.
TEST(ColourBarTicks, LabelsAndTheFlatGrid) {
  ContourData c;
  c.ZMin = 0, c.ZMax = 1;
  const ColourBarTicks t = ComputeColourBarTicks(c, 16);
  EXPECT_EQ(t.barHeight, 256);
  EXPECT_EQ(t.boxHeight, 304);
  ASSERT_TRUE(t.hasTicks);
  ASSERT_EQ(t.labels.size(), t.values.size());
  EXPECT_EQ(t.labels.front(), "0.00");
  EXPECT_EQ(t.labels.back(), "1.00");
  EXPECT_EQ(ComputeColourBarTicks(c, 40).barHeight, 280);  // 7 lines when that is more
  c.ZMax = 0;
  const ColourBarTicks flat = ComputeColourBarTicks(c, 16);
  EXPECT_FALSE(flat.hasTicks);
  EXPECT_TRUE(flat.labels.empty());
}

}  // namespace
}  // namespace kova
