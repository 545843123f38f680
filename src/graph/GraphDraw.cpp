// Frame, axes, curves, legend, contour fill and colour bar of a NetGraph graph.
#include "graph/GraphDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/Layout.h"
#include "graph/SnapshotMarks.h"
#include "graph/Ticks.h"

namespace kova {

namespace {

// Lays a graph out in device pixels and paints it from back to front. PaintGraph stores the font
// metrics, frame, view range and ticks in the GraphState, and the drawing functions read them from
// there, so they depend on that layout having run. Axes come first, then either the contour fill
// with its colour bar or the curves with snapshot marks and legend. The curve and contour painters
// narrow the clip box to the plot and put the old one back. The small helpers turn stored colours
// and style codes into device tools.
Pen MakePen(const DeviceContext& dc, Colour c, int width, PenStyle style = PenStyle::Solid) {
  return Pen{dc.NearestColour(c), width, style};
}

Brush MakeBrush(const DeviceContext& dc, Colour c) { return Brush{dc.NearestColour(c)}; }

// A code outside 0 to 5 becomes a solid line, so the cast yields a named style for whatever number
// a record holds.
PenStyle StyleOf(int32_t code) { return code >= 0 && code <= 5 ? PenStyle(code) : PenStyle::Solid; }

// Strictly inside the clip box on all four sides.
bool Inside(const Rect& clip, int x, int y) {
  return clip.x < x && x < clip.Right() && clip.y < y && y < clip.Bottom();
}

bool Printing(const GraphState& g, const DeviceContext& dc) {
  return g.Printing != 0 || dc.IsPrinter();
}

// The pen of a curve's line: its own on screen; black, width 2 when solid, on the printer.
Pen LinePen(const GraphState& g, const DeviceContext& dc, int i, bool printing) {
  const CURVE_DEF& c = g.Curves;
  const PenStyle style = StyleOf(c.PenStyle[i]);
  if (!printing) return MakePen(dc, c.Color[i], c.PenWidth[i], style);
  if (style == PenStyle::Solid) return MakePen(dc, kBlack, 2);
  return MakePen(dc, kBlack, c.PenWidth[i], style);
}

void SelectMarkerTools(const GraphState& g, DeviceContext& dc, int i, bool printing) {
  const Colour colour = g.Curves.Color[i];
  dc.SelectPen(MakePen(dc, printing ? kBlack : colour, 1));
  dc.SelectBrush(MakeBrush(dc, colour));
}

void DrawMarker(DeviceContext& dc, int marker, int x, int y, int charWidth) {
  const int h = charWidth / 2;
  // The halving rounds down and the box is built from the half, so its side is even: a charWidth
  // of 7 gives h = 3 and a 6 by 6 box starting 3 pixels left of and above the point.
  const Rect r{x - h, y - h, 2 * h, 2 * h};
  if (marker == kCircle)
    dc.DrawEllipse(r);
  else
    dc.DrawRectangle(r);
}

// Clips the segment (x0, y0) - (x1, y1) to the square of +-kFarPixel (Liang-Barsky); false
// when nothing of it is left.
bool ClipFar(double& x0, double& y0, double& x1, double& y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  // Each k is one side of the square: a point at parameter t is within it while t * p[k] <= q[k].
  // Negative p means the segment enters across that side and raises t0, positive p means it leaves
  // and lowers t1. With p = 0 it runs parallel to the side, so the sign of q alone decides and the
  // division is skipped.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 + kFarPixel, kFarPixel - x0, y0 + kFarPixel, kFarPixel - y0};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both new ends are measured from the original start, which the next line overwrites, so it is
  // copied first. For x from 0 to 4 * kFarPixel, t1 becomes 0.25 and the end lands on kFarPixel.
  const double ox = x0, oy = y0;
  x0 = ox + t0 * dx, y0 = oy + t0 * dy;
  x1 = ox + t1 * dx, y1 = oy + t1 * dy;
  return true;
}

bool Near(float v) { return std::fabs(v) <= kFarPixel; }

// Joins each point of curve i to the next. Points that are not finite are not drawn and
// break the line; a segment that reaches far outside the device is cut to it first, so that
// its visible part keeps its direction.
void DrawCurveLine(const GraphState& g, DeviceContext& dc, int i) {
  const CURVE_DEF& c = g.Curves;
  const size_t n = c.Points(i);
  std::vector<Point> run;
  // Draws the points gathered so far as one polyline and empties the run; a lone point makes no
  // line.
  auto flush = [&] {
    if (run.size() >= 2) dc.DrawPolyline(run);
    run.clear();
  };
  bool havePrev = false;
  float px = 0, py = 0;
  for (size_t k = 0; k < n; ++k) {
    const float fx = XPixel(g, c.X[i][k]), fy = YPixel(g, c.Y[i][k]);
    if (!std::isfinite(fx) || !std::isfinite(fy)) {
      flush();
      havePrev = false;
      continue;
    }
    const bool near = Near(fx) && Near(fy);
    // A segment with a far end cannot join the run, because its pixel may not fit an int. The run
    // is flushed first to keep the drawing order, then the cut segment is drawn alone. For near A,
    // far B, near C: A is flushed, A-B and B-C are drawn cut, and C starts a new run.
    if (havePrev && !(near && Near(px) && Near(py))) {
      flush();
      double x0 = px, y0 = py, x1 = fx, y1 = fy;
      if (ClipFar(x0, y0, x1, y1)) dc.DrawLine(int(x0), int(y0), int(x1), int(y1));
    }
    if (near) run.push_back(Point{int(fx), int(fy)});
    // Far points count as previous points too, although they were not added to the run, so the
    // segment leading back from them is still drawn.
    havePrev = true;
    px = fx, py = fy;
  }
  flush();
}

void DrawCurveMarkers(const GraphState& g, DeviceContext& dc, int i, const Rect& inner) {
  const CURVE_DEF& c = g.Curves;
  const size_t n = c.Points(i);
  for (size_t k = 0; k < n; ++k) {
    if (!std::isfinite(c.X[i][k]) || !std::isfinite(c.Y[i][k])) continue;
    const int x = ValueToX(g, c.X[i][k]), y = ValueToY(g, c.Y[i][k]);
    if (Inside(inner, x, y)) DrawMarker(dc, c.Marker[i], x, y, g.CharWidth);
  }
}

void DrawGrid(const GraphState& g, DeviceContext& dc, bool vertical) {
  const GraphRect& r = g.PlotRect;
  const int n = vertical ? LabelIntervals(g.XLow, g.XHigh, g.XStep)
                         : LabelIntervals(g.YLow, g.YHigh, g.YStep);
  const int subdiv = vertical ? g.XSubdiv : g.YSubdiv;
  // N counts the small intervals along the axis. If the label intervals or the subdivision are 0,
  // N is 0 and the loop is skipped, so neither the division by N nor the remainder by subdiv meets
  // a zero.
  const int N = n * subdiv;
  const int length = vertical ? r.Width() : r.Height();
  const int tick = g.CharHeight / 2;
  for (int i = 1; i < N; ++i) {
    // Each position is worked out from the full length, so rounding does not add up: length 100
    // with N = 8 puts i = 3 at 37. The two ends are left to the plot's border.
    const int at = (vertical ? r.left : r.top) + (length * i) / N;
    if (i % subdiv == 0) {
      dc.SelectPen(MakePen(dc, kBlack, 1, PenStyle::Dot));
      if (vertical)
        dc.DrawLine(at, r.top, at, r.bottom);
      else
        dc.DrawLine(r.left, at, r.right, at);
    }
    // Selected on every pass because a labelled position has just switched to the dotted pen.
    dc.SelectPen(MakePen(dc, kBlack, 3));
    if (vertical) {
      dc.DrawLine(at - 1, r.bottom, at - 1, r.bottom - tick);
      dc.DrawLine(at - 1, r.top, at - 1, r.top + tick);
    } else {
      dc.DrawLine(r.left, at - 1, r.left + tick, at - 1);
      dc.DrawLine(r.right, at - 1, r.right - tick, at - 1);
    }
  }
}

void DrawTickLabels(const GraphState& g, DeviceContext& dc) {
  const GraphRect& r = g.PlotRect;
  const std::vector<std::string> x = XLabels(g), y = YLabels(g);
  // One label more than intervals. An empty or single-entry list gives -1 or 0, and the loop
  // conditions then stop before the division.
  const int nx = int(x.size()) - 1, ny = int(y.size()) - 1;
  for (int i = 0; nx > 0 && i <= nx; ++i)
    dc.TextOut(r.left + i * (r.Width() / nx), r.bottom + g.CharHeight / 2, x[i], HAlign::Centre);
  int left = 1000;
  for (int i = 0; ny > 0 && i <= ny; ++i) {
    // The left edge can move further left but not back, so a narrow label starts where the widest
    // one above it did. Entry 0 is the topmost label.
    left = std::min(r.left - g.CharWidth - dc.TextExtent(y[i]).w, left);
    dc.TextOut(left, r.top + i * (r.Height() / ny) - g.CharHeight / 2, y[i]);
  }
}

void DrawAxisTitles(const GraphState& g, DeviceContext& dc) {
  const GraphRect& r = g.PlotRect;
  const CURVE_DEF& c = g.Curves;
  dc.TextOut((r.left + r.right) / 2, r.bottom + 5 * g.CharHeight / 2, c.XTitle, HAlign::Centre);
  const int n = int(c.YTitle.size());
  const int centre = g.FrameRect.left + g.CharWidth + g.CharWidth / 2;
  // The title is stacked one character per line, starting n / 2 lines above the plot's middle: 6
  // characters start 3 lines above it.
  const int top = (r.top + r.bottom) / 2 - (n / 2) * g.CharHeight;
  for (int k = 0; k < n; ++k)
    dc.TextOut(centre, top + k * g.CharHeight, std::string(1, c.YTitle[k]), HAlign::Centre);
}

// A box with a thin black border, white on the printer and light grey on screen.
void DrawPanel(DeviceContext& dc, const GraphRect& r, bool printing) {
  dc.SelectPen(MakePen(dc, kBlack, 1));
  dc.SelectBrush(MakeBrush(dc, printing ? Rgb(255, 255, 255) : kLightGrey));
  dc.DrawRectangle(r.ToRect());
}

}  // namespace

PaintResult PaintGraph(GraphState& g, DeviceContext& dc) {
  const bool printing = Printing(g, dc);
  const TextMetrics metrics = dc.Metrics();
  // Stored before any layout, since the margins here and the tick, label, marker and legend code
  // measure in these units.
  g.CharHeight = metrics.height;
  g.CharWidth = metrics.avgCharWidth;
  const int ch = g.CharHeight, cw = g.CharWidth;
  const Size size = dc.DeviceSize();
  dc.SetTextColour(dc.NearestColour(kBlack));
  if (printing) {
    g.FrameRect = GraphRect{3 * cw, 5 * ch, size.w - 3 * cw, size.h - 3 * ch};
    const int titleWidth = dc.TextExtent(g.Curves.Title).w;
    dc.TextOut((g.FrameRect.right - g.FrameRect.left - titleWidth) / 2, 2 * ch, g.Curves.Title);
  } else {
    g.FrameRect = GraphRect{0, 0, size.w, size.h};
  }
  const GraphRect& f = g.FrameRect;
  // A provisional plot area. The ticks need its size, but the final left margin needs the tick
  // format, so the area is set again once ComputeTicks has run.
  g.PlotRect = GraphRect{f.left + 9 * cw, f.top + 2 * ch, f.right - 4 * cw, f.bottom - 5 * ch};

  DrawPanel(dc, f, printing);
  if (!g.Zoomed) AutoScale(g);
  ComputeTicks(g, g.PlotRect.Width(), g.PlotRect.Height());

  const int labelChars = int(FormatTick(g.YFormat, g.YHigh).size());
  // The left margin follows the length of the top Y label: a 4-character label gives 7 character
  // widths where the provisional area had 9. The ticks are not computed again for the new size.
  g.PlotRect = GraphRect{f.left + (labelChars + 3) * cw, f.top + 2 * ch, f.right - 4 * cw,
                         f.bottom - 4 * ch};
  if (g.PlotRect.right <= g.PlotRect.left || g.PlotRect.bottom <= g.PlotRect.top)
    return PaintResult::TooSmall;

  DrawAxes(g, dc);
  if (g.IsContour) {
    if (!g.Contour.ContourOK) return PaintResult::ContourFailed;
    DrawContourFill(g, dc);
    if (g.LegendOn) DrawColourBar(g, dc, printing);
  } else {
    DrawCurves(g, dc, printing);
    if (g.Snapshots.On) DrawSnapshotMarks(g, dc, printing);
    if (g.LegendOn) DrawCurveLegend(g, dc, printing);
  }
  return PaintResult::Drawn;
}

void DrawAxes(const GraphState& g, DeviceContext& dc) {
  dc.SelectPen(MakePen(dc, kBlack, 3));
  dc.SelectBrush(MakeBrush(dc, g.IsContour ? kBlack : Rgb(255, 255, 255)));
  // Filling the plot has to come before the grid, which it would otherwise cover.
  dc.DrawRectangle(g.PlotRect.ToRect());
  DrawGrid(g, dc, true);
  DrawGrid(g, dc, false);
  dc.SetTextColour(dc.NearestColour(kBlack));
  DrawTickLabels(g, dc);
  DrawAxisTitles(g, dc);
}

void DrawCurves(const GraphState& g, DeviceContext& dc, bool printing) {
  const Rect saved = dc.ClipBox();
  dc.IntersectClip(g.PlotRect.ToRect());
  // Read back after narrowing, so it also reflects a clip that was already set, and markers
  // centred outside either area are skipped.
  const Rect inner = dc.ClipBox();
  const CURVE_DEF& c = g.Curves;
  // Runs backwards so that curve 0 is painted last and lies on top where curves cross.
  for (int i = std::min(c.nCurves, kMaxCurves) - 1; i >= 0; --i) {
    if (StyleOf(c.PenStyle[i]) != PenStyle::None) {
      dc.SelectPen(LinePen(g, dc, i, printing));
      DrawCurveLine(g, dc, i);
    }
    if (c.Marker[i] != kNoMarker) {
      SelectMarkerTools(g, dc, i, printing);
      DrawCurveMarkers(g, dc, i, inner);
    }
  }
  dc.SetClip(saved);
}

void DrawCurveLegend(GraphState& g, DeviceContext& dc, bool printing) {
  const CURVE_DEF& c = g.Curves;
  const int ch = g.CharHeight, cw = g.CharWidth;
  const int n = std::min(c.nCurves, kMaxCurves);
  // Marked AutoSave snapshots add a row of their own below the curves' rows.
  const bool marks = g.Snapshots.On != 0;
  int widest = marks ? dc.TextExtent(kSnapshotLegend).w : 0;
  bool anyText = marks;
  for (int i = 0; i < n; ++i) {
    widest = std::max(widest, dc.TextExtent(c.Legend[i]).w);
    anyText = anyText || !c.Legend[i].empty();
  }
  const int rows = marks ? n + 1 : n;
  // The 13 character widths are 2 of left margin, 1 of gap after the text, 8 for the line sample
  // and 2 of right margin.
  const int width = anyText ? widest + 13 * cw : 0;
  // One and a half text lines per row plus half a line. With ch = 16 and 3 rows this is 80: the
  // rows start at 8, 32 and 56, and the last text ends 8 above the bottom.
  const int height = ((3 * rows + 1) * ch) / 2;
  PlaceLegend(g, width, height, g.PlotRect.right - (width * 10) / 7);
  // Tested again because the placement works on the same state; when the legend is off by now, no
  // box is drawn.
  if (!g.LegendOn) return;
  DrawPanel(dc, g.LegendRect, printing);
  const GraphRect& r = g.LegendRect;
  for (int i = 0; i < n; ++i) {
    const int top = r.top + ch / 2 + i * ((3 * ch) / 2);
    const int lineY = top + ch / 2;
    dc.SetTextColour(dc.NearestColour(printing ? kBlack : c.Color[i]));
    dc.TextOut(r.left + 2 * cw, top, c.Legend[i]);
    if (StyleOf(c.PenStyle[i]) != PenStyle::None) {
      dc.SelectPen(LinePen(g, dc, i, printing));
      dc.DrawLine(r.right - 10 * cw, lineY, r.right - 2 * cw, lineY);
    }
    if (c.Marker[i] == kCircle || c.Marker[i] == kSquare) {
      SelectMarkerTools(g, dc, i, printing);
      DrawMarker(dc, c.Marker[i], r.right - 6 * cw, lineY, cw);
    }
  }
  if (!marks) return;
  // The snapshot row takes index n, directly below the last curve, which is the extra row counted
  // in the height.
  const int top = r.top + ch / 2 + n * ((3 * ch) / 2);
  dc.SetTextColour(dc.NearestColour(printing ? kBlack : kSnapshotColour));
  dc.TextOut(r.left + 2 * cw, top, kSnapshotLegend);
  dc.SelectPen(MakePen(dc, printing ? kBlack : kSnapshotColour, 1));
  dc.SelectBrush(MakeBrush(dc, kSnapshotColour));
  DrawSnapshotDiamond(dc, r.right - 6 * cw, top + ch / 2, cw);
}

void DrawContourFill(const GraphState& g, DeviceContext& dc) {
  const ContourData& cd = g.Contour;
  const Rect saved = dc.ClipBox();
  dc.IntersectClip(g.PlotRect.ToRect());
  const Rect inner = dc.ClipBox();
  const int colours = int(cd.Colours());
  int selected = -1;
  Point points[5];
  for (const ContourPolygon& poly : cd.Polygons) {
    // Kept within the size of points, which matches the 5 vertices a contour polygon can have at
    // most.
    const int n = std::clamp(poly.nVertices, 0, 5);
    bool inside = false;
    for (int k = 0; k < n; ++k) {
      points[k] = Point{ValueToX(g, poly.X[k]), ValueToY(g, poly.Y[k])};
      inside = inside || Inside(inner, points[k].x, points[k].y);
    }
    if (!inside || poly.Band < 0 || poly.Band >= colours) continue;
    // Tools are selected again just when the band changes. Starting from -1 makes the first drawn
    // polygon select its own, since negative bands are skipped above. The list order must stay as
    // it is, because later polygons cover earlier ones.
    if (poly.Band != selected) {
      const Colour colour =
          Rgb(cd.PaletteR[poly.Band], cd.PaletteG[poly.Band], cd.PaletteB[poly.Band]);
      dc.SelectPen(MakePen(dc, colour, 1));
      dc.SelectBrush(MakeBrush(dc, colour));
      selected = poly.Band;
    }
    dc.DrawPolygon(std::span<const Point>(points, n));
  }
  dc.SetClip(saved);
}

void DrawColourBar(GraphState& g, DeviceContext& dc, bool printing) {
  const ContourData& cd = g.Contour;
  const int ch = g.CharHeight, cw = g.CharWidth;
  const ColourBarTicks t = ComputeColourBarTicks(cd, ch);
  int w = 0;
  for (const std::string& label : t.labels) w = std::max(w, dc.TextExtent(label).w);
  const std::string& name = g.Curves.Legend[0];
  // Seen from the right edge: 1 character width of margin, 5 of bar, 1 of gap, the widest label,
  // and 1 of margin on the left. A long name can widen the box further.
  const int width = std::max(8 * cw + w, 2 * cw + dc.TextExtent(name).w);
  PlaceLegend(g, width, t.boxHeight, g.PlotRect.right - width);
  if (!g.LegendOn) return;
  DrawPanel(dc, g.LegendRect, printing);
  const GraphRect& r = g.LegendRect;
  dc.SetTextColour(dc.NearestColour(kBlack));
  dc.TextOut((r.left + r.right) / 2, r.top + ch / 3, name, HAlign::Centre);
  for (size_t k = t.values.size(); k-- > 0;) {
    if (!t.Shown(cd, k)) continue;
    const float v = t.values[k];
    // Measures down from the top of the bar, where ZMax lies. With ZMin 0, ZMax 10 and a barHeight
    // of 200, the value 7.5 gets offset 50. The label starts half a line higher than the bar does,
    // which centres its text on that height.
    const int offset = int((1 - (v - cd.ZMin) / (cd.ZMax - cd.ZMin)) * t.barHeight);
    dc.TextOut(r.right - 7 * cw - w, r.top + (3 * ch) / 2 + offset, t.labels[k]);
  }
  const int n = cd.NumColors;
  // The inner max avoids dividing by zero when there are no colours, the outer one keeps stripes
  // at least 1 pixel high when there are more colours than pixels.
  const int stripe = std::max(t.barHeight / std::max(n, 1), 1);
  const int colours = int(cd.Colours());
  int y = r.top + 2 * ch;
  // The highest colour goes first because y grows downwards, matching the labels. The smaller of
  // the two counts keeps c within the palette.
  for (int c = std::min(n, colours) - 1; c >= 0; --c, y += stripe) {
    const Colour colour = dc.NearestColour(Rgb(cd.PaletteR[c], cd.PaletteG[c], cd.PaletteB[c]));
    dc.FillRect(Rect{r.right - 6 * cw, y, 5 * cw, stripe}, colour);
  }
}

}  // namespace kova
