// Painting NetGraph graphs, checked on the recording device context (lines 16 pixels high,
// characters 8 pixels wide).
#include "graph/GraphDraw.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "graph/Layout.h"
#include "graph/Palette.h"
#include "support/RecordingDC.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

using test::RecordingDC;

// The count is taken before x is moved away; read afterwards, x.size() would no longer be the
// number of points. X and Y must have equal lengths, since only x sets the count.
void SetCurve(CURVE_DEF& c, int i, std::vector<float> x, std::vector<float> y) {
  c.nPoints[i] = int(x.size());
  c.X[i] = std::move(x);
  c.Y[i] = std::move(y);
}

// A scatter graph: training points (blue circles, no line) and the red diagonal.
GraphState Scatter() {
  // Both axes have fixed ranges, so a test can replace the points, even with values far outside 0
  // .. 1, without the axes following them.
  GraphState g;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 2;
  SetCurve(c, 0, {0.2f, 0.5f}, {0.3f, 0.6f});
  // Pen style 5 draws no line, only markers. The width of 2 does not reach the marker outlines,
  // which the tests below expect 1 pixel wide.
  c.PenStyle[0] = 5, c.PenWidth[0] = 2, c.Marker[0] = kCircle, c.Color[0] = kBlue;
  c.Legend[0] = "Training Patterns";
  SetCurve(c, 1, {0, 1}, {0, 1});
  c.PenStyle[1] = 0, c.PenWidth[1] = 2, c.Marker[1] = kNoMarker, c.Color[1] = kRed;
  c.Legend[1] = "Optimal Agreement";
  c.Title = "Scatter";
  c.XTitle = "Training Targets";
  c.YTitle = "Outputs";
  c.FixedXMin = c.FixedYMin = -0.1f;
  c.FixedXMax = c.FixedYMax = 1.1f;
  return g;
}

// Gives the first match, or calls.size() when there is none. Presence is therefore tested as "not
// equal to size()", and the result must be checked against size() before it is used as an index.
size_t IndexOf(const std::vector<std::string>& calls, const std::string& line) {
  return size_t(std::find(calls.begin(), calls.end(), line) - calls.begin());
}

// Takes four numbers whatever the format needs; printf evaluates and ignores surplus arguments, so
// callers pad with zeros. Text beyond 95 characters would be cut off.
std::string Line(const char* format, int a, int b, int c, int d) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b, c, d);
  return buf;
}

TEST(PaintGraph, FrameAndPlotAreaFollowTheFontAndTheLabelWidth) {
  GraphState g = Scatter();
  RecordingDC dc({640, 480});
  ASSERT_EQ(PaintGraph(g, dc), PaintResult::Drawn);
  EXPECT_EQ(g.CharHeight, 16);
  EXPECT_EQ(g.CharWidth, 8);
  EXPECT_EQ(g.FrameRect, (GraphRect{0, 0, 640, 480}));
  // y labels "%5.2f": 5 characters + 3 to the left, and a line and a character for the turned
  // y title; 4 characters right, 2 lines above, 4 below
  EXPECT_EQ(g.YFormat, "%5.2f");
  EXPECT_EQ(g.PlotRect, (GraphRect{64 + 24, 32, 608, 416}));
  EXPECT_EQ(g.LineUnit, 1);
  const auto& calls = dc.Calls();
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0], "SelectFont 12px");     // 480 / 38
  EXPECT_EQ(calls[3], "SelectBrush c0c0c0");  // light grey frame on screen
  EXPECT_EQ(calls[4], "DrawRectangle 0 0 640 480");
  // a white plotting area in a black outline of one pixel
  EXPECT_NE(IndexOf(calls, "FillRect 88 32 520 384 ffffff"), calls.size());
  const size_t frame = IndexOf(calls, "DrawRectangle 88 32 520 384");
  ASSERT_LT(frame, calls.size());
  EXPECT_EQ(calls[frame - 2], "SelectPen 000000 1 Solid");
  EXPECT_EQ(calls[frame - 1], "SelectBrush hollow");
  // the screen shows no heading: the title is the window's caption
  EXPECT_EQ(IndexOf(dc.Named("TextOut"), "TextOut 320 8 Centre Top Scatter"),
            dc.Named("TextOut").size());
}

