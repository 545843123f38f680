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
  // Each listed snapshot then shows the training and test RMS error of the history record at
  // or before its iteration: "500 - training RMS 0.012345, test RMS 0.023456" (the test
  // figure only with a test set; no figures without such a record).
  void ShowFigures(const std::string& historyPath, bool hasTestSet);
  void SetupWindow() override;
  void Ok() override;
  void Command(int id) override;  // Help

 private:
  std::string store_, out_, history_;
  bool hasTestSet_ = false;
  int32_t* result_;
};

}  // namespace kova
