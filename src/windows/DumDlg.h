// DumDlg: the client of a NetGraph window. It builds its graph once, when it is made, and draws
// it again at every paint (graph/GraphDraw.h); it handles the window's own commands (Save As,
// Print, Copy, Legend Toggle, Zoom, Reset Zoom) and the mouse: a right click toggles the legend,
// a left double click moves it, and a left-button drag after Zoom zooms into the rectangle.
#pragma once

#include <cstdint>
#include <string>

#include "graph/GraphModel.h"
#include "graph/SeriesBuilders.h"
#include "model/NetRecord.h"
#include "platform/Printer.h"
#include "platform/Window.h"

namespace kova {

class DumDlg : public Window {
 public:
  // Builds graph `kind` for `node` from net and source, with numColors contour colours (256 on
  // displays of 16 bits per pixel or more, else 10). printer (borrowed, may be null) serves the
  // Print command. Neither net nor source is kept.
  DumDlg(GraphKind kind, int32_t node, const NetRecord& net, Printer* printer,
         const GraphSource& source, int numColors);

  // 1 when the graph was built; 0 when memory ran out or, for a contour graph, the contours
  // could not be made (ContourOK 0).
  int Built() const { return built_; }
  const GraphState& State() const { return g_; }

  void Paint(DeviceContext& dc) override;
  void Resized() override;  // the whole graph is laid out again for the new size
  void MouseDown(MouseButton button, Point p) override;
  void MouseMove(Point p) override;
  void MouseUp(MouseButton button, Point p) override;
  void DoubleClick(MouseButton button, Point p) override;

  void SaveAs();        // 136: the graph as a BMP file
  void Print();         // 137
  void Copy();          // 138: the graph's picture to the clipboard
  void ToggleLegend();  // 139, and the right button
  void ArmZoom();       // 140
  void ResetZoom();     // 141
  // Legend Toggle works once a legend has been drawn (a history graph has none); Reset Zoom
  // while the graph is zoomed.
  bool CanToggleLegend() const { return g_.LegendRect.Width() > 0; }
  bool CanResetZoom() const { return g_.Zoomed != 0; }

 private:
  void MoveLegend(Point p);
  void Zoom();

  GraphState g_;
  Printer* printer_;
  int built_ = 0;
};

// The one-page printout of a graph, "Kova NetGraph Print": the graph laid out for the page, with
// its title as heading, curves in black on white (the window's own layout is left as it was).
class GraphPrintout : public Printout {
 public:
  explicit GraphPrintout(const GraphState& graph);
  void PrintPage(DeviceContext& dc, int page) override;

 private:
  const GraphState& graph_;
};

}  // namespace kova
