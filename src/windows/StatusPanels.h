// The status panels that are the clients of the main windows: TrainRunDlg (resource
// "TRAIN_DLG") refreshed from outside in three groups, and RecallRunDlg ("RECALL_DLG") that
// fills itself once. Their texts come from analysis/TrainPanel.h.
#pragma once

#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "platform/Dialog.h"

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

}  // namespace kova
