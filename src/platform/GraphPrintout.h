// The one-page printout of a NetGraph graph, "Kova NetGraph Print", shared by the graph window's
// Print and kova-cli's PDF pictures.
#pragma once

#include "graph/GraphDraw.h"
#include "graph/GraphModel.h"
#include "platform/Printer.h"

namespace kova {

// Page 1 is the graph laid out for the page with its title as heading and curves in black on
// white. The layout is made on a copy of the graph, so the window's own mapping (which a zoom
// reads) stays the screen's. Result() tells how the page was painted (TooSmall until then).
class GraphPrintout : public Printout {
 public:
  explicit GraphPrintout(const GraphState& graph);
  void PrintPage(DeviceContext& dc, int page) override;
  PaintResult Result() const { return result_; }

 private:
  const GraphState& graph_;
  PaintResult result_ = PaintResult::TooSmall;
};

}  // namespace kova