TEST(PaintGraph, GridTicksLabelsAndTitles) {
  GraphState g = Scatter();
  g.Curves.FixedXMin = g.Curves.FixedYMin = 0;
  g.Curves.FixedXMax = g.Curves.FixedYMax = 1;
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  ASSERT_EQ(g.XStep, 0.2f);
  ASSERT_EQ(g.XSubdiv, 4);
  const GraphRect r = g.PlotRect;
  const auto& calls = dc.Calls();
  // Labelled ticks get a thin light grey grid line; every minor tick a tick mark.
  const int x4 = r.left + (r.Width() * 4) / 20;
  EXPECT_EQ(calls[IndexOf(calls, Line("MoveTo %d %d", x4, r.top, 0, 0)) - 1],
            "SelectPen dadada 1 Solid");
  EXPECT_NE(IndexOf(calls, Line("LineTo %d %d", x4, r.bottom, 0, 0)), calls.size());
  const int x1 = r.left + r.Width() / 20;
  EXPECT_NE(IndexOf(calls, Line("MoveTo %d %d", x1, r.bottom, 0, 0)), calls.size());
  EXPECT_NE(IndexOf(calls, Line("LineTo %d %d", x1, r.bottom - 8, 0, 0)), calls.size());
  EXPECT_EQ(IndexOf(calls, Line("LineTo %d %d", x1, r.bottom, 0, 0)), calls.size());
  const auto text = dc.Named("TextOut");
  EXPECT_NE(IndexOf(text, Line("TextOut %d %d Centre Top 0.00", r.left, r.bottom + 8, 0, 0)),
            text.size());
  EXPECT_NE(IndexOf(text, Line("TextOut %d %d Centre Top 1.00", r.left + 5 * (r.Width() / 5),
                               r.bottom + 8, 0, 0)),
            text.size());
  // y labels keep their leading blank: " 1.00" is 40 pixels wide, left of the area by 8
  EXPECT_NE(IndexOf(text, Line("TextOut %d %d Left Top  1.00", r.left - 48, r.top - 8, 0, 0)),
            text.size());
  EXPECT_NE(IndexOf(text, Line("TextOut %d %d Centre Top Training Targets", (r.left + r.right) / 2,
                               r.bottom + 40, 0, 0)),
            text.size());
  // "Outputs" is one line turned to read upwards, its top a character in from the left edge,
  // centred on the plot's middle
  const int mid = (r.top + r.bottom) / 2;
  EXPECT_EQ(dc.Named("TextUp"),
            (std::vector<std::string>{Line("TextUp 8 %d Centre Top Outputs", mid, 0, 0, 0)}));
}

// Names in place of the x labels: centred under their ticks while they fit side by side, turned
// to read upwards (their ends at the axis) when they would overlap, the x title below them.
TEST(PaintGraph, NamedXTicksTurnWhenTheyWouldOverlap) {
  for (const bool longNames : {false, true}) {
    GraphState g;
    CURVE_DEF& c = g.Curves;
    c.nCurves = 1;
    SetCurve(c, 0, {1, 2, 3}, {10, 30, 20});
    c.Marker[0] = kSquare;
    c.XTitle = "Input Node";
    c.FixedXMin = 0, c.FixedXMax = 4;
    c.XNames = longNames ? std::vector<std::string>{"a rather long input name", "b", "c"}
                         : std::vector<std::string>{"x", "y", "z"};
    RecordingDC dc({640, 480});
    ASSERT_EQ(PaintGraph(g, dc), PaintResult::Drawn);
    const GraphRect r = g.PlotRect;
    const auto text = dc.Named("TextOut");
    const auto up = dc.Named("TextUp");
    for (int k = 1; k <= 3; ++k) {
      const int x = ValueToX(g, float(k));
      const std::string& name = c.XNames[size_t(k - 1)];
      if (longNames)
        EXPECT_NE(IndexOf(up, Line("TextUp %d %d Right Top ", x - 8, r.bottom + 8, 0, 0) + name),
                  up.size())
            << name;
      else
        EXPECT_NE(IndexOf(text, Line("TextOut %d %d Centre Top ", x, r.bottom + 8, 0, 0) + name),
                  text.size())
            << name;
    }
    // No numeric x labels; the turned names push the plotting area up and the title down.
    EXPECT_EQ(IndexOf(text, Line("TextOut %d %d Centre Top 0", r.left, r.bottom + 8, 0, 0)),
              text.size());
    const int depth = longNames ? 24 * 8 - 16 : 0;
    EXPECT_EQ(r.bottom, 480 - 64 - depth);
    EXPECT_NE(IndexOf(text, Line("TextOut %d %d Centre Top Input Node", (r.left + r.right) / 2,
                                 r.bottom + 40 + depth, 0, 0)),
              text.size());
  }
}

