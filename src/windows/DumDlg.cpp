// The graph window's client: paint, legend, zoom, and the copy, save and print commands.
#include "windows/DumDlg.h"

#include <algorithm>

#include "graph/GraphDraw.h"
#include "graph/Layout.h"
#include "platform/Image.h"
#include "platform/Interaction.h"

namespace kova {

DumDlg::DumDlg(GraphKind kind, int32_t node, const NetRecord& net, Printer* printer,
               const GraphSource& source, int numColors)
    : printer_(printer) {
  built_ = BuildGraph(g_, kind, node, net, source, numColors);
  if (g_.IsContour && !g_.Contour.ContourOK) built_ = 0;
}

void DumDlg::Paint(DeviceContext& dc) {
  // The frame's caption is the graph's title (on paper the title heads the page instead).
  if (Window* frame = Parent(); frame && frame->Caption() != g_.Curves.Title)
    frame->SetCaption(g_.Curves.Title);
  PaintGraph(g_, dc);
}

void DumDlg::Resized() { Invalidate(); }

void DumDlg::ToggleLegend() {
  if (!CanToggleLegend()) return;
  g_.LegendOn = !g_.LegendOn;
  // Off: only the box's area is drawn again. On: the box is placed anew from its fractions of
  // the frame, which may have changed size while it was off.
  if (g_.LegendOn)
    Invalidate();
  else
    RepaintNow(g_.LegendRect.ToRect());
}

// The box's top-left corner goes to p; the old and the new place are drawn again at once.
void DumDlg::MoveLegend(Point p) {
  const GraphRect& f = g_.FrameRect;
  if (!g_.LegendOn || f.Width() <= 0 || f.Height() <= 0) return;
  const GraphRect old = g_.LegendRect;
  g_.LegendPos[0] = float(p.x - f.left) / float(f.Width());
  g_.LegendPos[1] = float(p.y - f.top) / float(f.Height());
  const int left = std::min(old.left, p.x);
  int top = std::min(old.top, p.y);
  if (top != 0) --top;
  const int right = std::max(old.right, p.x + old.Width());
  const int bottom = std::max(old.bottom, p.y + old.Height());
  RepaintNow(Rect{left, top, right - left, bottom - top});
}

void DumDlg::ArmZoom() {
  g_.ZoomArmed = 1;
  SetCursorShape(CursorShape::Cross);
}

void DumDlg::ResetZoom() {
  g_.Zoomed = 0;
  SetCursorShape(CursorShape::Arrow);
  Invalidate();
}

void DumDlg::MouseDown(MouseButton button, Point p) {
  if (button == MouseButton::Right) {
    ToggleLegend();
    return;
  }
  if (button != MouseButton::Left || !g_.ZoomArmed) return;
  g_.Dragging = 1;
  g_.ZoomRect[0] = g_.ZoomRect[2] = p.x;
  g_.ZoomRect[1] = g_.ZoomRect[3] = p.y;
}

// The first move ends the armed state: after this drag a new Zoom command is needed.
void DumDlg::MouseMove(Point p) {
  if (!g_.Dragging) return;
  g_.ZoomArmed = 0;
  g_.ZoomRect[2] = p.x;
  g_.ZoomRect[3] = p.y;
  ShowFocusRect(Point{g_.ZoomRect[0], g_.ZoomRect[1]}, p);
}

void DumDlg::MouseUp(MouseButton button, Point p) {
  if (button != MouseButton::Left || !g_.Dragging) return;
  HideFocusRect();
  g_.Dragging = 0;
  g_.ZoomRect[2] = p.x;
  g_.ZoomRect[3] = p.y;
  // A click without a move leaves the window armed for the next drag, and its cross cursor.
  if (!g_.ZoomArmed) SetCursorShape(CursorShape::Arrow);
  g_.Zoomed = 1;
  Zoom();
  Invalidate();
}

void DumDlg::DoubleClick(MouseButton button, Point p) {
  if (button == MouseButton::Left) MoveLegend(p);
}

// The view becomes the dragged rectangle, in data units of the graph as last drawn: anchor at
// the top left, corner at the bottom right. Any other rectangle restores the view and shows the
// graph unzoomed.
void DumDlg::Zoom() {
  const float old[4] = {g_.ViewXMin, g_.ViewXMax, g_.ViewYMin, g_.ViewYMax};
  g_.ViewXMin = XToValue(g_, g_.ZoomRect[0]);
  g_.ViewXMax = XToValue(g_, g_.ZoomRect[2]);
  g_.ViewYMin = YToValue(g_, g_.ZoomRect[3]);
  g_.ViewYMax = YToValue(g_, g_.ZoomRect[1]);
  if (g_.ViewXMin < g_.ViewXMax && g_.ViewYMin < g_.ViewYMax) return;
  g_.ViewXMin = old[0], g_.ViewXMax = old[1], g_.ViewYMin = old[2], g_.ViewYMax = old[3];
  ShowMessage(this, "Define Zoom Area TOP/LEFT to BOTTOM/RIGHT", "Invalid Zoom Area");
  g_.Zoomed = 0;
}

void DumDlg::Copy() { Image::FromWindow(*this, ClientRect())->CopyToClipboard(); }

void DumDlg::SaveAs() {
  const std::unique_ptr<Image> picture = Image::FromWindow(*this, ClientRect());
  FileDialogSpec spec;
  spec.title = "Save NetGraph Bitmap as...";
  spec.filter = "bitmap (*.bmp)|*.bmp";
  spec.overwritePrompt = true;
  spec.pathMustExist = true;
  spec.hideReadOnly = true;
  spec.noChangeDir = true;
  std::string path;
  if (!Interaction::Current().SaveFile(this, spec, &path) || path.empty()) return;
  if (!picture->Save(path)) ShowMessage(this, "Cannot write the file " + path, "Bitmap Save Error");
}

void DumDlg::Print() {
  if (!printer_) return;
  GraphPrintout printout(g_);
  printer_->Print(this, printout, true);
}

// --- GraphPrintout ---

GraphPrintout::GraphPrintout(const GraphState& graph)
    : Printout("Kova NetGraph Print"), graph_(graph) {}

// The page is laid out on a copy, so the window's mapping (which a zoom reads) stays the
// screen's.
void GraphPrintout::PrintPage(DeviceContext& dc, int page) {
  if (page != 1) return;
  GraphState paper = graph_;
  paper.Printing = 1;
  PaintGraph(paper, dc);
}

}  // namespace kova
