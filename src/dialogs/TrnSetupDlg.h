// TrnSetupDlg: "Training Setup" (resource "TSETUP_DLG"), the hub of training setup: Network
// Design, Training Data, Training Parameters, Save Network Setup; OK sets the run flag.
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

 private:
  void SaveNetworkSetup();
  int32_t* runFlag_;
  NetRecord* net_;
};

}  // namespace kova
