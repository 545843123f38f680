// Dialog templates of the setup dialogs (Training Setup, Recall Setup) and of the small
// dialogs (the one-value prompt, the load-status window, the AutoSave iteration selection).
// Rectangles are in dialog units of the 9-point dialog font.
#include "resources/Resources.h"

#include "resources/Ids.h"

namespace kova::res {

namespace {

using K = ControlKind;

// The OK / Cancel / Help buttons stacked at the right edge of the setup dialogs.
ControlTemplate OkButton(int x, int y) { return {IDOK, K::DefPushButton, "OK", x, y, 29, 21}; }
ControlTemplate CancelButton(int x, int y) {
  return {IDCANCEL, K::PushButton, "Cancel", x, y, 29, 21};
}
ControlTemplate HelpButton(int x, int y) { return {IDHELP, K::PushButton, "Help", x, y, 29, 21}; }

}  // namespace

const DialogTemplate& TSETUP_DLG() {
  static const DialogTemplate t{
      "TSETUP_DLG",
      "Training Setup",
      222,
      93,
      {
          {kCtlSetupNetworkDesign, K::PushButton, "&Network Design", 14, 10, 139, 17},
          {kCtlSetupTrainingData, K::PushButton, "Training &Data", 14, 27, 139, 17},
          {kCtlSetupTrainingParams, K::PushButton, "Training &Parameters", 14, 44, 139, 17},
          {kCtlSetupSaveSetup, K::PushButton, "&Save Network Setup", 14, 61, 139, 17},
          OkButton(177, 5),
          CancelButton(177, 32),
          HelpButton(177, 59),
          // The shade runs past both edges so that it spans the whole height.
          {-1, K::Shade, "", 170, -8, 2, 99},
      }};
  return t;
}

const DialogTemplate& RDATA_DLG() {
  static const DialogTemplate t{
      "RDATA_DLG",
      "Recall Setup",
      290,
      126,
      {
          {kCtlRecallInputName, K::Static, "Input Node File Name:", 7, 6, 230, 10},
          {kCtlRecallInputFile, K::PushButton, "&Input Node Data FIle", 6, 20, 89, 14},
          {-1, K::Static, "Data Start Column:", 98, 21, 70, 12},
          {kCtlRecallInputColumn, K::Edit, "", 170, 20, 38, 14, kBorder},
          {-1, K::Static, "(Targets Optional for Recall Mode)", 8, 46, 221, 10, kCentred},
          {kCtlRecallTargetName, K::Static, "Target File Name:", 8, 64, 229, 10},
          {kCtlRecallTargetFile, K::PushButton, "&Target Data File", 7, 78, 89, 14},
          {-1, K::Static, "Data Start Column:", 99, 80, 70, 12},
          {kCtlRecallTargetColumn, K::Edit, "", 171, 79, 38, 14, kBorder},
          {kCtlRecallCompanion, K::PushButton, "&Veltab", 53, 103, 72, 16},
          {kCtlRecallLoadInfo, K::PushButton, "&Load Veltab Info", 126, 103, 72, 16, kDisabled},
          // The file-name lines hold full paths and run up to the shade; the column labels are
          // wider than 62 units so that the 9-point font fits, their edits moved right by 6.
          OkButton(248, 5),
          CancelButton(248, 32),
          HelpButton(248, 59),
          {-1, K::Shade, "", 240, -8, 2, 142},
      }};
  return t;
}

const DialogTemplate& DATAENT_DLG() {
  static const DialogTemplate t{"DATAENT_DLG",
                                "Data Entry",
                                197,
                                63,
                                {
                                    // Label and edit start at 10 rather than 21 so that
                                    // the longest prompts fit in the 9-point font.
                                    {kCtlEntryLabel, K::Static, "Enter Value:", 10, 12, 132, 10},
                                    {kCtlEntryEdit, K::Edit, "", 10, 33, 120, 13, kBorder},
                                    OkButton(152, 6),
                                    CancelButton(152, 33),
                                    {-1, K::Shade, "", 145, 0, 1, 64},
                                }};
  return t;
}

const DialogTemplate& STATUS_DLG() {
  static const DialogTemplate t{"STATUS_DLG",
                                "Network Load Status",
                                179,
                                27,
                                {
                                    {kCtlStatusText, K::Static, "Status", 27, 7, 126, 12, kCentred},
                                }};
  return t;
}

const DialogTemplate& AUTOSAVE_DLG() {
  // The drop-down's rectangle includes its opened list.
  static const DialogTemplate t{
      "AUTOSAVE_DLG",
      "AutoSave Iteration Selection",
      197,
      81,
      {
          {-1, K::Static, "Select Stored Iteration", 21, 12, 109, 10},
          {kCtlAutoSaveList, K::ComboBox, "", 21, 28, 109, 80, kVScroll, 20},
          OkButton(152, 6),
          CancelButton(152, 30),
          HelpButton(152, 54),
          {-1, K::Shade, "", 145, 0, 1, 82},
      }};
  return t;
}

// The setup dialogs need no strings or pictures of their own.
void RegisterSetupResources() {}

}  // namespace kova::res
