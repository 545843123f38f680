// TMain: the start-up dialog (resource "KOVA"): New or Open a network, Training Mode or Recall
// Mode, Run opens the matching setup dialog; the setup's OK sets RunRequested, which the
// application's idle processing takes to load the network. Also the splash window and About.
#pragma once

#include <cstdint>
#include <string>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class TMain : public Dialog {
 public:
  explicit TMain(NetRecord* net);
  void SetupWindow() override;
  void Command(int id) override;
  void Cancel() override;  // Exit: the frame closes, the program ends through CanClose

  void NewNetwork();
  bool OpenNetworkFile(std::string path);  // false (after its message) when refused
  void RunCommand();
  void UpdateCaption();

  int32_t RunRequested = 0;
  int32_t Trained = 0;

 private:
  NetRecord* net_;
};

// The splash picture "StartUp" with a one-pixel margin.
class TSplashWindow : public Window {
 public:
  TSplashWindow();
  void Paint(PaintContext& dc) override;
  int PictureWidth() const;
  int PictureHeight() const;
};

// The modal About box (resource "ABOUT_DLG").
void ShowAbout(Window* parent);

}  // namespace kova
