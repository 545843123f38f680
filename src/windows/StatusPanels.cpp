// The status panels of the main windows: value fields written from the panel texts of the core
// (analysis/TrainPanel.h), each key mapped to its control. A refresh writes only the fields its group returns, so skipped
// fields keep their previous text.
#include "windows/StatusPanels.h"

#include <algorithm>
#include <vector>

#include "analysis/TrainPanel.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

struct FieldControl {
  PanelKey key;
  int id;
};

constexpr FieldControl kTrainControls[] = {
    {PanelKey::NetName, kCtlTrainNetName},
    {PanelKey::Layers, kCtlTrainLayers},
    {PanelKey::InputNodes, kCtlTrainInputNodes},
    {PanelKey::OutputNodes, kCtlTrainOutputNodes},
    {PanelKey::HiddenNodes, kCtlTrainHiddenNodes},
    {PanelKey::Transfer, kCtlTrainTransfer},
    {PanelKey::Connections, kCtlTrainConnections},
    {PanelKey::Patterns, kCtlTrainPatterns},
    {PanelKey::TestPatterns, kCtlTrainTestPatterns},
    {PanelKey::NetSize, kCtlTrainNetSize},
    {PanelKey::MaxIterations, kCtlTrainMaxIterations},
    {PanelKey::LrcStart, kCtlTrainLrcStart},
    {PanelKey::LearnRateMax, kCtlTrainLearnRateMax},
    {PanelKey::LearnRateMin, kCtlTrainLearnRateMin},
    {PanelKey::Momentum, kCtlTrainMomentum},
    {PanelKey::DoraZodu, kCtlTrainDoraZodu},
    {PanelKey::ScreenRate, kCtlTrainScreenRate},
    {PanelKey::SaveRate, kCtlTrainSaveRate},
    {PanelKey::Tolerance, kCtlTrainTolerance},
    {PanelKey::PatsPerUpdate, kCtlTrainPatsPerUpdate},
    {PanelKey::Iteration, kCtlTrainIteration},
    {PanelKey::TrainRms, kCtlTrainRms},
    {PanelKey::TestRms, kCtlTestRms},
    {PanelKey::LearnRate, kCtlTrainLearnRate},
    {PanelKey::Percent, kCtlTrainPercent},
    {PanelKey::Speed, kCtlTrainSpeed},
    {PanelKey::TrainTolCorrect, kCtlTrainTolCorrect},
    {PanelKey::TestTolCorrect, kCtlTestTolCorrect},
    {PanelKey::TrainCorrelation, kCtlTrainCorrelation},
    {PanelKey::TestCorrelation, kCtlTestCorrelation},
    {PanelKey::TimeLeft, kCtlTrainTimeLeft},
};

constexpr FieldControl kRecallControls[] = {
    {PanelKey::NetName, kCtlRecallNetName},         {PanelKey::Layers, kCtlRecallLayers},
    {PanelKey::InputNodes, kCtlRecallInputNodes},   {PanelKey::OutputNodes, kCtlRecallOutputNodes},
    {PanelKey::HiddenNodes, kCtlRecallHiddenNodes}, {PanelKey::Connections, kCtlRecallConnections},
    {PanelKey::Patterns, kCtlRecallPatterns},
};

template <size_t N>
int ControlOf(const FieldControl (&controls)[N], PanelKey key) {
  for (const FieldControl& c : controls)
    if (c.key == key) return c.id;
  return 0;
}

template <size_t N>
void WriteFields(Dialog& panel, const FieldControl (&controls)[N],
                 const std::vector<PanelField>& fields) {
  if (!panel.IsCreated()) return;
  for (const PanelField& f : fields)
    if (const int id = ControlOf(controls, f.key)) panel.SetItemText(id, f.text);
}

}  // namespace

int TrainPanelControl(PanelKey key) { return ControlOf(kTrainControls, key); }

int RecallPanelControl(PanelKey key) { return ControlOf(kRecallControls, key); }

TrainRunDlg::TrainRunDlg() : Dialog(nullptr, res::TRAIN_DLG()) {}

void TrainRunDlg::RefreshDefinition(const NetRecord& net) {
  WriteFields(*this, kTrainControls, DefinitionFields(net));
}

void TrainRunDlg::RefreshControls(NetRecord& net, RunState& run) {
  WriteFields(*this, kTrainControls, ControlFields(net, run));
}

void TrainRunDlg::RefreshResults(const NetRecord& net, const RunState& run) {
  WriteFields(*this, kTrainControls, ResultFields(net, run));
}

RecallRunDlg::RecallRunDlg(const NetRecord* net) : Dialog(nullptr, res::RECALL_DLG()), net_(net) {}

void RecallRunDlg::SetupWindow() {
  Dialog::SetupWindow();
  if (net_) WriteFields(*this, kRecallControls, RecallFields(*net_));
}

void SizeMainFrame(DecoratedFrame& frame, const Dialog& panel, int widthUnits, int heightUnits,
                   Rect screen) {
  frame.Resize(frame.AvgCharWidth() * widthUnits / 4, frame.CharHeight() * heightUnits / 8);
  // The panel's size in dialog units was made for smaller menu, tool and status bars and a smaller font
  // than a Linux desktop has: grow the frame until the whole panel shows.
  const DialogTemplate& t = panel.Template();
  Rect need = panel.UnitsToPixels(0, 0, t.width, t.height);
  // Nor may the tool bar hide its last buttons behind its extension arrow.
  need.w = std::max(need.w, frame.ToolBarWidth());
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
