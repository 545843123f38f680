// Painting a NetGraph graph on a device context: the frame, the plotting area with its grid,
// ticks, labels and axis titles, then the curves with their legend or the contour fill with
// its colour bar. The same code paints the window, images and the printed page; on a printer
// (or with Printing set) the background is white and curves are black, contour fills keep
// their colours. Every colour goes through the device's nearest colour. The y-axis title is
// one line turned to read upwards; the curve legend takes the inner corner of the plotting
// area that hides the fewest points, the colour bar stands beside the plotting area.
#pragma once

#include "graph/DeviceContext.h"
#include "graph/GraphModel.h"

namespace kova {

enum class PaintResult {
  Drawn,
  TooSmall,  // the margins leave no plotting area: only the frame's background was drawn
  // A contour graph whose contours could not be made (ContourOK 0): the frame and axes are
  // drawn; the window shows "Memory Error generating Contours" and closes.
  ContourFailed,
};

// Lays the graph out for the device (FrameRect, PlotRect, view range unless Zoomed, ticks,
// legend placement) and draws it. Text is about a fortieth of the device's shorter side high
// (at least the device's normal font), and lines, markers and margins follow it (LineUnit).
// On paper, and in pictures (Picture set), the title heads the graph in a bold font a fifth
// larger. Only the layout members of g change.
PaintResult PaintGraph(GraphState& g, DeviceContext& dc);

// The parts, for PaintGraph and for tests; each expects the layout of PaintGraph.
void DrawAxes(const GraphState& g, DeviceContext& dc);
void DrawPlotFrame(const GraphState& g, DeviceContext& dc);  // PlotRect's black outline
void DrawCurves(const GraphState& g, DeviceContext& dc, bool printing);
void DrawCurveLegend(GraphState& g, DeviceContext& dc, bool printing);
void DrawContourFill(const GraphState& g, DeviceContext& dc);
void DrawColourBar(GraphState& g, DeviceContext& dc, bool printing);

}  // namespace kova
