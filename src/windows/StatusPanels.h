// The status panels that are the clients of the main windows: TrainRunDlg (resource
// "TRAIN_DLG") refreshed from outside in three groups, and RecallRunDlg ("RECALL_DLG") that
// fills itself once. Their texts come from analysis/TrainPanel.h.
#pragma once

#include "analysis/TrainPanel.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "platform/Dialog.h"
#include "platform/Frame.h"

namespace kova {

class TrainRunDlg : public Dialog {
 public:
  TrainRunDlg();
  void RefreshDefinition(const NetRecord& net);
  void RefreshControls(NetRecord& net, RunState& run);
  void RefreshResults(const NetRecord& net, const RunState& run);
};

class RecallRunDlg : public Dialog {
 public:
  explicit RecallRunDlg(const NetRecord* net);
  void SetupWindow() override;

 private:
  const NetRecord* net_;
};

// The control of a panel field: on the training panel, on the recall panel; 0 when the panel
// has no such field.
int TrainPanelControl(PanelKey key);
int RecallPanelControl(PanelKey key);

// Sizes a main window from the metrics of its font (widthUnits / 4 average character widths by
// heightUnits / 8 character heights), grows it where the panel would be clipped, and centres
// it on screen; the frame keeps that size. The frame must be shown (its bars laid out).
void SizeMainFrame(DecoratedFrame& frame, const Dialog& panel, int widthUnits, int heightUnits,
                   Rect screen);

}  // namespace kova
