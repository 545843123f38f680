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
// Widths count in LineUnits, so lines grow with the picture.
Pen LinePen(const GraphState& g, const DeviceContext& dc, int i, bool printing) {
  const CURVE_DEF& c = g.Curves;
  const PenStyle style = StyleOf(c.PenStyle[i]);
  const int width = std::max(c.PenWidth[i], 1) * g.LineUnit;
  if (!printing) return MakePen(dc, c.Color[i], width, style);
  if (style == PenStyle::Solid) return MakePen(dc, kBlack, 2 * g.LineUnit);
  return MakePen(dc, kBlack, width, style);
}

void SelectMarkerTools(const GraphState& g, DeviceContext& dc, int i, bool printing) {
  const Colour colour = g.Curves.Color[i];
  dc.SelectPen(MakePen(dc, printing ? kBlack : colour, g.LineUnit));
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

// Whether the x axis shows names (XNames) in place of numbers.
bool NamedX(const GraphState& g) { return !g.Curves.XNames.empty(); }

// The places of the named x ticks: name k - 1 at x = k, for the k within the view.
std::vector<std::pair<int, const std::string*>> NamedTicks(const GraphState& g) {
  std::vector<std::pair<int, const std::string*>> ticks;
  const std::vector<std::string>& names = g.Curves.XNames;
  for (size_t k = 1; k <= names.size(); ++k)
    if (float(k) >= g.XLow && float(k) <= g.XHigh)
      ticks.emplace_back(ValueToX(g, float(k)), &names[k - 1]);
  return ticks;
}

int WidestName(const GraphState& g, const DeviceContext& dc) {
  int w = 0;
  for (const std::string& name : g.Curves.XNames) w = std::max(w, dc.TextExtent(name).w);
  return w;
}

// Named x ticks are turned when their texts, side by side, would leave less than a character
// between neighbours over an axis of plotWidth pixels.
bool NamesTurned(const GraphState& g, const DeviceContext& dc, int plotWidth) {
  if (!NamedX(g) || !(g.XHigh > g.XLow)) return false;
  const float spacing = float(plotWidth) / (g.XHigh - g.XLow);
  return float(WidestName(g, dc) + g.CharWidth) > spacing;
}

// The depth the turned names take below the axis beyond one line of labels.
int TurnedNamesDepth(const GraphState& g, const DeviceContext& dc, int plotWidth) {
  if (!NamesTurned(g, dc, plotWidth)) return 0;
  return std::max(WidestName(g, dc) - g.CharHeight, 0);
}

// One tick mark of a LineUnit's width, inward from both edges of the axis.
void DrawTickMarks(const GraphState& g, DeviceContext& dc, bool vertical, int at) {
  const GraphRect& r = g.PlotRect;
  const int tick = g.CharHeight / 2;
  dc.SelectPen(MakePen(dc, kBlack, g.LineUnit));
  if (vertical) {
    dc.DrawLine(at, r.bottom, at, r.bottom - tick);
    dc.DrawLine(at, r.top, at, r.top + tick);
  } else {
    dc.DrawLine(r.left, at, r.left + tick, at);
    dc.DrawLine(r.right, at, r.right - tick, at);
  }
}

// A contour graph has none: its fill covers them, and where the grid does not reach they would
// cross the background.
void DrawGridLine(const GraphState& g, DeviceContext& dc, bool vertical, int at) {
  if (g.IsContour) return;
  const GraphRect& r = g.PlotRect;
  dc.SelectPen(MakePen(dc, kGridGrey, std::max(1, g.LineUnit / 2)));
  if (vertical)
    dc.DrawLine(at, r.top, at, r.bottom);
  else
    dc.DrawLine(r.left, at, r.right, at);
}

// Thin light grey lines at the labelled ticks, tick marks at every minor tick (at the names of
// a named x axis).
void DrawGrid(const GraphState& g, DeviceContext& dc, bool vertical) {
  const GraphRect& r = g.PlotRect;
  if (vertical && NamedX(g)) {
    const auto ticks = NamedTicks(g);
    for (const auto& [x, name] : ticks)
      if (x > r.left && x < r.right) DrawGridLine(g, dc, true, x);
    for (const auto& [x, name] : ticks) DrawTickMarks(g, dc, true, x);
    return;
  }
  const int n = vertical ? LabelIntervals(g.XLow, g.XHigh, g.XStep)
                         : LabelIntervals(g.YLow, g.YHigh, g.YStep);
  const int subdiv = vertical ? g.XSubdiv : g.YSubdiv;
  const int N = n * subdiv;
  const int length = vertical ? r.Width() : r.Height();
  for (int i = subdiv; i < N; i += subdiv)
    DrawGridLine(g, dc, vertical, (vertical ? r.left : r.top) + (length * i) / N);
  for (int i = 1; i < N; ++i)
    DrawTickMarks(g, dc, vertical, (vertical ? r.left : r.top) + (length * i) / N);
}

void DrawXLabels(const GraphState& g, DeviceContext& dc) {
  const GraphRect& r = g.PlotRect;
  if (NamedX(g)) {
    const bool turned = NamesTurned(g, dc, r.Width());
    for (const auto& [x, name] : NamedTicks(g)) {
      if (turned)
        dc.DrawTextUp(x - g.CharHeight / 2, r.bottom + g.CharHeight / 2, *name, HAlign::Right,
                      VAlign::Top);
      else
        dc.TextOut(x, r.bottom + g.CharHeight / 2, *name, HAlign::Centre);
    }
    return;
  }
  const std::vector<std::string> x = XLabels(g);
  const int nx = int(x.size()) - 1;
  for (int i = 0; nx > 0 && i <= nx; ++i)
    dc.TextOut(r.left + i * (r.Width() / nx), r.bottom + g.CharHeight / 2, x[i], HAlign::Centre);
}

void DrawTickLabels(const GraphState& g, DeviceContext& dc) {
  const GraphRect& r = g.PlotRect;
  DrawXLabels(g, dc);
  const std::vector<std::string> y = YLabels(g);
  const int ny = int(y.size()) - 1;
  int left = 1000;
  for (int i = 0; ny > 0 && i <= ny; ++i) {
    left = std::min(r.left - g.CharWidth - dc.TextExtent(y[i]).w, left);
    dc.TextOut(left, r.top + i * (r.Height() / ny) - g.CharHeight / 2, y[i]);
  }
}

// The x title below the labels; the y title one line turned to read upwards, its top a
// character in from the frame's left edge, centred on the plotting area.
void DrawAxisTitles(const GraphState& g, DeviceContext& dc) {
  const GraphRect& r = g.PlotRect;
  const CURVE_DEF& c = g.Curves;
  const int below = r.bottom + 5 * g.CharHeight / 2 + TurnedNamesDepth(g, dc, r.Width());
  dc.TextOut((r.left + r.right) / 2, below, c.XTitle, HAlign::Centre);
  if (!c.YTitle.empty())
    dc.DrawTextUp(g.FrameRect.left + g.CharWidth, (r.top + r.bottom) / 2, c.YTitle, HAlign::Centre,
                  VAlign::Top);
}

// A box with a thin black border, white on the printer and light grey on screen.
void DrawPanel(const GraphState& g, DeviceContext& dc, const GraphRect& r, bool printing) {
  dc.SelectPen(MakePen(dc, kBlack, g.LineUnit));
  dc.SelectBrush(MakeBrush(dc, printing ? Rgb(255, 255, 255) : kLightGrey));
  dc.DrawRectangle(r.ToRect());
}

// The title centred on x in a bold font a fifth larger than the graph's text, its top at y;
// the normal text font is selected again afterwards. Returns the heading's line height.
int DrawHeading(const GraphState& g, DeviceContext& dc, int textPixels, int x, int y) {
  dc.SelectScaledFont(textPixels * 6 / 5, true);
  const int height = dc.Metrics().height;
  dc.TextOut(x, y, g.Curves.Title, HAlign::Centre);
  dc.SelectScaledFont(textPixels, false);
  return height;
}

// The colour bar's box width for the graph's labels and output name.
int ColourBarWidth(const GraphState& g, const DeviceContext& dc, const ColourBarTicks& t) {
  int w = 0;
  for (const std::string& label : t.labels) w = std::max(w, dc.TextExtent(label).w);
  const int cw = g.CharWidth;
  return std::max(8 * cw + w, 2 * cw + dc.TextExtent(g.Curves.Legend[0]).w);
}

ColourBarTicks BarTicks(const GraphState& g) {
  return ComputeColourBarTicks(g.Contour, g.CharHeight, 256 * g.LineUnit);
}

// The text size of a device, pixels per em: a 38th of its shorter side, so that a line of
// capitals and descenders (about 0.95 em) is a 40th of it high; the device keeps at least its
// normal font.
int TextPixels(const DeviceContext& dc) {
  const Size size = dc.DeviceSize();
  return std::max(1, std::min(size.w, size.h) / 38);
}

}  // namespace