// A picture on screen is headed by the title as the printed page is; the plotting area moves
// down by the heading's line and half a line.
TEST(PaintGraph, PicturesAreHeadedByTheTitle) {
  GraphState g = Scatter();
  g.Picture = 1;
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  const auto& calls = dc.Calls();
  const size_t heading = IndexOf(calls, "TextOut 320 8 Centre Top Scatter");
  ASSERT_LT(heading, calls.size());
  EXPECT_EQ(calls[heading - 1], "SelectFont 14px Bold");
  EXPECT_LT(IndexOf(calls, "DrawRectangle 0 0 640 480"), heading);  // on the frame's panel
  EXPECT_EQ(g.FrameRect, (GraphRect{0, 0, 640, 480}));
  EXPECT_EQ(g.PlotRect.top, 32 + 18 + 8);  // 14 px lines are 18 pixels on this device
}

TEST(PaintGraph, YLabelColumnOnlyMovesLeft) {
  GraphState g = Scatter();
  // A range this wide makes the label format switch to exponents, whose labels differ in width
  // with the sign.
  g.Curves.FixedYMin = -1e7f, g.Curves.FixedYMax = 1e7f;
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  ASSERT_EQ(g.YFormat.back(), 'e');
  std::vector<int> lefts;
  for (const std::string& t : dc.Named("TextOut")) {
    int x = 0, y = 0;
    char h[8];
    // Only left-aligned text starting left of the plot area counts as a y label, which keeps the
    // legend's rows out. The %7s limit leaves room in h for the terminating zero.
    if (std::sscanf(t.c_str(), "TextOut %d %d %7s", &x, &y, h) == 3 && std::string(h) == "Left" &&
        x < g.PlotRect.left)
      lefts.push_back(x);
  }
  ASSERT_GE(lefts.size(), 3u);
  // Read backwards the positions must not fall, so in drawing order they never move right. Equal
  // neighbours pass this test, so the next check demands that the column did move at least once.
  EXPECT_TRUE(std::is_sorted(lefts.rbegin(), lefts.rend()));
  EXPECT_LT(lefts.back(), lefts.front());  // "-1.00e+07" is wider than "1.00e+07"
}

TEST(PaintGraph, TooSmallForTheMarginsShowsOnlyTheBackground) {
  GraphState g = Scatter();
  // The margins above and below need (2 + 4) x 16 = 96 pixels, more than the 90 available, so no
  // plot area is left.
  RecordingDC dc({100, 90});
  EXPECT_EQ(PaintGraph(g, dc), PaintResult::TooSmall);
  EXPECT_EQ(dc.Named("DrawRectangle"), (std::vector<std::string>{"DrawRectangle 0 0 100 90"}));
  EXPECT_TRUE(dc.Named("TextOut").empty());
}

TEST(DrawCurves, LastCurveFirstInsideAClipThatIsRestored) {
  GraphState g = Scatter();
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  const auto& calls = dc.Calls();
  const size_t clip = IndexOf(calls, "IntersectClip 88 32 520 384");
  ASSERT_LT(clip, calls.size());
  const size_t diagonal = IndexOf(calls, "SelectPen ff0000 2 Solid");
  const size_t markers = IndexOf(calls, "SelectPen 0000ff 1 Solid");
  ASSERT_LT(markers, calls.size());
  EXPECT_LT(clip, diagonal);
  EXPECT_LT(diagonal, markers);
  EXPECT_EQ(calls[markers + 1], "SelectBrush 0000ff");
  const size_t restore = IndexOf(calls, "SetClip 0 0 640 480");
  EXPECT_LT(markers, restore);
  EXPECT_EQ(std::count_if(calls.begin() + clip, calls.begin() + restore,
                          [](const std::string& s) { return s.starts_with("DrawEllipse"); }),
            2);
  const int x = ValueToX(g, 0.5f), y = ValueToY(g, 0.6f);
  EXPECT_EQ(calls[markers + 3], Line("DrawEllipse %d %d 8 8", x - 4, y - 4, 0, 0));
}

