// Graph data as text.
#include "graph/GraphText.h"

#include <string>

#include "graph/Palette.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

// The y values are powers of two, which print exactly in the expected text. nPoints is a count
// kept apart from X and Y, so a change to the points must update all three. Each test gets a fresh
// copy to alter.
GraphState History() {
  GraphState g;
  g.Kind = GraphKind::RmsTrainHistory;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 1;
  c.nPoints[0] = 3;
  c.X[0] = {1, 2, 3};
  c.Y[0] = {0.5f, 0.25f, 0.125f};
  c.PenWidth[0] = 1;
  c.Color[0] = kBlue;
  c.Title = "Root Mean Square Error of Training Set";
  c.XTitle = "Iteration";
  c.YTitle = "RMS Error";
  return g;
}

TEST(GraphText, HistoryBlockWithTheLayoutOf800PixelAxes) {
  // The expected y view is the data range widened by half a percent of its span at each end: 0.375
  // x 0.005 = 0.001875, so 0.125 .. 0.5 becomes 0.123125 .. 0.501875. The axis then runs outwards
  // to whole steps of 0.1, giving 0.1 .. 0.6. Floats appear with up to nine significant digits,
  // hence 0.200000003 for 0.2f. The y labels run from the top down.
  EXPECT_EQ(GraphText(History(), 1, 1),
            "graph: 1 of 1\n"
            "kind: 0\n"
            "node: 0\n"
            "title: Root Mean Square Error of Training Set\n"
            "x_title: Iteration\n"
            "y_title: RMS Error\n"
            "fixed_x: 0 0\n"
            "fixed_y: 0 0\n"
            "view_x: 1 3\n"
            "view_y: 0.123125002 0.501874983\n"
            "x_low: 1\n"
            "x_high: 3\n"
            "x_step: 0.200000003\n"
            "x_subdiv: 4\n"
            "y_low: 0.100000001\n"
            "y_high: 0.600000024\n"
            "y_step: 0.100000001\n"
            "y_subdiv: 5\n"
            "x_format: %5.2f\n"
            "y_format: %4.1f\n"
            "x_labels: 1.00|1.20|1.40|1.60|1.80|2.00|2.20|2.40|2.60|2.80|3.00\n"
            "y_labels:  0.6| 0.5| 0.4| 0.3| 0.2| 0.1\n"
            "n_curves: 1\n"
            "curve 0: n=3, pen=0, width=1, marker=0, color=#0000ff, legend=\n"
            "1 0.5\n"
            "2 0.25\n"
            "3 0.125\n");
}

TEST(GraphText, ZoomedViewIsKept) {
  GraphState g = History();
  g.Zoomed = 1;
  // 1.5 and 2.5 are exact in binary, so the x view prints short; without the zoom it would be the
  // data's 1 3, as in the test above.
  g.ViewXMin = 1.5f, g.ViewXMax = 2.5f, g.ViewYMin = 0.2f, g.ViewYMax = 0.3f;
  const std::string text = GraphText(g, 2, 3);
  EXPECT_EQ(text.substr(0, 14), "graph: 2 of 3\n");
  EXPECT_NE(text.find("view_x: 1.5 2.5\n"), std::string::npos);
}