PaintResult PaintGraph(GraphState& g, DeviceContext& dc) {
  const bool printing = Printing(g, dc);
  const int textPixels = TextPixels(dc);
  dc.SelectScaledFont(textPixels, false);
  const TextMetrics metrics = dc.Metrics();
  g.CharHeight = metrics.height;
  g.CharWidth = metrics.avgCharWidth;
  g.LineUnit = std::max(1, g.CharHeight / 14);
  const int ch = g.CharHeight, cw = g.CharWidth;
  const Size size = dc.DeviceSize();
  dc.SetTextColour(dc.NearestColour(kBlack));
  if (printing)
    g.FrameRect = GraphRect{3 * cw, 5 * ch, size.w - 3 * cw, size.h - 3 * ch};
  else
    g.FrameRect = GraphRect{0, 0, size.w, size.h};
  const GraphRect& f = g.FrameRect;
  DrawPanel(g, dc, f, printing);
  // On paper the title stands above the frame; a picture has it at the top of the frame.
  int top = f.top + 2 * ch;
  if (printing) {
    DrawHeading(g, dc, textPixels, (f.left + f.right) / 2, 2 * ch);
  } else if (g.Picture) {
    top += DrawHeading(g, dc, textPixels, (f.left + f.right) / 2, f.top + ch / 2) + ch / 2;
  }
  g.PlotRect = GraphRect{f.left + 9 * cw, top, f.right - 4 * cw, f.bottom - 5 * ch};

  if (!g.Zoomed) AutoScale(g);
  ComputeTicks(g, g.PlotRect.Width(), g.PlotRect.Height());

  // Left: the y labels (at least as many characters as YHigh's text) and the turned y title.
  const int labelChars = int(FormatTick(g.YFormat, g.YHigh).size());
  int labelWidth = 0;
  for (const std::string& label : YLabels(g))
    labelWidth = std::max(labelWidth, dc.TextExtent(label).w);
  const int titleRoom = g.Curves.YTitle.empty() ? 0 : ch + cw;
  const int left = f.left + (labelChars + 3) * cw;
  const int labels = f.left + labelWidth + 3 * cw;
  // Right: a contour graph's colour bar stands beside the plotting area.
  int right = f.right - 4 * cw;
  if (g.IsContour && g.LegendOn) right = f.right - 4 * cw - ColourBarWidth(g, dc, BarTicks(g));
  g.PlotRect = GraphRect{std::max(left, labels) + titleRoom, top, right, f.bottom - 4 * ch};
  g.PlotRect.bottom -= TurnedNamesDepth(g, dc, g.PlotRect.Width());
  if (g.PlotRect.right <= g.PlotRect.left || g.PlotRect.bottom <= g.PlotRect.top)
    return PaintResult::TooSmall;

  DrawAxes(g, dc);
  if (g.IsContour) {
    if (!g.Contour.ContourOK) return PaintResult::ContourFailed;
    DrawContourFill(g, dc);
    // The tick marks and the frame over the fill.
    DrawGrid(g, dc, true);
    DrawGrid(g, dc, false);
    DrawPlotFrame(g, dc);
    if (g.LegendOn) DrawColourBar(g, dc, printing);
  } else {
    DrawCurves(g, dc, printing);
    if (g.Snapshots.On) DrawSnapshotMarks(g, dc, printing);
    if (g.LegendOn) DrawCurveLegend(g, dc, printing);
  }
  return PaintResult::Drawn;
}

