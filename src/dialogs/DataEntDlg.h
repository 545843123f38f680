// DataEntDlg: the one-value prompt (resource "DATAENT_DLG"). The caller's buffer holds the
// proposed value and receives the answer: OK copies a non-empty entry of at most 38 characters
// into it (otherwise the proposed value stays); Cancel empties it.
#pragma once

#include <string>

#include "platform/Dialog.h"

namespace kova {

class DataEntDlg : public Dialog {
 public:
  DataEntDlg(Window* parent, const std::string& caption, const std::string& label,
             std::string* buffer);
  void SetupWindow() override;
  void Ok() override;
  void Cancel() override;

 private:
  std::string caption_, label_;
  std::string* buffer_;
};

// Runs DataEntDlg modally on buffer (pre-filled by the caller) and returns the buffer.
std::string PromptValue(Window* parent, const std::string& caption, const std::string& label,
                        const std::string& proposed);

}  // namespace kova
