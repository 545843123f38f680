// RecDataDlg: "Recall Setup" (resource "RDATA_DLG"): the recall data files and start columns,
// targets optional; OK validates and sets the run flag.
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
  int32_t* runFlag_;
  NetRecord* net_;
};

// A file dialog titled title for a data file ("All Files (*.*)", the file must exist) over
// dialog; on confirmation *name is replaced by the chosen path and shown as prefix + path in the
// static text staticId. Cancel changes nothing.
void ChooseDataFile(Dialog* dialog, const char* title, std::string* name, int staticId,
                    const char* prefix);
// The companion information file: the first line (a data file's path, cut at its line end) and
// the integer after it (the target start column, 0 without targets). The file is deleted after
// reading. False when it does not open.
bool ReadCompanionInfo(const std::string& infoPath, std::string* name, int32_t* column);
// Starts the companion data program detached when path is an executable regular file; false
// when it is not (or cannot be started).
bool StartCompanionProgram(const std::string& path);

}  // namespace kova
