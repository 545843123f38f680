// TrnSetupDlg: "Training Setup" (resource "TSETUP_DLG"), the hub of training setup: Network
// Design, Training Data, Training Parameters, Save Network Setup; OK sets the run flag. Cancel
// after changes made in the sub-dialogs asks "Discard the changes to the network setup?".
#pragma once

#include <cstdint>
#include <string>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class TrnSetupDlg : public Dialog {
 public:
  TrnSetupDlg(Window* parent, int32_t* runFlag, NetRecord* net);
  void SetupWindow() override;  // re-reads the network file; on failure closes as cancelled
  void Command(int id) override;
  void Ok() override;
  // Closes as cancelled; with unsaved changes from the sub-dialogs only when the user says Yes
  // to "Discard the changes to the network setup?" (No keeps the dialog open).
  void Cancel() override;

 private:
  void SaveNetworkSetup();
  // The setup as opened or last saved: the header text and the pending connection edits.
  std::string Setup() const;
  std::string opened_;
  int32_t* runFlag_;
  NetRecord* net_;
};

}  // namespace kova
