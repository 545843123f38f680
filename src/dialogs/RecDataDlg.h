// RecDataDlg: "Recall Setup" (resource "RDATA_DLG"): the recall data files and start columns,
// targets optional ("No Targets" drops them); OK validates and sets the run flag.
#pragma once

#include <cstdint>
#include <string>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class RecDataDlg : public Dialog {
 public:
  RecDataDlg(Window* parent, int32_t* runFlag, NetRecord* net);
  void SetupWindow() override;  // re-reads the network file; on failure closes as cancelled
  void Command(int id) override;
  void Ok() override;

 private:
  void LoadCompanionInfo();  // "Load Veltab Info"
  void ChooseInputFile();
  // Sets the target file name (empty: recall without targets) and its line.
  void SetTargetName(const std::string& name);
  // The preview shows the input file, or the target file (when one is named) after the target
  // file or its column was chosen last.
  void UpdatePreview();
  int32_t* runFlag_;
  NetRecord* net_;
  bool previewTargets_ = false;
};

}  // namespace kova