TEST(DrawCurves, MarkerOnTheEdgeIsNotDrawnAndLinesOutsideAreKept) {
  GraphState g = Scatter();
  // A first painting fills in the axis ends, which the new points need in order to lie exactly on
  // the edges. The fixed ranges keep those ends the same in the second painting.
  RecordingDC probe({640, 480});
  PaintGraph(g, probe);
  const float mid = (g.YLow + g.YHigh) / 2;
  // Square markers on both ends of each axis and one inside; a line out beyond the right edge.
  SetCurve(g.Curves, 0, {g.XLow, g.XHigh, 0.5f, 0.5f, 0.5f}, {mid, mid, g.YLow, g.YHigh, mid});
  g.Curves.Marker[0] = kSquare;
  // The legend would add a sample square of its own and spoil the count of markers.
  g.LegendOn = 0;
  SetCurve(g.Curves, 1, {0.5f, 3.0f}, {0.5f, 0.5f});
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  const int cx = ValueToX(g, 0.5f), cy = ValueToY(g, mid);
  const auto squares = dc.Named("DrawRectangle");
  EXPECT_EQ(std::count_if(squares.begin(), squares.end(),
                          [](const std::string& s) { return s.find(" 8 8") != s.npos; }),
            1);
  EXPECT_NE(IndexOf(squares, Line("DrawRectangle %d %d 8 8", cx - 4, cy - 4, 0, 0)),
            squares.size());
  // Curve 0 has no line and the grid uses MoveTo and LineTo, so curve 1 gives the only polyline.
  // Its end point keeps its true position beyond the plot area.
  EXPECT_EQ(dc.Named("DrawPolyline"),
            (std::vector<std::string>{Line("DrawPolyline %d,%d %d,%d", cx, ValueToY(g, 0.5f),
                                           ValueToX(g, 3.0f), ValueToY(g, 0.5f))}));
  EXPECT_GT(ValueToX(g, 3.0f), g.PlotRect.right);  // the device's clip cuts it
}

TEST(DrawCurves, FarPointsAreCutAndNonFinitePointsBreakTheLine) {
  GraphState g = Scatter();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Five points make two pieces: 0 to 1, whose end is far beyond pixel range, and 3 to 4. The NaN
  // at point 2 joins neither neighbour.
  SetCurve(g.Curves, 1, {0.5f, 1e30f, nan, 0.2f, 0.4f}, {0.5f, 0.5f, 0.5f, 0.2f, 0.4f});
  g.Curves.nCurves = 2;
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  const int y = ValueToY(g, 0.5f);
  const auto& calls = dc.Calls();
  const size_t move = IndexOf(calls, Line("MoveTo %d %d", ValueToX(g, 0.5f), y, 0, 0));
  ASSERT_LT(move, calls.size());
  // The far segment comes out as a separate MoveTo and LineTo, cut at kFarPixel, while the
  // ordinary piece after the gap is a polyline. Both ends have y = 0.5, so the cut leaves y
  // unchanged.
  EXPECT_EQ(calls[move + 1], Line("LineTo %d %d", int(kFarPixel), y, 0, 0));
  EXPECT_EQ(
      dc.Named("DrawPolyline"),
      (std::vector<std::string>{Line("DrawPolyline %d,%d %d,%d", ValueToX(g, 0.2f),
                                     ValueToY(g, 0.2f), ValueToX(g, 0.4f), ValueToY(g, 0.4f))}));
}

