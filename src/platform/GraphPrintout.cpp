// The graph printout: PaintGraph on the printer's page with Printing set.
#include "platform/GraphPrintout.h"

namespace kova {

GraphPrintout::GraphPrintout(const GraphState& graph)
    : Printout("Kova NetGraph Print"), graph_(graph) {}

void GraphPrintout::PrintPage(DeviceContext& dc, int page) {
  if (page != 1) return;
  GraphState paper = graph_;
  paper.Printing = 1;
  result_ = PaintGraph(paper, dc);
}

}  // namespace kova
