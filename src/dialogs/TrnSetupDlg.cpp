// The Training Setup dialog: the hub that opens the design, data and parameter dialogs on the
// one network record, saves the setup under a new name, and sets the run flag on OK. Every
// opening starts again from the network file on disk.
#include "dialogs/TrnSetupDlg.h"

#include "dialogs/Caption.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/NetDesignDlg.h"
#include "dialogs/TrnDataDlg.h"
#include "dialogs/TrnParamDlg.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"
#include "model/Session.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr int kHelpContext = 65;
}  // namespace

TrnSetupDlg::TrnSetupDlg(Window* parent, int32_t* runFlag, NetRecord* net)
    : Dialog(parent, res::TSETUP_DLG()), runFlag_(runFlag), net_(net) {
  *runFlag_ = 0;
}

void TrnSetupDlg::SetupWindow() {
  const std::optional<SessionMessage> failed = ReadNetworkForSetup(*net_);
  opened_ = Setup();
  if (!failed) return;
  ShowMessage(this, failed->text, failed->caption);
  CloseDialog(IDCANCEL);
}

void TrnSetupDlg::Command(int id) {
  switch (id) {
    case kCtlSetupNetworkDesign: {
      NetDesignDlg dlg(this, net_);
      dlg.Execute();
      break;
    }
    case kCtlSetupTrainingData: {
      TrnDataDlg dlg(this, net_);
      dlg.Execute();
      break;
    }
    case kCtlSetupTrainingParams: {
      TrnParamDlg dlg(this, net_);
      dlg.Execute();
      break;
    }
    case kCtlSetupSaveSetup:
      SaveNetworkSetup();
      break;
    case IDHELP:
      ShowHelp(ThisProgram().HelpPath, kHelpContext);
      break;
    default:
      Dialog::Command(id);
  }
}

void TrnSetupDlg::Ok() {
  *runFlag_ = 1;
  CloseDialog(IDOK);
}

void TrnSetupDlg::Cancel() {
  if (Setup() != opened_ && ShowMessage(this, "Discard the changes to the network setup?",
                                        "Training Setup", Icon::Question, Buttons::YesNo) != IDYES)
    return;
  CloseDialog(IDCANCEL);
}

std::string TrnSetupDlg::Setup() const {
  std::string setup = HeaderText(*net_);
  for (int i = 1; i < net_->nLayers && i < kMaxLayers; ++i)
    setup += net_->Layers[i].CnxFile ? '1' : '0';
  return setup;
}

void TrnSetupDlg::SaveNetworkSetup() {
  const FileDialogSpec spec = SaveDialog("Save Network As...", kNetFilter, false);
  std::string path;
  if (!AskSaveFile(this, spec, FileKind::Network, &path)) return;

  SessionMessage message;
  if (kova::SaveNetworkSetup(*net_, path, &message) != SetupSave::kSaved) {
    ShowMessage(this, message.text, message.caption);
    return;
  }
  NoteRecentNetwork(net_->FileName);
  opened_ = Setup();
  Window* startup = Parent();
  if (startup && startup->Parent())
    startup->Parent()->SetCaption(MakeCaption(this, "Kova - ", net_->FileName));
}

}  // namespace kova
