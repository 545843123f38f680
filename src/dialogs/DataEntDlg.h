// DataEntDlg: the one-value prompt (resource "DATAENT_DLG"). The caller's buffer holds the
// proposed value, which opens selected so that typing replaces it, and receives the answer: OK
// copies a non-empty entry of at most 38 characters into it (otherwise the proposed value
// stays). Cancel, Escape and the close box leave the buffer as it was and close with IDCANCEL,
// so callers tell a cancelled prompt by the dialog's result, never by the buffer.
#pragma once

#include <optional>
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
  void HelpKey() override;  // F1: the help page of the value prompts

 private:
  std::string caption_, label_;
  std::string* buffer_;
};

// Runs DataEntDlg modally on a buffer pre-filled with proposed. Returns the buffer after OK, or
// nothing when the prompt was cancelled.
std::optional<std::string> PromptValue(Window* parent, const std::string& caption,
                                       const std::string& label, const std::string& proposed);

}  // namespace kova
