// Resources of the application shell: the start-up dialog "KOVA", the About box "ABOUT_DLG",
// the "KOVA" icon and the "StartUp" splash picture (both our own drawings, made by
// resources/tools/make-pictures.py).
#include "resources/Resources.h"

#include "KovaVersion.h"

#include "resources/Ids.h"

namespace kova::res {

namespace {

#include "resources/KovaIcon.xpm"
#include "resources/StartUp.xpm"

}  // namespace

const DialogTemplate& KOVA_DLG() {
  // The group frames come first so that the buttons lie above them.
  static const DialogTemplate t{
      "KOVA",
      "Kova for Linux",
      335,
      121,
      {
          {-1, ControlKind::GroupBox, "Select Network", 11, 4, 156, 40},
          {-1, ControlKind::GroupBox, "Run Network", 11, 46, 156, 44},
          {kCtlStartNew, ControlKind::PushButton, "&New", 21, 22, 63, 14, kGroup},
          {kCtlStartOpen, ControlKind::PushButton, "&Open...", 95, 22, 63, 14},
          {kCtlStartTrainMode, ControlKind::RadioButton, "&Training Mode", 19, 60, 66, 12, kGroup},
          {kCtlStartRecallMode, ControlKind::RadioButton, "Re&call Mode", 19, 73, 66, 12},
          {kCtlStartRun, ControlKind::PushButton, "&Run...", 95, 65, 63, 14, kGroup},
          {kCtlStartHelp, ControlKind::PushButton, "&Help", 9, 99, 50, 14, kGroup},
          {kCtlStartAbout, ControlKind::PushButton, "&About", 64, 99, 50, 14},
          {kCtlStartExit, ControlKind::PushButton, "E&xit", 119, 99, 50, 14},
          {-1, ControlKind::Static, "Rec&ent Networks:", 177, 6, 150, 9},
          {kCtlStartRecent, ControlKind::ListBox, "", 177, 16, 150, 97,
           kGroup | kVScroll | kNotify},
      },
  };
  return t;
}

const DialogTemplate& ABOUT_DLG() {
  // Widened from 189 units so that "32-bit Neural Network Modeling" fits in the 9-point
  // desktop font beside the icon: the text, the shade and the OK button move 18 units right.
  static const DialogTemplate t{
      "ABOUT_DLG",
      "Kova for Linux",
      207,
      48,
      {
          {-1, ControlKind::IconFrame, "KOVA", 6, 16, 20, 20},
          {-1, ControlKind::Static,
           "Kova for Linux\nVersion " KOVA_VERSION "\n32-bit Neural Network Modeling", 30, 9, 124,
           28, kCentred},
          {-1, ControlKind::Shade, "", 159, 0, 1, 48},
          {IDOK, ControlKind::DefPushButton, "OK", 166, 12, 34, 20},
      },
  };
  return t;
}

const char* const* StartUpPicture() { return StartUp_xpm; }

void RegisterStartupResources() {
  RegisterBitmap("KOVA", KovaIcon_xpm);
  RegisterBitmap("StartUp", StartUp_xpm);
}

}  // namespace kova::res
