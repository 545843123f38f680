// AutoSaveDlg: "AutoSave Iteration Selection" (resource "AUTOSAVE_DLG"): lists the iterations
// stored in the AutoSave store and writes the chosen snapshot as a network file. *result is the
// chosen iteration, or 0 when nothing was written (set to 0 on construction).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Dialog.h"

namespace kova {

class AutoSaveDlg : public Dialog {
 public:
  AutoSaveDlg(Window* parent, const std::string& storePath, const std::string& outPath,
              int32_t* result);
  void SetupWindow() override;
  void Ok() override;
  void Command(int id) override;  // Help

 private:
  std::string store_, out_;
  int32_t* result_;
};

}  // namespace kova