TEST(DrawCurves, OnThePrinterCurvesAreBlackOnWhite) {
  GraphState g = Scatter();
  g.Curves.PenStyle[1] = 2;  // a dotted line keeps its style and width in black
  RecordingDC dc({2000, 1500}, true);
  PaintGraph(g, dc);
  const auto& calls = dc.Calls();
  // Text of 1500 / 38 = 39 pixels: lines 52 high, characters 26 wide, pens 3 pixels a unit.
  EXPECT_EQ(g.CharHeight, 52);
  EXPECT_EQ(g.LineUnit, 3);
  EXPECT_EQ(g.FrameRect, (GraphRect{78, 260, 2000 - 78, 1500 - 156}));
  // The heading: bold, a fifth larger, centred above the frame two lines down.
  const size_t heading = IndexOf(calls, "TextOut 1000 104 Centre Top Scatter");
  ASSERT_LT(heading, calls.size());
  EXPECT_EQ(calls[heading - 1], "SelectFont 46px Bold");
  EXPECT_EQ(calls[heading + 1], "SelectFont 39px");
  EXPECT_NE(IndexOf(calls, "SelectBrush ffffff"), calls.size());
  EXPECT_EQ(IndexOf(calls, "SelectBrush c0c0c0"), calls.size());
  const size_t fill = IndexOf(calls, "SelectBrush 0000ff");  // filled with the curve colour
  EXPECT_NE(IndexOf(calls, "SelectPen 000000 6 Dot"), calls.size());
  ASSERT_LT(fill, calls.size());
  EXPECT_EQ(calls[fill - 1], "SelectPen 000000 3 Solid");
  EXPECT_NE(IndexOf(calls, "SetTextColour 000000"), calls.size());
  EXPECT_EQ(IndexOf(calls, "SetTextColour 0000ff"), calls.size());

  GraphState solid = Scatter();
  RecordingDC dc2({2000, 1500}, true);
  PaintGraph(solid, dc2);
  EXPECT_NE(IndexOf(dc2.Calls(), "SelectPen 000000 6 Solid"), dc2.Calls().size());
}

TEST(DrawCurveLegend, BoxRowsSampleLinesAndMarkers) {
  GraphState g = Scatter();
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  // 17 characters + 13; two rows: (3 x 2 + 1) x 16 / 2 high; in the top right corner, which
  // hides no point, a character in from both edges.
  const GraphRect r = g.LegendRect;
  EXPECT_EQ(r, (GraphRect{608 - 8 - 240, 32 + 8, 608 - 8, 40 + 56}));
  const auto& calls = dc.Calls();
  size_t box = IndexOf(calls, Line("DrawRectangle %d %d %d %d", r.left, r.top, 240, 56));
  ASSERT_LT(box, calls.size());
  EXPECT_EQ(calls[box - 1], "SelectBrush c0c0c0");
  EXPECT_EQ(calls[box + 1], "SetSmoothing on");  // the rows' lines and markers are smoothed
  ++box;
  EXPECT_EQ(calls[box + 1], "SetTextColour 0000ff");
  EXPECT_EQ(calls[box + 2],
            Line("TextOut %d %d Left Top Training Patterns", r.left + 16, r.top + 8, 0, 0));
  // no line for curve 0 (style 5): its circle sits on the sample line's place
  EXPECT_EQ(calls[box + 5], Line("DrawEllipse %d %d 8 8", r.right - 52, r.top + 12, 0, 0));
  const int row2 = r.top + 8 + 24;
  EXPECT_EQ(calls[box + 7],
            Line("TextOut %d %d Left Top Optimal Agreement", r.left + 16, row2, 0, 0));
  EXPECT_EQ(calls[box + 9], Line("MoveTo %d %d", r.right - 80, row2 + 8, 0, 0));
  EXPECT_EQ(calls[box + 10], Line("LineTo %d %d", r.right - 16, row2 + 8, 0, 0));
}

TEST(DrawCurveLegend, EmptyLegendTextsSwitchTheLegendOff) {
  GraphState g = Scatter();
  g.Curves.nCurves = 1;
  g.Curves.Legend[0] = "";
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  // Painting itself clears LegendOn in the graph's state, so the setting stays off after this
  // call. The legend's position remains unplaced.
  EXPECT_EQ(g.LegendOn, 0);
  EXPECT_EQ(g.LegendRect.Width(), 0);
  EXPECT_EQ(g.LegendPos[0], kLegendUnplaced);
}

TEST(DrawCurveLegend, MovedLegendKeepsItsFractionsWhenResized) {
  GraphState g = Scatter();
  g.LegendPos[0] = 0.25f, g.LegendPos[1] = 0.5f;
  RecordingDC dc({1000, 800});
  PaintGraph(g, dc);
  // The fractions apply to the whole device, not to the plot area: 0.25 x 1000 = 250 and 0.5 x 800
  // = 400.
  EXPECT_EQ(g.LegendRect.left, 250);
  EXPECT_EQ(g.LegendRect.top, 400);
}