TEST(GraphText, ContributionsAreRankedInNodeOrder) {
  GraphState g = History();
  g.Kind = GraphKind::InputContributions;
  g.Node = 2;
  // Sorting by size would give nodes 1, 3, 2, so these values tell node order from value order.
  g.Curves.Y[0] = {60, 15, 25};
  const std::string text = GraphText(g, 1, 1);
  EXPECT_NE(text.find("node: 2\n"), std::string::npos);
  // The match starts at the curve's last point, which proves that the ranked lines follow it
  // directly.
  EXPECT_NE(text.find("3 25\nranked: 1 60\nranked: 2 15\nranked: 3 25\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("ranked: 3 25\n"));
}

TEST(GraphText, ContourSectionAfterTheCurves) {
  GraphState g;
  g.Kind = GraphKind::Contours;
  g.Node = 1;
  g.IsContour = 1;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 1;
  c.nPoints[0] = 4;
  c.X[0] = {0, 1, 0, 1};
  c.Y[0] = {0, 0, 1, 1};
  c.Legend[0] = "Output 1";
  ContourData& d = g.Contour;
  d.NumColors = 3;
  // Entry i of the three arrays makes one colour: 255, 0, 255 prints as #ff00ff, and 1, 2, 3 as
  // #010203 with its zeros kept.
  d.PaletteR = {255, 0, 1};
  d.PaletteG = {0, 128, 2};
  d.PaletteB = {255, 128, 3};
  d.ZMin = 0, d.ZMax = 1;
  d.Levels = {0, 0.5f, 1};
  d.Grid = {0, 0.25f, 0.75f, 1};
  d.Ties = 1;
  // A polygon holds its corner count, x values, y values and band, but prints band first and
  // corners as x y pairs: the second becomes "1 4 0.5 0 1 0 1 1 0.5 1".
  d.Polygons = {{3, {0, 1, 0}, {0, 0, 1}, 0}, {4, {0.5f, 1, 1, 0.5f}, {0, 0, 1, 1}, 1}};
  const std::string text = GraphText(g, 1, 1);
  const size_t at = text.find("num_colors: 3\n");
  // Must stop the test here, since substr throws when given npos.
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(text.find("curve 0: n=4"), at);
  EXPECT_EQ(text.substr(at),
            "num_colors: 3\n"
            "z_min: 0\n"
            "z_max: 1\n"
            "levels: 3\n0\n0.5\n1\n"
            "palette: 3\n#ff00ff\n#008080\n#010203\n"
            "z_low: 0\n"
            "z_high: 1\n"
            "z_step: 0.200000003\n"
            "z_subdiv: 4\n"
            "z_format: %5.2f\n"
            "z_labels: 0.00|0.20|0.40|0.60|0.80|1.00\n"
            "z_labels_shown: 0.00|0.20|0.40|0.60|0.80|1.00\n"
            "grid: 4\n0\n0.25\n0.75\n1\n"
            "ties: 1\n"
            "contour_ok: 1\n"
            "polygons: 2\n"
            "0 3 0 0 1 0 0 1\n"
            "1 4 0.5 0 1 0 1 1 0.5 1\n");
  // ZMin is 0 as well, so the range has no span; the tick keys are still written, with zero or
  // empty values.
  d.ZMax = 0;  // a flat grid: no colour-bar ticks
  const std::string flat = GraphText(g, 1, 1);
  EXPECT_NE(flat.find("z_step: 0\nz_subdiv: 0\nz_format: \nz_labels: \nz_labels_shown: \n"),
            std::string::npos);
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// One CSV table per curve with points, under the axis titles (quoted when they need it).
TEST(GraphCsvTables, OneTablePerCurveUnderTheAxisTitles) {
  GraphState g;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 3;
  c.XTitle = "Iteration";
  c.YTitle = "RMS \"error\", training";
  c.X[0] = {1, 2};
  c.Y[0] = {0.5f, 0.25f};
  c.nPoints[0] = 2;
  // An empty curve between two filled ones shows that it is skipped rather than ending the output.
  c.nPoints[1] = 0;  // no points: no table
  c.X[2] = {3};
  c.Y[2] = {1e-10f};
  c.nPoints[2] = 1;
  // Only the title with a comma and quotes is quoted, its inner quotes doubled.
  const std::string head = "Iteration,\"RMS \"\"error\"\", training\"\r\n";
  EXPECT_EQ(GraphCsvTables(g), (std::vector<std::string>{head + "1,0.5\r\n2,0.25\r\n",
                                                         head + "3,1.00000001e-10\r\n"}));
  // Empty titles fall back to x and y as column heads.
  c.XTitle.clear();
  c.YTitle.clear();
  EXPECT_EQ(GraphCsvTables(g)[0].substr(0, 5), "x,y\r\n");
  // The points are still stored, so nCurves alone decides that there are no tables.
  c.nCurves = 0;
  EXPECT_TRUE(GraphCsvTables(g).empty());
}

}  // namespace
}  // namespace kova
