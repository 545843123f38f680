// The start-up dialog TMain (New, Open..., the two modes, Run, Help, About, Exit), the splash
// window and the About box.
#include "app/TMain.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "app/AppPaths.h"
#include "app/TKovaApp.h"
#include "dialogs/RecDataDlg.h"
#include "dialogs/TrnSetupDlg.h"
#include "graph/DeviceContext.h"
#include "model/Paths.h"
#include "model/Scan.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Resources.h"

namespace kova {

namespace {

enum : int {
  kNewId = 101,
  kTrainRadioId = 102,
  kOpenId = 103,
  kRunId = 105,
  kRecallRadioId = 106,
  kHelpId = 108,
  kAboutId = 109,
  kExitId = 110,
};

constexpr int kStartupHelpContext = 4;
// Lines of a network file are read here with a 254-byte buffer (at most 253 characters).
constexpr int kOpenLineSize = 254;

bool ContainsNoCase(const std::string& text, const char* lowerNeedle) {
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(lowerNeedle) != std::string::npos;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The version code of a network file's first line, or -1 when it is no network file.
int VersionOfFirstLine(const std::string& line) {
  if (StartsWith(line, "KOVAV1.5")) return 1;
  if (StartsWith(line, "KOVAV2.")) return 2;
  if (StartsWith(line, "KOVAV1")) return 0;
  return -1;
}

// A relative path is made absolute against the current directory, which is about to follow
// the file (so the name keeps naming the same file afterwards).
std::string AbsoluteNow(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return path;
  return std::string(buf) + "/" + path;
}

}  // namespace

// --- TMain ------------------------------------------------------------------------------------

TMain::TMain(NetRecord* net) : Dialog(nullptr, res::KOVA_DLG()), net_(net) {
  RunRequested = 0;
  if (net_->FileName.empty() || !OpenNetworkFile(net_->FileName)) NewNetwork();
}

Window* TMain::Owner() { return IsCreated() ? this : nullptr; }

void TMain::SetupWindow() {
  Dialog::SetupWindow();
  CheckItem(kTrainRadioId, true);
  UpdateCaption();
}

void TMain::Command(int id) {
  switch (id) {
    case kNewId:
      NewNetwork();
      CheckItem(kTrainRadioId, true);
      CheckItem(kRecallRadioId, false);
      RunCommand();
      break;
    case kOpenId: {
      FileDialogSpec spec;
      spec.title = "Open Kova Network";
      spec.filter = "Kova Files (*.net)|*.net|All Files(*.*)|*.*|";
      spec.hideReadOnly = true;
      spec.pathMustExist = true;
      spec.fileMustExist = true;
      std::string path;
      if (Interaction::Current().OpenFile(this, spec, &path)) {
        if (!OpenNetworkFile(path)) Command(kNewId);
        UpdateCaption();
      }
      FocusItem(kOpenId);
      break;
    }
    case kRunId:
      RunCommand();
      break;
    case kHelpId:
      ShowHelp(Paths().HelpPath, kStartupHelpContext);
      break;
    case kAboutId:
      ShowAbout(this);
      break;
    case kExitId:
      Cancel();
      break;
    default:
      Dialog::Command(id);
  }
}

void TMain::Cancel() {
  TKovaApp* app = TKovaApp::App();
  if (!app) {
    CloseDialog(IDCANCEL);
    return;
  }
  // The frame is the main window: the program ends once the application lets it close.
  if (app->CanClose()) app->Quit(0);
}

void TMain::NewNetwork() {
  net_->FileName = UntitledNetworkPath();
  std::remove(net_->FileName.c_str());
  net_->Version = 2;
  Trained = 0;
  UpdateCaption();
}

bool TMain::OpenNetworkFile(std::string path) {
  // Paths keep their case; only the untitled network's name is matched without regard to it.
  if (ContainsNoCase(path, "untitled.ne_")) return false;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) {
    ShowMessage(Owner(), "File Not Found!", path);
    return false;
  }
  const std::string fullPath = AbsoluteNow(path);
  SetDirectoryFromPath(fullPath);
  std::string line;
  GetLine(f, &line, kOpenLineSize);
  const int version = VersionOfFirstLine(line);
  if (version < 0) {
    std::fclose(f);
    ShowMessage(Owner(), "Not a valid Kova Network Definition File!", path);
    return false;
  }
  net_->Version = version;
  net_->FileName = fullPath;
  Trained = 0;
  while (GetLine(f, &line, kOpenLineSize)) {
    if (line.find("WEIGHTS:READ") != std::string::npos) {
      Trained = 1;
      break;
    }
  }
  std::fclose(f);
  return true;
}

void TMain::RunCommand() {
  // The buttons are read now; Training Mode wins when both are selected.
  if (IsItemChecked(kTrainRadioId)) {
    net_->RunMode = kTrainingMode;
    net_->RecTargets = 1;
    TrnSetupDlg setup(this, &RunRequested, net_);
    setup.Execute();
  } else if (IsItemChecked(kRecallRadioId)) {
    if (Trained == 0) {
      ShowMessage(this, "Untrained Networks Cannot be used for Recall!", "Selection Error");
      return;
    }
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

// --- About ------------------------------------------------------------------------------------

void ShowAbout(Window* parent) {
  Dialog about(parent, res::ABOUT_DLG());
  about.Execute();
}

}  // namespace kova
