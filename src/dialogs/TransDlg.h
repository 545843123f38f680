// TransDlg: "Transfer Functions" (resource "TRANSFER_DLG"): one layer's transfer function
// chosen from four radio buttons.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Dialog.h"

namespace kova {

class TransDlg : public Dialog {
 public:
  // value: the TransFunc code (0 Sigmoid, 1 Gaussian, 2 Tanh, 3 Sech) that OK replaces;
  // caption names the layer ("Transfer Function - Hidden Layer 1"), empty keeps the template's.
  TransDlg(Window* parent, int32_t* value, std::string caption = "");
  void SetupWindow() override;  // selects the button of the current code (none outside 0..3)
  void Command(int id) override;
  void Ok() override;  // stores the selected code; with none selected the value stays

 private:
  int32_t* value_;
  std::string caption_;
};

}  // namespace kova
