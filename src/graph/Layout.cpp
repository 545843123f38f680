// Automatic range, ticks, mappings, labels and legend placement of a NetGraph window.
#include "graph/Layout.h"

#include <algorithm>
#include <cmath>

#include "graph/Ticks.h"

namespace kova {

namespace {

// The range of the finite values of one coordinate of every curve; false when there is none.
bool DataRange(const CURVE_DEF& c, bool x, float& low, float& high) {
  // The first finite value seeds both ends. Until one is found low and high are not written, so
  // the caller has to supply a range when the result is false.
  bool any = false;
  for (int i = 0; i < c.nCurves && i < kMaxCurves; ++i) {
    const std::vector<float>& v = x ? c.X[i] : c.Y[i];
    const size_t n = std::min(v.size(), size_t(std::max(c.nPoints[i], 0)));
    for (size_t k = 0; k < n; ++k) {
      // A NaN taken as the seed would stay, since every comparison with it is false, and an
      // infinity would leave no usable range.
      if (!std::isfinite(v[k])) continue;
      if (!any) {
        low = high = v[k];
        any = true;
      } else if (v[k] < low) {
        low = v[k];
      } else if (v[k] > high) {
        high = v[k];
      }
    }
  }
  return any;
}

// The view range of one axis; true when it came from the data.
bool AxisRange(const CURVE_DEF& c, bool x, float fixedMin, float fixedMax, float& low,
               float& high) {
  // Returning false tells AutoScale to add no margin, so a fixed range is kept exactly.
  if (fixedMin != fixedMax) {
    low = fixedMin, high = fixedMax;
    return false;
  }
  if (!DataRange(c, x, low, high)) {
    low = 0, high = 1;
    return true;
  }
  // A range of no width would make the pixel mappings divide by zero. For negative values the
  // factors swap to keep low below high: -10 gives -11 .. -9.
  if (low == high) {
    const float v = low;
    if (v == 0) {
      low = -1, high = 1;
    } else if (v < 0) {
      low = float(1.1 * v), high = float(0.9 * v);
    } else {
      low = float(0.9 * v), high = float(1.1 * v);
    }
  }
  return true;
}

// Converting a NaN or a float beyond the int range to int is undefined, so the value is brought
// within kFarPixel first, with NaN as 0.
float Saturate(float v) { return std::isnan(v) ? 0 : std::clamp(v, -kFarPixel, kFarPixel); }

std::vector<std::string> Labels(float first, float step, int n, const std::string& format,
                                bool down) {
  std::vector<std::string> labels;
  float v = first;
  // n intervals have n + 1 ends, so 4 intervals give 5 labels.
  for (int i = 0; i <= n; ++i) {
    const std::string text = FormatTick(format, v);
    labels.push_back(down ? TrimRight(text) : TrimLeft(text));
    v = down ? v - step : v + step;
  }
  return labels;
}

}  // namespace

void AutoScale(GraphState& g) {
  const CURVE_DEF& c = g.Curves;
  AxisRange(c, true, c.FixedXMin, c.FixedXMax, g.ViewXMin, g.ViewXMax);
  float low = 0, high = 0;
  // Only a y range from the data is widened. A range of 0 .. 10 has mid 5 and half width 5, so it
  // becomes 5 - 5.05 = -0.05 up to 10.05.
  if (AxisRange(c, false, c.FixedYMin, c.FixedYMax, low, high)) {
    const float mid = (low + high) / 2;
    if (high - low < 0.00001) {
      low = float(mid - 0.000005), high = float(mid + 0.000005);
    } else {
      const float h = (high - low) / 2;
      low = float(mid - 1.01 * h), high = float(mid + 1.01 * h);
    }
  }
  g.ViewYMin = low, g.ViewYMax = high;
}

void ComputeTicks(GraphState& g, int xLength, int yLength) {
  const Ticks x = NiceTicks(g.ViewXMin, g.ViewXMax, xLength);
  const Ticks y = NiceTicks(g.ViewYMin, g.ViewYMax, yLength);
  g.XLow = x.low, g.XHigh = x.high, g.XStep = x.step, g.XSubdiv = x.subdiv;
  g.YLow = y.low, g.YHigh = y.high, g.YStep = y.step, g.YSubdiv = y.subdiv;
  // The formats are chosen from the rounded ends, not the view range, so the ticks must be stored
  // first.
  g.XFormat = NiceTicksFormat(g.XLow, g.XHigh, xLength);
  g.YFormat = NiceTicksFormat(g.YLow, g.YHigh, yLength);
}

// Needs PlotRect and the rounded axis ends in place. With the plot from 100 to 500 and an axis of
// 0 .. 10, x = 2.5 gives 100 + 400 x 2.5 / 10 = 200.
float XPixel(const GraphState& g, float x) {
  const GraphRect& r = g.PlotRect;
  return r.left + (r.right - r.left) * (x - g.XLow) / (g.XHigh - g.XLow);
}

float YPixel(const GraphState& g, float y) {
  const GraphRect& r = g.PlotRect;
  // Pixel rows grow downwards, so the span top - bottom is negative and larger values move up from
  // the bottom edge.
  return r.bottom + (r.top - r.bottom) * (y - g.YLow) / (g.YHigh - g.YLow);
}

int ValueToX(const GraphState& g, float x) { return int(Saturate(XPixel(g, x))); }
int ValueToY(const GraphState& g, float y) { return int(Saturate(YPixel(g, y))); }

float XToValue(const GraphState& g, int px) {
  const GraphRect& r = g.PlotRect;
  // The float factor comes first, so the division by the pixel width is not an integer one.
  return g.XLow + (g.XHigh - g.XLow) * (px - r.left) / (r.right - r.left);
}

float YToValue(const GraphState& g, int py) {
  const GraphRect& r = g.PlotRect;
  return g.YLow + (g.YHigh - g.YLow) * (py - r.bottom) / (r.top - r.bottom);
}

int LabelIntervals(float low, float high, float step) {
  // Written as a negated comparison so that a NaN step is turned away too.
  if (!(step > 0)) return 0;
  // The 0.1 makes up for a quotient that rounding left just short: 4.9999 still counts as 5
  // intervals.
  const double n = float((high - low) / step) + 0.1;
  // A count that is not finite or reaches a million becomes 0, which leaves the axis a single
  // label.
  return std::isfinite(n) && n < 1e6 ? int(n) : 0;
}

std::vector<std::string> XLabels(const GraphState& g) {
  return Labels(g.XLow, g.XStep, LabelIntervals(g.XLow, g.XHigh, g.XStep), g.XFormat, false);
}

std::vector<std::string> YLabels(const GraphState& g) {
  return Labels(g.YHigh, g.YStep, LabelIntervals(g.YLow, g.YHigh, g.YStep), g.YFormat, true);
}

void PlaceLegend(GraphState& g, int width, int height, Point defaultCorner) {
  if (width == 0) {
    g.LegendOn = 0;
    g.LegendPos[0] = g.LegendPos[1] = kLegendUnplaced;
    g.LegendRect = GraphRect{};
    return;
  }
  // LegendPos stays untouched on this path, so the next call takes its default corner again.
  if (g.LegendPos[0] < -1999.0f) {
    g.LegendRect = GraphRect{defaultCorner.x, defaultCorner.y, defaultCorner.x + width,
                             defaultCorner.y + height};
    return;
  }
  const GraphRect& f = g.FrameRect;
  // With the frame's left edge at 10, a width of 400 and a fraction of 0.25, the box starts at
  // 110.
  const int left = f.left + int(float(f.Width()) * g.LegendPos[0]);
  const int top = f.top + int(float(f.Height()) * g.LegendPos[1]);
  g.LegendRect = GraphRect{left, top, left + width, top + height};
}

Point LegendCorner(const GraphState& g, int width, int height) {
  const GraphRect& r = g.PlotRect;
  const int m = g.CharWidth;
  const int left = r.left + m, right = r.right - m - width;
  const int top = r.top + m, bottom = r.bottom - m - height;
  // These are top-left corners of the box, which is why its width and height were taken off on the
  // right and bottom sides. The order decides ties, because min_element below returns the first
  // smallest count.
  const Point corners[4] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
  int counts[4] = {0, 0, 0, 0};
  const CURVE_DEF& c = g.Curves;
  for (int i = 0; i < std::min(c.nCurves, kMaxCurves); ++i)
    for (size_t k = 0; k < c.Points(i); ++k) {
      // ValueToX and ValueToY would turn a NaN into pixel 0 and count it as a real point.
      if (!std::isfinite(c.X[i][k]) || !std::isfinite(c.Y[i][k])) continue;
      const int x = ValueToX(g, c.X[i][k]), y = ValueToY(g, c.Y[i][k]);
      // Boxes can overlap in a small plot, so one point may count for several corners.
      for (int q = 0; q < 4; ++q)
        if (x >= corners[q].x && x <= corners[q].x + width && y >= corners[q].y &&
            y <= corners[q].y + height)
          ++counts[q];
    }
  return corners[std::min_element(counts, counts + 4) - counts];
}

ColourBarTicks ComputeColourBarTicks(const ContourData& c, int charHeight, int minBar) {
  ColourBarTicks t;
  // The heights are set before the early returns, so a bar without ticks still has its size.
  t.barHeight = std::max(7 * charHeight, minBar);
  t.boxHeight = 3 * charHeight + t.barHeight;
  if (c.ZMin == c.ZMax) return t;
  const Ticks z = NiceTicks(c.ZMin, c.ZMax, 3 * t.boxHeight);
  if (z.subdiv == 0) return t;
  t.hasTicks = true;
  t.low = z.low, t.high = z.high, t.step = z.step, t.subdiv = z.subdiv;
  t.format = NiceTicksFormat(t.low, t.high, 3 * t.boxHeight);
  // Half a step of slack keeps the last tick despite rounding in the running sum: for 0 .. 1 by
  // 0.25 the end is 1.125, which admits 1 and stops 1.25.
  const float end = t.high + float(t.step / 2);
  // The cap guards against a step too small to move v (a float range near its precision).
  for (float v = t.low; v < end && t.values.size() < 1000; v = v + t.step) {
    t.values.push_back(v);
    t.labels.push_back(TrimLeft(FormatTick(t.format, v)));
  }
  return t;
}

std::string TrimLeft(const std::string& s) {
  const size_t i = s.find_first_not_of(' ');
  // A text of blanks only has no such position and becomes empty.
  return i == std::string::npos ? "" : s.substr(i);
}

std::string TrimRight(const std::string& s) {
  const size_t i = s.find_last_not_of(' ');
  return i == std::string::npos ? "" : s.substr(0, i + 1);
}

}  // namespace kova
