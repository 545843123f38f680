// NetGraph graphs painted into images by the graph window's drawing code: what a picture shows
// where the contour grid does not reach.
#include <algorithm>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/Layout.h"
#include "graph/Palette.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

// A contour graph whose grid covers 0 .. 1 on both axes, shown over -0.5 .. 1.5: two triangles
// in the first and the last of 10 colours fill the grid's square.
GraphState SquareContour() {
  GraphState g;
  g.Kind = GraphKind::Contours;
  g.IsContour = 1;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 1;
  c.nPoints[0] = 4;
  c.X[0] = {0, 1, 0, 1};
  c.Y[0] = {0, 0, 1, 1};
  c.Legend[0] = "Output 1";
  c.Title = "Contours";
  c.XTitle = "Input Node 1";
  c.YTitle = "Input Node 2";
  c.FixedXMin = c.FixedYMin = -0.5f;
  c.FixedXMax = c.FixedYMax = 1.5f;
  ContourData& d = g.Contour;
  d.NumColors = 10;
  BuildPalette(10, d.PaletteR, d.PaletteG, d.PaletteB);
  d.ZMin = 0, d.ZMax = 1;
  for (int i = 0; i < 10; ++i) d.Levels.push_back(float(i) / 9);
  d.Polygons = {ContourPolygon{3, {0, 1, 1}, {0, 0, 1}, 0},
                ContourPolygon{3, {0, 1, 0}, {0, 1, 1}, 8}};
  return g;
}

bool Dark(Colour c) { return ((c >> 16) & 0xff) < 64 && ((c >> 8) & 0xff) < 64 && (c & 0xff) < 64; }

// Between the grid's square and the plotting area's edges (beyond the tick marks) the picture
// shows the background, on screen and on paper: no black.
TEST(GraphPicture, ContourAreaOutsideTheGridShowsTheBackground) {
  for (const bool printing : {false, true}) {
    GraphState g = SquareContour();
    g.Picture = 1;
    g.Printing = printing ? 1 : 0;
    Image image(640, 480);
    ASSERT_EQ(PaintGraph(g, image.DC()), PaintResult::Drawn);
    const GraphRect r = g.PlotRect;
    const int inset = g.CharHeight / 2 + 2 * g.LineUnit + 1;  // the frame and the tick marks
    const int gx0 = ValueToX(g, 0), gx1 = ValueToX(g, 1);
    const int gy0 = ValueToY(g, 1), gy1 = ValueToY(g, 0);
    ASSERT_GT(gx0, r.left + inset);
    ASSERT_LT(gy1, r.bottom - inset);
    const Colour background = printing ? 0xffffff : 0xc0c0c0;
    int outside = 0, dark = 0, other = 0;
    for (int y = r.top + inset; y < r.bottom - inset; ++y)
      for (int x = r.left + inset; x < r.right - inset; ++x) {
        if (x >= gx0 - 1 && x <= gx1 + 1 && y >= gy0 - 1 && y <= gy1 + 1) continue;
        const Colour p = image.Pixel(x, y);
        ++outside;
        dark += Dark(p);
        other += p != background;
      }
    EXPECT_GT(outside, 10000);
    EXPECT_EQ(dark, 0) << printing;
    EXPECT_EQ(other, 0) << printing;
    // The grid's square is filled with its two colours.
    EXPECT_EQ(image.Pixel(gx1 - 10, gy1 - 3),
              Rgb(g.Contour.PaletteR[0], g.Contour.PaletteG[0], g.Contour.PaletteB[0]));
  }
}

}  // namespace
}  // namespace kova
