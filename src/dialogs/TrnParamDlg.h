// TrnParamDlg: "Training Parameters" (resource "TPARAM_DLG"): every training control of the
// record in one form; OK checks and stores them.
#pragma once

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class TrnParamDlg : public Dialog {
 public:
  TrnParamDlg(Window* parent, NetRecord* net);
  void SetupWindow() override;  // integers as "%d", real values as "%f"
  void Command(int id) override;
  // Reads the fields in a fixed order, storing each accepted value at once and showing each
  // refusal under "Training Parameter Error"; closes only when no field failed.
  void Ok() override;

 private:
  NetRecord* net_;
};

}  // namespace kova
