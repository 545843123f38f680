// The Training Setup dialog: the hub that opens the design, data and parameter dialogs on the
// one network record, saves the setup under a new name, and sets the run flag on OK. Every
// opening starts again from the network file on disk, except after a load that failed: then
// from the setup accepted with OK.
#include "dialogs/TrnSetupDlg.h"

#include <sys/stat.h>

#include <cstdio>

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

std::optional<AcceptedSetup> Accept(const NetRecord& net) {
  AcceptedSetup setup;
  setup.header = HeaderText(net);
  if (setup.header.empty()) return std::nullopt;  // a header the writer refuses
  setup.Version = net.Version;
  setup.LRC = net.LRC;
  setup.Iteration = net.Iteration;
  setup.RandomWeights = net.RandomWeights;
  setup.StoredWeightsLost = net.StoredWeightsLost;
  for (int i = 0; i < kMaxLayers; ++i) setup.CnxFile[i] = net.Layers[i].CnxFile;
  return setup;
}

// The accepted setup back into net; false when its header does not read back.
bool TakeAccepted(const AcceptedSetup& setup, NetRecord& net) {
  std::string header = setup.header;
  std::FILE* f = fmemopen(header.data(), header.size(), "r");
  std::string msg;
  const int read = ReadHeader(net, f, msg);
  if (f) std::fclose(f);
  if (!read) return false;
  net.Version = setup.Version;
  net.LRC = setup.LRC;
  net.Iteration = setup.Iteration;
  net.RandomWeights = setup.RandomWeights;
  net.StoredWeightsLost = setup.StoredWeightsLost;
  // A load that read the pending connection edits took their files; those edits are gone.
  struct stat st;
  for (int i = 0; i < kMaxLayers; ++i)
    net.Layers[i].CnxFile =
        setup.CnxFile[i] && ::stat(PendingConnectionPath(i).c_str(), &st) == 0 ? 1 : 0;
  return true;
}

}  // namespace

TrnSetupDlg::TrnSetupDlg(Window* parent, int32_t* runFlag, NetRecord* net,
                         std::optional<AcceptedSetup>* accepted)
    : Dialog(parent, res::TSETUP_DLG()), runFlag_(runFlag), net_(net), accepted_(accepted) {
  *runFlag_ = 0;
}

void TrnSetupDlg::SetupWindow() {
  if (accepted_ && *accepted_ && TakeAccepted(**accepted_, *net_)) {
    opened_ = Setup();
    return;
  }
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
  if (accepted_) *accepted_ = Accept(*net_);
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
