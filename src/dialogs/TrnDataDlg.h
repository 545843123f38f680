// TrnDataDlg: "Training/Test Data" (resource "TDATA_DLG"): the training input and target files
// with their start columns, the normalisation switches and the test-set choice.
#pragma once

#include <string>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class TrnDataDlg : public Dialog {
 public:
  TrnDataDlg(Window* parent, NetRecord* net);  // takes the file names from net.TrainFiles
  void SetupWindow() override;
  void Command(int id) override;
  // Checks and stores the fields in order, each accepted value at once, each failure shown
  // under "Training Data Error"; the file names reach the record only when they open.
  void Ok() override;

 private:
  void LoadCompanionInfo();  // "Load Veltab Info"
  // The preview shows the input file, or the target file after the target file or its column
  // was chosen last (both marks when they are one file).
  void UpdatePreview();
  NetRecord* net_;
  std::string inputName_, targetName_;
  bool previewTargets_ = false;
};

}  // namespace kova
