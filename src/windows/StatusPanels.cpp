// The status panels of the main windows: value fields written from the panel texts of the core
// (analysis/TrainPanel.h). A refresh writes only the fields its group returns, so skipped
// fields keep their previous text.
#include "windows/StatusPanels.h"

#include <algorithm>
#include <vector>

#include "analysis/TrainPanel.h"
#include "resources/Resources.h"

namespace kova {

namespace {

void WriteFields(Dialog& panel, const std::vector<PanelField>& fields) {
  if (!panel.IsCreated()) return;
  for (const PanelField& f : fields) panel.SetItemText(f.id, f.text);
}

}  // namespace

TrainRunDlg::TrainRunDlg() : Dialog(nullptr, res::TRAIN_DLG()) {}

void TrainRunDlg::RefreshDefinition(const NetRecord& net) {
  WriteFields(*this, DefinitionFields(net));
}

void TrainRunDlg::RefreshControls(NetRecord& net, RunState& run) {
  WriteFields(*this, ControlFields(net, run));
}

void TrainRunDlg::RefreshResults(const NetRecord& net, const RunState& run) {
  WriteFields(*this, ResultFields(net, run));
}

RecallRunDlg::RecallRunDlg(const NetRecord* net) : Dialog(nullptr, res::RECALL_DLG()), net_(net) {}

void RecallRunDlg::SetupWindow() {
  Dialog::SetupWindow();
  if (net_) WriteFields(*this, RecallFields(*net_));
}

void SizeMainFrame(FrameWindow& frame, const Dialog& panel, int widthUnits, int heightUnits,
                   Rect screen) {
  frame.Resize(frame.AvgCharWidth() * widthUnits / 4, frame.CharHeight() * heightUnits / 8);
  // The panel's size in dialog units was made for smaller menu, tool and status bars and a smaller font
  // than a Linux desktop has: grow the frame until the whole panel shows.
  const DialogTemplate& t = panel.Template();
  const Rect need = panel.UnitsToPixels(0, 0, t.width, t.height);
  const Rect client = frame.ClientRect();
  Rect outer = frame.WindowRect();
  if (client.w < need.w || client.h < need.h) {
    frame.Resize(outer.w + std::max(0, need.w - client.w),
                 outer.h + std::max(0, need.h - client.h));
    outer = frame.WindowRect();
  }
  frame.MoveTo(screen.x + (screen.w - outer.w) / 2, screen.y + (screen.h - outer.h) / 2);
  // The panel is laid out for this one size.
  frame.FixSize();
}

}  // namespace kova
