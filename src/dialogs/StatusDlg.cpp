// The modeless load-status window: one centred line that the load sequence rewrites per stage.
#include "dialogs/StatusDlg.h"

#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {}  // namespace

StatusDlg::StatusDlg(Window* parent) : Dialog(parent, res::STATUS_DLG()) {}

void StatusDlg::SetStatus(const std::string& text) {
  SetItemText(kCtlStatusText, text);
  UpdateNow();  // the load runs on the UI thread: paint the stage before it starts
}

}  // namespace kova
