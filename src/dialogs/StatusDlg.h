// StatusDlg: the modeless load-status window (resource "STATUS_DLG", "Network Load Status")
// with one line of text that the load sequence updates stage by stage.
#pragma once

#include <string>

#include "platform/Dialog.h"

namespace kova {

class StatusDlg : public Dialog {
 public:
  explicit StatusDlg(Window* parent);
  void SetStatus(const std::string& text);  // text of control 101, painted at once
};

}  // namespace kova
