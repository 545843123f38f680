// The start-up dialog TMain (New, Open..., the two modes, Run, Help, About, Exit) and the splash
// window.
#include "app/TMain.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "app/StartupHost.h"
#include "dialogs/Caption.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/RecDataDlg.h"
#include "dialogs/TrnSetupDlg.h"
#include "graph/DeviceContext.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"
#include "model/Session.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

constexpr int kStartupHelpContext = 4;

}  // namespace

// --- TMain ------------------------------------------------------------------------------------

TMain::TMain(NetRecord* net, StartupHost* host)
    : Dialog(nullptr, res::KOVA_DLG()), net_(net), host_(host) {
  RunRequested = 0;
  if (net_->FileName.empty() || !OpenNetworkFile(net_->FileName)) NewNetwork();
}

Window* TMain::Owner() { return IsCreated() ? this : nullptr; }

void TMain::SetupWindow() {
  Dialog::SetupWindow();
  CheckItem(kCtlStartTrainMode, true);
  FillRecentList();
  UpdateCaption();
}

std::string TMain::RecentEntryText(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  const char* home = std::getenv("HOME");
  const std::string h = home ? home : "";
  if (!h.empty() && h != "/" && (dir == h || dir.rfind(h + "/", 0) == 0))
    dir = "~" + dir.substr(h.size());
  return path.substr(slash + 1) + " - " + dir;
}

void TMain::FillRecentList() {
  recentShown_ = ThisProgram().RecentNetworks;
  std::vector<std::string> texts;
  for (const std::string& path : recentShown_) texts.push_back(RecentEntryText(path));
  ClearList(kCtlStartRecent);
  AddStrings(kCtlStartRecent, texts);
}

void TMain::ChooseRecent() {
  const int index = GetSelIndex(kCtlStartRecent);
  if (index < 0 || index >= int(recentShown_.size())) return;
  const std::string path = recentShown_[size_t(index)];
  if (path == net_->FileName) return;  // chosen already (the second click of a double click)
  if (!OpenNetworkFile(path)) {
    std::erase(ThisProgram().RecentNetworks, path);
    FillRecentList();
    return;
  }
  UpdateCaption();
}

void TMain::Command(int id) {
  switch (id) {
    case kCtlStartNew:
      NewNetwork();
      CheckItem(kCtlStartTrainMode, true);
      CheckItem(kCtlStartRecallMode, false);
      RunCommand();
      break;
    case kCtlStartOpen: {
      const FileDialogSpec spec = OpenDialog("Open Kova Network", kNetFilter, false);
      std::string path;
      if (AskOpenFile(this, spec, FileKind::Network, &path)) {
        if (!OpenNetworkFile(path)) Command(kCtlStartNew);
        UpdateCaption();
        FillRecentList();
      }
      FocusItem(kCtlStartOpen);
      break;
    }
    case kCtlStartRun:
      RunCommand();
      break;
    case kCtlStartRecent:
      ChooseRecent();
      break;
    case kCtlStartHelp:
      ShowHelp(ThisProgram().HelpPath, kStartupHelpContext);
      break;
    case kCtlStartAbout:
      ShowAbout(this);
      break;
    case kCtlStartExit:
      Cancel();
      break;
    default:
      Dialog::Command(id);
  }
}

void TMain::HelpKey() { Command(kCtlStartHelp); }

void TMain::Cancel() {
  // The frame is the main window: the program ends once the application lets it close.
  if (host_)
    host_->ExitProgram();
  else
    CloseDialog(IDCANCEL);
}

void TMain::NewNetwork() {
  accepted_.reset();
  net_->FileName = UntitledNetworkPath();
  std::remove(net_->FileName.c_str());
  net_->Version = kVersion2x;
  Trained = 0;
  UpdateCaption();
}

bool TMain::OpenNetworkFile(std::string path) {
  // Paths keep their case; only the untitled network's name is matched without regard to it.
  const NetworkProbe probe = ProbeNetworkFile(path);
  if (probe.message) ShowMessage(Owner(), probe.message->text, probe.message->caption);
  if (!probe.accepted) return false;
  accepted_.reset();
  TakeProbe(probe, *net_);
  Trained = probe.trained ? 1 : 0;
  NoteRecentNetwork(net_->FileName);
  return true;
}

void TMain::RunCommand() {
  // The buttons are read now; Training Mode wins when both are selected.
  if (IsItemChecked(kCtlStartTrainMode)) {
    net_->RunMode = kTrainingMode;
    net_->RecTargets = 1;
    TrnSetupDlg setup(this, &RunRequested, net_, &accepted_);
    setup.Execute();
  } else if (IsItemChecked(kCtlStartRecallMode)) {
    if (const auto refusal = RecallRefusal(Trained != 0)) {
      ShowMessage(this, refusal->text, refusal->caption);
      return;
    }
    accepted_.reset();  // recall setup re-reads the network file
    net_->RunMode = kRecallMode;
    RecDataDlg setup(this, &RunRequested, net_);
    setup.Execute();
  } else {
    ShowMessage(this, "Select Recall or Training Execution Mode!", "Select Mode");
  }
}

void TMain::UpdateCaption() {
  if (!frame_) return;
  frame_->SetCaption(MakeCaption(this, "Kova - ", net_->FileName));
}

// --- TSplashWindow ----------------------------------------------------------------------------

namespace {
// The colour of the one-pixel margin around the picture: the first colour of its palette.
constexpr Colour kSplashMargin = 0x0B1830;
}  // namespace

TSplashWindow::TSplashWindow() : picture_(Picture::FromXpm(res::StartUpPicture())) {}

void TSplashWindow::SetupWindow() { SetClientSize(PictureWidth() + 2, PictureHeight() + 2); }

// The picture is copied unscaled at (1, 1), inside its margin.
void TSplashWindow::Paint(DeviceContext& dc) {
  dc.FillRect({0, 0, PictureWidth() + 2, PictureHeight() + 2}, kSplashMargin);
  dc.DrawPicture(1, 1, picture_);
}

int TSplashWindow::PictureWidth() const { return picture_.width; }
int TSplashWindow::PictureHeight() const { return picture_.height; }

}  // namespace kova
