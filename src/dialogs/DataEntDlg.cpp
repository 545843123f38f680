// The one-value prompt: a caption, a label and one edit field over the caller's buffer.
#include "dialogs/DataEntDlg.h"

#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
// The longest answer taken: the callers' buffers hold 38 characters and the terminator.
constexpr size_t kMaxAnswer = 38;
constexpr int kPromptHelp = 70;  // help context of the value prompts
}  // namespace

DataEntDlg::DataEntDlg(Window* parent, const std::string& caption, const std::string& label,
                       std::string* buffer)
    : Dialog(parent, res::DATAENT_DLG()), caption_(caption), label_(label), buffer_(buffer) {}

void DataEntDlg::SetupWindow() {
  SetItemText(kCtlEntryEdit, *buffer_);
  SetCaption(caption_);
  SetItemText(kCtlEntryLabel, label_);
  FocusItem(kCtlEntryEdit);
  SelectItemText(kCtlEntryEdit);
}

void DataEntDlg::Ok() {
  const std::string answer = GetItemText(kCtlEntryEdit);
  if (!answer.empty() && answer.size() <= kMaxAnswer) *buffer_ = answer;
  CloseDialog(IDOK);
}

void DataEntDlg::Cancel() { CloseDialog(IDCANCEL); }

void DataEntDlg::HelpKey() { ShowHelp(ThisProgram().HelpPath, kPromptHelp); }

std::optional<std::string> PromptValue(Window* parent, const std::string& caption,
                                       const std::string& label, const std::string& proposed) {
  std::string buffer = proposed;
  DataEntDlg dlg(parent, caption, label, &buffer);
  if (dlg.Execute() != IDOK) return std::nullopt;
  return buffer;
}

}  // namespace kova