// The plotting area: its background (white; a contour graph's, which the contour grid may not
// cover, the frame's light grey on screen), the grid and the frame, the labels and titles.
void DrawAxes(const GraphState& g, DeviceContext& dc) {
  const bool printing = Printing(g, dc);
  const Colour background = g.IsContour && !printing ? kLightGrey : Rgb(255, 255, 255);
  dc.FillRect(g.PlotRect.ToRect(), dc.NearestColour(background));
  DrawGrid(g, dc, true);
  DrawGrid(g, dc, false);
  DrawPlotFrame(g, dc);
  dc.SetTextColour(dc.NearestColour(kBlack));
  DrawTickLabels(g, dc);
  DrawAxisTitles(g, dc);
}

void DrawPlotFrame(const GraphState& g, DeviceContext& dc) {
  dc.SelectPen(MakePen(dc, kBlack, g.LineUnit));
  dc.SelectBrush(Brush{0, true});
  dc.DrawRectangle(g.PlotRect.ToRect());
}

void DrawCurves(const GraphState& g, DeviceContext& dc, bool printing) {
  const Rect saved = dc.ClipBox();
  dc.IntersectClip(g.PlotRect.ToRect());
  const Rect inner = dc.ClipBox();
  dc.SetSmoothing(true);
  const CURVE_DEF& c = g.Curves;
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
  dc.SetSmoothing(false);
  dc.SetClip(saved);
}

