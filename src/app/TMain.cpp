// The start-up dialog TMain (New, Open..., the two modes, Run, Help, About, Exit), the splash
// window and the About box.
#include "app/TMain.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <unistd.h>

#include "app/AppPaths.h"
#include "app/TKovaApp.h"
#include "dialogs/RecDataDlg.h"
#include "dialogs/TrnSetupDlg.h"
#include "model/Paths.h"
#include "model/Session.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "platform/PaintContext.h"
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
  net_->Version = kVersion2x;
  Trained = 0;
  UpdateCaption();
}

bool TMain::OpenNetworkFile(std::string path) {
  // Paths keep their case; only the untitled network's name is matched without regard to it.
  const NetworkProbe probe = ProbeNetworkFile(path);
  if (probe.message) ShowMessage(Owner(), probe.message->text, probe.message->caption);
  if (!probe.accepted) return false;
  TakeProbe(probe, *net_);
  Trained = probe.trained ? 1 : 0;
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
    if (const auto refusal = RecallRefusal(Trained != 0)) {
      ShowMessage(this, refusal->text, refusal->caption);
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

// "#RRGGBB" (or ImageMagick's 16-bit "#RRRRGGGGBBBB") as 0xRRGGBB; anything else is black.
uint32_t ParseXpmColour(const char* spec) {
  const char* hash = std::strchr(spec, '#');
  if (!hash) return 0;
  const std::string hex(hash + 1);
  size_t digits = 0;
  while (digits < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[digits]))) ++digits;
  if (digits != 6 && digits != 12) return 0;
  const size_t step = digits / 3;
  uint32_t rgb = 0;
  for (int i = 0; i < 3; ++i) {
    rgb = (rgb << 8) | uint32_t(std::strtoul(hex.substr(i * step, 2).c_str(), nullptr, 16));
  }
  return rgb;
}

}  // namespace

TSplashWindow::TSplashWindow() {
  const char* const* xpm = res::StartUpPicture();
  int colours = 0, cpp = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width_, &height_, &colours, &cpp) != 4 || cpp < 1) {
    width_ = height_ = 0;
    return;
  }
  std::map<std::string, uint32_t> palette;
  for (int i = 1; i <= colours; ++i) {
    const std::string entry(xpm[i]);
    palette[entry.substr(0, size_t(cpp))] = ParseXpmColour(xpm[i] + cpp);
  }
  for (int y = 0; y < height_; ++y) {
    const std::string row(xpm[1 + colours + y]);
    if (int(row.size()) < width_ * cpp) continue;  // a short row stays background
    for (int x = 0; x < width_;) {
      const uint32_t rgb = palette[row.substr(size_t(x * cpp), size_t(cpp))];
      int end = x + 1;
      while (end < width_ && palette[row.substr(size_t(end * cpp), size_t(cpp))] == rgb) ++end;
      runs_.push_back({x, y, end - x, rgb});
      x = end;
    }
  }
}

void TSplashWindow::SetupWindow() { SetClientSize(width_ + 2, height_ + 2); }

void TSplashWindow::Paint(PaintContext& dc) {
  // A dark one-pixel margin frames the picture, which is drawn unscaled at (1, 1).
  dc.FillRect({0, 0, width_ + 2, height_ + 2}, 0x0B1830);
  for (const Run& run : runs_) dc.FillRect({1 + run.x, 1 + run.y, run.length, 1}, run.rgb);
}

int TSplashWindow::PictureWidth() const { return width_; }
int TSplashWindow::PictureHeight() const { return height_; }

// --- About ------------------------------------------------------------------------------------

void ShowAbout(Window* parent) {
  Dialog about(parent, res::ABOUT_DLG());
  about.Execute();
}

}  // namespace kova
