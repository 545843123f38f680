// The Transfer Functions dialog: the radio button of the current code is selected on opening,
// and OK stores the code of the selected one.
#include "dialogs/TransDlg.h"

#include <utility>

#include "model/NetRecord.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr int kHelpContext = 62;

struct Choice {
  int id;
  int32_t code;
};
// In the order OK tests them.
constexpr Choice kChoices[] = {
    {kCtlTransGaussian, kGaussian},
    {kCtlTransTanh, kTanh},
    {kCtlTransSech, kSech},
    {kCtlTransSigmoid, kSigmoid},
};
}  // namespace

TransDlg::TransDlg(Window* parent, int32_t* value, std::string caption)
    : Dialog(parent, res::TRANSFER_DLG()), value_(value), caption_(std::move(caption)) {}

void TransDlg::SetupWindow() {
  if (!caption_.empty()) SetCaption(caption_);
  for (const Choice& c : kChoices) {
    if (c.code != *value_) continue;
    CheckItem(c.id, true);
    FocusItem(c.id);
  }
}

void TransDlg::Command(int id) {
  if (id == IDHELP)
    ShowHelp(ThisProgram().HelpPath, kHelpContext);
  else
    Dialog::Command(id);
}

void TransDlg::Ok() {
  for (const Choice& c : kChoices) {
    if (!IsItemChecked(c.id)) continue;
    *value_ = c.code;
    break;
  }
  CloseDialog(IDOK);
}

}  // namespace kova