void DrawCurveLegend(GraphState& g, DeviceContext& dc, bool printing) {
  const CURVE_DEF& c = g.Curves;
  const int ch = g.CharHeight, cw = g.CharWidth;
  // A row for every curve with a legend text; marked AutoSave snapshots add one below them.
  std::vector<int> rows;
  for (int i = 0; i < std::min(c.nCurves, kMaxCurves); ++i)
    if (!c.Legend[i].empty()) rows.push_back(i);
  const bool marks = g.Snapshots.On != 0;
  int widest = marks ? dc.TextExtent(kSnapshotLegend).w : 0;
  for (int i : rows) widest = std::max(widest, dc.TextExtent(c.Legend[i]).w);
  const int n = int(rows.size()) + (marks ? 1 : 0);
  const int width = n > 0 ? widest + 13 * cw : 0;
  const int height = ((3 * n + 1) * ch) / 2;
  PlaceLegend(g, width, height, LegendCorner(g, width, height));
  if (!g.LegendOn) return;
  DrawPanel(g, dc, g.LegendRect, printing);
  const GraphRect& r = g.LegendRect;
  dc.SetSmoothing(true);  // the sample lines and markers as the curves are drawn
  for (size_t row = 0; row < rows.size(); ++row) {
    const int i = rows[row];
    const int top = r.top + ch / 2 + int(row) * ((3 * ch) / 2);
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
  if (marks) {
    const int top = r.top + ch / 2 + int(rows.size()) * ((3 * ch) / 2);
    dc.SetTextColour(dc.NearestColour(printing ? kBlack : kSnapshotColour));
    dc.TextOut(r.left + 2 * cw, top, kSnapshotLegend);
    dc.SelectPen(MakePen(dc, printing ? kBlack : kSnapshotColour, g.LineUnit));
    dc.SelectBrush(MakeBrush(dc, kSnapshotColour));
    DrawSnapshotDiamond(dc, r.right - 6 * cw, top + ch / 2, cw);
  }
  dc.SetSmoothing(false);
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
    const int n = std::clamp(poly.nVertices, 0, 5);
    bool inside = false;
    for (int k = 0; k < n; ++k) {
      points[k] = Point{ValueToX(g, poly.X[k]), ValueToY(g, poly.Y[k])};
      inside = inside || Inside(inner, points[k].x, points[k].y);
    }
    if (!inside || poly.Band < 0 || poly.Band >= colours) continue;
    if (poly.Band != selected) {
      const Colour colour =
          Rgb(cd.PaletteR[poly.Band], cd.PaletteG[poly.Band], cd.PaletteB[poly.Band]);
      // The outline in the fill's own colour covers the seams between neighbours.
      dc.SelectPen(MakePen(dc, colour, g.LineUnit));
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
  const ColourBarTicks t = BarTicks(g);
  int w = 0;
  for (const std::string& label : t.labels) w = std::max(w, dc.TextExtent(label).w);
  const std::string& name = g.Curves.Legend[0];
  const int width = ColourBarWidth(g, dc, t);
  PlaceLegend(g, width, t.boxHeight, Point{g.PlotRect.right + 2 * cw, g.PlotRect.top});
  if (!g.LegendOn) return;
  DrawPanel(g, dc, g.LegendRect, printing);
  const GraphRect& r = g.LegendRect;
  dc.SetTextColour(dc.NearestColour(kBlack));
  dc.TextOut((r.left + r.right) / 2, r.top + ch / 3, name, HAlign::Centre);
  const int n = cd.NumColors;
  const int stripe = std::max(t.barHeight / std::max(n, 1), 1);
  const int colours = int(cd.Colours());
  const int stripes = std::min(n, colours);
  // Labels are centred on their values' places on the stripes as drawn (a bar of 10 colours
  // of 25 pixels is 250 pixels high, not 256).
  const int bar = std::min(stripe * std::max(stripes, 1), t.barHeight);
  for (size_t k = t.values.size(); k-- > 0;) {
    if (!t.Shown(cd, k)) continue;
    const float v = t.values[k];
    const int offset = int((1 - (v - cd.ZMin) / (cd.ZMax - cd.ZMin)) * bar);
    dc.TextOut(r.right - 7 * cw - w, r.top + (3 * ch) / 2 + offset, t.labels[k]);
  }
  // Each stripe but the last reaches a LineUnit into the next, which covers it again: vector
  // pictures, smoothed where they are shown, then leave no seam between the stripes.
  int y = r.top + 2 * ch;
  for (int c = stripes - 1; c >= 0; --c, y += stripe) {
    const Colour colour = dc.NearestColour(Rgb(cd.PaletteR[c], cd.PaletteG[c], cd.PaletteB[c]));
    dc.FillRect(Rect{r.right - 6 * cw, y, 5 * cw, stripe + (c > 0 ? g.LineUnit : 0)}, colour);
  }
}

}  // namespace kova