// A contour graph of 10 colours over 0 .. 1 x 0 .. 1, zoomed into 0.4 .. 0.6.
GraphState Contour() {
  GraphState g;
  g.Kind = GraphKind::Contours;
  g.IsContour = 1;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 1;
  SetCurve(c, 0, {0, 1, 0, 1}, {0, 0, 1, 1});
  c.Color[0] = kBlack;
  c.Legend[0] = "Output 1";
  ContourData& d = g.Contour;
  d.NumColors = 10;
  BuildPalette(10, d.PaletteR, d.PaletteG, d.PaletteB);
  d.ZMin = 0, d.ZMax = 1;
  for (int i = 0; i < 10; ++i) d.Levels.push_back(float(i) / 9);
  // The small triangle (band 3) lies wholly inside the view. The huge square (band 5) covers the
  // whole view but has all four corners outside, the case that separates a corner test from a true
  // overlap test.
  ContourPolygon small{3, {0.45f, 0.55f, 0.5f}, {0.45f, 0.45f, 0.55f}, 3};
  ContourPolygon huge{4, {-100, 100, 100, -100}, {-100, -100, 100, 100}, 5};
  d.Polygons = {small, huge};
  g.Zoomed = 1;
  g.ViewXMin = g.ViewYMin = 0.4f;
  g.ViewXMax = g.ViewYMax = 0.6f;
  return g;
}

TEST(DrawContourFill, PolygonsWithNoCornerInsideAreSkipped) {
  GraphState g = Contour();
  RecordingDC dc({640, 480});
  ASSERT_EQ(PaintGraph(g, dc), PaintResult::Drawn);
  const auto& calls = dc.Calls();
  const auto polygons = dc.Named("DrawPolygon");
  ASSERT_EQ(polygons.size(), 1u);
  const size_t at = IndexOf(calls, polygons[0]);
  EXPECT_EQ(calls[at - 2], "SelectPen 0000ff 1 Solid");  // band 3 is blue
  EXPECT_EQ(calls[at - 1], "SelectBrush 0000ff");
  EXPECT_NE(IndexOf(calls, Line("DrawRectangle %d %d %d %d", g.PlotRect.left, g.PlotRect.top,
                                g.PlotRect.Width(), g.PlotRect.Height())),
            calls.size());
  // Where the grid does not reach, the plotting area shows the frame's light grey.
  EXPECT_NE(IndexOf(calls, Line("FillRect %d %d %d %d c0c0c0", g.PlotRect.left, g.PlotRect.top,
                                g.PlotRect.Width(), g.PlotRect.Height())),
            calls.size());
  EXPECT_LT(
      IndexOf(calls, "IntersectClip " + std::to_string(g.PlotRect.left) + " " +
                         std::to_string(g.PlotRect.top) + " " + std::to_string(g.PlotRect.Width()) +
                         " " + std::to_string(g.PlotRect.Height())),
      at);
}

// A device of few colours: every pen, brush, text and fill colour must be one it shows.
class CoarseDC : public RecordingDC {
 public:
  CoarseDC() : RecordingDC({640, 480}) {}
  // Keeps the top two bits of each channel: 0000ff becomes 0000c0. Colours such as 000000 and
  // c0c0c0 pass unchanged.
  Colour NearestColour(Colour c) const override { return c & 0xc0c0c0; }
};

TEST(PaintGraph, EveryColourGoesThroughTheNearestColour) {
  // Each graph is a copy, because painting writes into its state. Together the two cover curves,
  // markers, legend, contour polygons and the colour bar.
  for (GraphState g : {Scatter(), Contour()}) {
    CoarseDC dc;
    PaintGraph(g, dc);
    for (const std::string& call : dc.Calls()) {
      const size_t space = call.find(' ');
      const std::string name = call.substr(0, space);
      // The colour is the six characters after the name for pens, brushes and text, but the last
      // six for FillRect. "hollow" is six characters long too and would not parse as hex, so it is
      // skipped.
      std::string hex;
      if (name == "SelectPen" || name == "SelectBrush" || name == "SetTextColour")
        hex = call.substr(space + 1, 6);
      else if (name == "FillRect")
        hex = call.substr(call.size() - 6);
      else
        continue;
      if (hex == "hollow") continue;
      // A colour that bypassed NearestColour shows up by its low bits, as ff does; one made only
      // of 00, 40, 80 or c0 channels would go unnoticed.
      EXPECT_EQ(std::stoul(hex, nullptr, 16) & 0x3f3f3f, 0u) << call;
    }
  }
}

