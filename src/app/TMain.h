// TMain: the start-up dialog (resource "KOVA"): New or Open a network, Training Mode or Recall
// Mode, Run opens the matching setup dialog; the setup's OK sets RunRequested, which the
// application's idle processing takes to load the network. Also the splash window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/AboutDlg.h"
#include "dialogs/TrnSetupDlg.h"
#include "graph/DeviceContext.h"
#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class StartupHost;

class TMain : public Dialog {
 public:
  // Without a host (a dialog on its own, in tests) Exit closes the dialog with IDCANCEL.
  explicit TMain(NetRecord* net, StartupHost* host = nullptr);
  void SetupWindow() override;
  void Command(int id) override;
  void Cancel() override;   // Exit: the host ends the program
  void HelpKey() override;  // F1: as the Help button

  void NewNetwork();
  bool OpenNetworkFile(std::string path);  // false (after its message) when refused
  void RunCommand();
  void UpdateCaption();
  // The recent networks list: one entry per kova.cfg's recent network, "NAME - FOLDER" (the
  // home folder shown as ~). A click or Return on one opens it as Open... does; one that no
  // longer opens is reported and leaves the list.
  void FillRecentList();
  void ChooseRecent();
  static std::string RecentEntryText(const std::string& path);
  // The frame whose caption shows the chosen network (the dialog is its client).
  void AttachFrame(Window* frame) { frame_ = frame; }

  int32_t RunRequested = 0;
  int32_t Trained = 0;

 private:
  Window* Owner();  // this dialog once it is on screen, else none (messages at construction)
  NetRecord* net_;
  StartupHost* host_;
  Window* frame_ = nullptr;
  std::vector<std::string> recentShown_;  // the paths the list shows, in its order
  // The training setup last accepted with OK: this window comes back only when the load
  // failed, and the next Training Setup starts from it. New, Open and Recall Mode's Run
  // drop it.
  std::optional<AcceptedSetup> accepted_;
};

// The splash picture "StartUp" with a one-pixel margin.
class TSplashWindow : public Window {
 public:
  TSplashWindow();
  void SetupWindow() override;  // sizes the window: the picture plus 2 in each direction
  void Paint(DeviceContext& dc) override;
  int PictureWidth() const;
  int PictureHeight() const;

 private:
  Picture picture_;  // the XPM data of "StartUp"
};

}  // namespace kova
