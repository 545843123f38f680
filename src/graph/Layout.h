// NetGraph layout: the automatic view range, the tick layout of both axes, the value-pixel
// mappings over PlotRect, the tick label texts, the legend box placement and the colour bar's
// ticks. Every function works on a GraphState; Paint (GraphDraw.h) calls them in turn.
#pragma once

#include <string>
#include <vector>

#include "graph/GraphModel.h"

namespace kova {

// Sets the view range: on each axis the fixed range when its two ends differ, else the range
// of the finite values of every curve (0 to 1 when there is none); a single value v becomes
// -1 .. 1 (v = 0) or 0.9 v .. 1.1 v. A y range taken from the data gets one percent of room at
// each end (at least 0.00001 wide); the x range gets none.
void AutoScale(GraphState& g);

// Rounds the view range into XLow .. XStep, YLow .. YStep and the label formats, for an x axis
// of xLength and a y axis of yLength pixels.
void ComputeTicks(GraphState& g, int xLength, int yLength);

// Data value to pixel over PlotRect and the rounded axis ends, and back. The pixel forms
// truncate toward zero and saturate far outside the device (beyond +-kFarPixel).
constexpr float kFarPixel = 1.0e7f;
float XPixel(const GraphState& g, float x);  // before truncation
float YPixel(const GraphState& g, float y);
int ValueToX(const GraphState& g, float x);
int ValueToY(const GraphState& g, float y);
float XToValue(const GraphState& g, int px);
float YToValue(const GraphState& g, int py);

// The number of labelled intervals of an axis: trunc(float((high - low) / step) + 0.1).
int LabelIntervals(float low, float high, float step);

// The tick label texts as drawn: x labels from XLow upwards without leading blanks, y labels
// from YHigh downwards without trailing blanks; the values accumulate in float.
std::vector<std::string> XLabels(const GraphState& g);
std::vector<std::string> YLabels(const GraphState& g);

// Places the legend box of the given size: width 0 switches the legend off (LegendOn 0,
// LegendPos unplaced, LegendRect cleared). A legend the user has not moved (LegendPos
// unplaced) goes with its top-left corner to defaultCorner, found anew at every paint for the
// layout of that paint; a moved one is rebuilt from its LegendPos fractions of FrameRect, so
// it keeps its place relative to the window.
void PlaceLegend(GraphState& g, int width, int height, Point defaultCorner);

// The first place of a curve legend of the given size: the top-left corner of the box in the
// one of the four inner corners of PlotRect (a CharWidth in from both edges) that covers the
// fewest finite points of the curves; on a tie the first of top right, top left, bottom right,
// bottom left.
Point LegendCorner(const GraphState& g, int width, int height);

// The colour bar's ticks and labels for a CharHeight: NiceTicks over ZMin .. ZMax with an axis
// of 3 x the box height, labels from the first tick while v < last + step / 2 (leading blanks
// removed). With ZMin = ZMax there are no ticks. minBar is the least bar height (256 pixels
// at the window's font; pictures scale it with their LineUnit).
struct ColourBarTicks {
  int barHeight = 0, boxHeight = 0;  // B = max(7 CharHeight, minBar), H = 3 CharHeight + B
  bool hasTicks = false;
  float low = 0, high = 0, step = 0;
  int subdiv = 0;
  std::string format;
  std::vector<float> values;
  std::vector<std::string> labels;
  // Whether label i is drawn: its value lies within ZMin .. ZMax.
  bool Shown(const ContourData& c, size_t i) const {
    return values[i] >= c.ZMin && values[i] <= c.ZMax;
  }
};
ColourBarTicks ComputeColourBarTicks(const ContourData& c, int charHeight, int minBar = 256);

// Removes leading or trailing blanks.
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

}  // namespace kova