TEST(DrawContourFill, FailedContoursAreReportedAndNotDrawn) {
  GraphState g = Contour();
  g.Contour.ContourOK = 0;
  RecordingDC dc({640, 480});
  EXPECT_EQ(PaintGraph(g, dc), PaintResult::ContourFailed);
  EXPECT_TRUE(dc.Named("DrawPolygon").empty());
  EXPECT_EQ(dc.Named("FillRect").size(), 1u);  // the plotting area's background, no stripes
}

TEST(DrawColourBar, TenStripesOf25PixelsTopColourFirst) {
  GraphState g = Contour();
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  auto fills = dc.Named("FillRect");
  ASSERT_EQ(fills.size(), 11u);
  fills.erase(fills.begin());  // the plotting area's background
  const GraphRect r = g.LegendRect;
  EXPECT_EQ(r.Height(), 304);
  // each reaching a pixel into the next, which covers it again
  EXPECT_EQ(fills[0], Line("FillRect %d %d 40 26 800000", r.right - 48, r.top + 32, 0, 0));
  EXPECT_EQ(fills[1], Line("FillRect %d %d 40 26 ", r.right - 48, r.top + 32 + 25, 0, 0) +
                          fills[1].substr(fills[1].size() - 6));
  EXPECT_EQ(fills[9], Line("FillRect %d %d 40 25 ff00ff", r.right - 48, r.top + 32 + 225, 0, 0));
  // labels 0.00 .. 1.00, each centred on its value's place on the ten stripes as drawn (250
  // pixels), the largest first
  const ColourBarTicks t = ComputeColourBarTicks(g.Contour, 16);
  int w = 0;
  for (const std::string& label : t.labels) w = std::max(w, int(label.size()) * 8);
  const auto& calls = dc.Calls();
  const size_t top =
      IndexOf(calls, Line("TextOut %d %d Left Top 1.00", r.right - 56 - w, r.top + 24, 0, 0));
  const size_t bottom =
      IndexOf(calls, Line("TextOut %d %d Left Top 0.00", r.right - 56 - w, r.top + 24 + 250, 0, 0));
  EXPECT_LT(top, bottom);
  EXPECT_LT(bottom, calls.size());
  // beside the plotting area, which leaves it room
  EXPECT_EQ(r.left, g.PlotRect.right + 16);
  EXPECT_EQ(r.top, g.PlotRect.top);
  EXPECT_LE(r.right, 640 - 16);
  EXPECT_NE(IndexOf(calls, Line("TextOut %d %d Centre Top Output 1", (r.left + r.right) / 2,
                                r.top + 5, 0, 0)),
            calls.size());
}

// Until the user moves it the colour bar follows the plotting area at any size; the curve
// legend likewise takes its corner anew.
TEST(DrawColourBar, UnmovedItStaysBesideThePlotWhenResized) {
  GraphState g = Contour();
  for (const Size size : {Size{640, 480}, Size{1600, 480}, Size{640, 1200}}) {
    RecordingDC dc(size);
    PaintGraph(g, dc);
    EXPECT_EQ(g.LegendRect.left, g.PlotRect.right + 2 * g.CharWidth) << size.w << "x" << size.h;
    EXPECT_EQ(g.LegendRect.top, g.PlotRect.top);
    EXPECT_EQ(g.LegendPos[0], kLegendUnplaced);
  }
}

TEST(DrawColourBar, FlatGridHasNoLabels) {
  GraphState g = Contour();
  g.Contour.ZMax = 0;
  RecordingDC dc({640, 480});
  PaintGraph(g, dc);
  EXPECT_EQ(dc.Named("FillRect").size(), 11u);  // the background and ten stripes
  const auto text = dc.Named("TextOut");
  EXPECT_EQ(std::count_if(text.begin(), text.end(),
                          [](const std::string& s) { return s.find("Output 1") != s.npos; }),
            1);
  EXPECT_EQ(g.LegendRect.Width(), 2 * 8 + 8 * 8);  // the name's width decides
}

}  // namespace
}  // namespace kova
