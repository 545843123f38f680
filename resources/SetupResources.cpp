// Dialog templates of the setup dialogs (Training Setup, Network Design with Transfer Functions,
// the connection editor, the network view, Training Parameters, Training/Test Data, Recall
// Setup) and of the small dialogs (the one-value prompt, the load-status window, the AutoSave
// iteration selection).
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

const DialogTemplate& NDESIGN_DLG() {
  // Twelve rows 15 units apart: the row label at x 3 (an access key moves to its edit), the
  // edit, and on the hidden and output rows the "Transfer Functions..." and "Connections..."
  // buttons. The tab order runs along the rows, then View Network and the buttons at the right.
  static const DialogTemplate t = [] {
    // 360 units wide rather than 342, so that "View Network" fits its button in the 9-point font;
    // 44 more for the transfer function named beside each row's buttons.
    DialogTemplate d{"NDESIGN_DLG", "Network Design", 404, 206, {}};
    auto row = [](int i) { return 8 + 15 * i; };
    auto label = [&](const char* text, int i) {
      d.controls.push_back({-1, K::Static, text, 3, row(i) + 2, 104, 10});
    };
    auto edit = [&](int id, int i, int w) {
      // Each field takes one line of at most 78 characters.
      d.controls.push_back({id, K::Edit, "", 108, row(i), w, 13, kBorder, 78});
    };
    auto buttons = [&](int transId, int cnxId, int i) {
      d.controls.push_back({transId, K::PushButton, "Transfer Functions...", 150, row(i), 82, 13});
      d.controls.push_back({cnxId, K::PushButton, "Connections...", 234, row(i), 56, 13});
    };
    auto function = [&](int id, int i) {
      d.controls.push_back({id, K::Static, "", 293, row(i) + 2, 42, 10});
    };
    label("Network &Name:", 0);
    edit(kCtlDesignNetName, 0, 182);
    label("Number of Network &Layers:", 1);
    edit(kCtlDesignLayers, 1, 38);
    label("Number of &Input Nodes:", 2);
    edit(kCtlDesignInputNodes, 2, 38);
    static const char* const kHidden[] = {
        "Hidden Layer &1 Nodes:", "Hidden Layer &2 Nodes:", "Hidden Layer &3 Nodes:",
        "Hidden Layer &4 Nodes:", "Hidden Layer &5 Nodes:", "Hidden Layer &6 Nodes:",
        "Hidden Layer &7 Nodes:", "Hidden Layer &8 Nodes:"};
    // The transfer-function ids of hidden rows 1..8: row 1 has 113, row 2 has 112.
    static const int kTrans[] = {
        kCtlDesignHidden1Trans, kCtlDesignHidden2Trans, 114, 115, 116, 117, 118, 119};
    for (int k = 1; k <= 8; ++k) {
      label(kHidden[k - 1], k + 2);
      d.controls.back().id = kCtlDesignHidden1Label + k - 1;
      edit(kCtlDesignHidden1Nodes + k - 1, k + 2, 38);
      buttons(kTrans[k - 1], kCtlDesignHidden1Cnx + k - 1, k + 2);
      function(kCtlDesignHidden1Func + k - 1, k + 2);
    }
    label("Number of &Output Nodes:", 11);
    edit(kCtlDesignOutputNodes, 11, 38);
    buttons(kCtlDesignOutputTrans, kCtlDesignOutputCnx, 11);
    function(kCtlDesignOutputFunc, 11);
    d.controls.push_back({kCtlDesignView, K::PushButton, "&View Network", 341, 8, 58, 17});
    d.controls.push_back({IDOK, K::DefPushButton, "OK", 355, 53, 29, 21});
    d.controls.push_back(CancelButton(355, 80));
    d.controls.push_back(HelpButton(355, 107));
    d.controls.push_back({-1, K::Shade, "", 337, 32, 2, 182});
    return d;
  }();
  return t;
}

const DialogTemplate& TRANSFER_DLG() {
  // 210 units wide (162 in the old layout) so that the caption naming the layer,
  // "Transfer Function - Hidden Layer 8", shows whole; the buttons stay centred.
  static const DialogTemplate t{
      "TRANSFER_DLG",
      "Transfer Functions",
      210,
      102,
      {
          {kCtlTransSigmoid, K::RadioButton, "&Sigmoid (1/(1+exp(-x)))", 14, 8, 140, 12, kGroup},
          {kCtlTransGaussian, K::RadioButton, "&Gaussian (exp(-x*x))", 14, 22, 140, 12},
          {kCtlTransTanh, K::RadioButton, "Hyperbolic &Tangent (tanh(x))", 14, 36, 140, 12},
          {kCtlTransSech, K::RadioButton, "Hyperbolic S&ecant (sech(x))", 14, 50, 140, 12},
          {-1, K::Shade, "", 0, 68, 210, 2},
          {IDOK, K::DefPushButton, "OK", 40, 76, 38, 21, kGroup},
          {IDCANCEL, K::PushButton, "Cancel", 86, 76, 38, 21},
          {IDHELP, K::PushButton, "Help", 132, 76, 38, 21},
      }};
  return t;
}

const DialogTemplate& TPARAM_DLG() {
  // Rows 13 units apart from y 13: a right-aligned label and its edit (width 45); each label's
  // access key moves to its edit. The labels start at x 2 and are 152 wide (144 in the old
  // layout) so that the longest fits the 9-point font; edits, buttons and shade move right.
  static const DialogTemplate t = [] {
    DialogTemplate d{"TPARAM_DLG", "Training Parameters", 251, 181, {}};
    struct Row {
      const char* label;
      int id;
    };
    static const Row kRows[] = {
        {"&Max Iterations:", kCtlParamMaxIterations},
        {"Learn Rate &Control Start Iteration:", kCtlParamLrcStart},
        {"&AutoSave Rate:", kCtlParamSaveRate},
        {"&Screen Update Rate:", kCtlParamScreenRate},
        {"&Learn Rate (ETA):", kCtlParamLearnRate},
        {"Learn Rate M&inimum (Learn Control):", kCtlParamEtaMin},
        {"Learn Rate Ma&ximum (Learn Control):", kCtlParamEtaMax},
        {"M&omentum (ALPHA):", kCtlParamMomentum},
        {"&DORA-Zodu Coefficient:", kCtlParamDoraZodu},
        {"Training &Patterns used per Weight Update:", kCtlParamWeightRate},
        {"&Tolerance:", kCtlParamTolerance},
    };
    int y = 13;
    for (const Row& r : kRows) {
      d.controls.push_back({-1, K::Static, r.label, 2, y + 2, 152, 10, kRight});
      d.controls.push_back({r.id, K::Edit, "", 157, y, 45, 13, kBorder, 38});  // 38 characters
      y += 13;
    }
    d.controls.push_back({kCtlParamRandomWeights, K::CheckBox, "&Reset/Initialize Network Weights",
                          60, y + 8, 140, 12});
    d.controls.push_back(OkButton(218, 13));
    d.controls.push_back(CancelButton(218, 40));
    d.controls.push_back(HelpButton(218, 67));
    d.controls.push_back({-1, K::Shade, "", 210, -8, 2, 197});
    return d;
  }();
  return t;
}

const DialogTemplate& TDATA_DLG() {
  static const DialogTemplate t{
      "TDATA_DLG",
      "Training/Test Data",
      349,
      262,
      {
          {kCtlDataInputName, K::Static, "Input Node File Name:", 7, 6, 288, 11},
          {kCtlDataInputFile, K::PushButton, "&Input Node Data File", 6, 20, 89, 14},
          {-1, K::Static, "Data Start &Column:", 98, 22, 72, 12},
          {kCtlDataInputColumn, K::Edit, "", 172, 20, 38, 14, kBorder, 38},
          {kCtlDataNormInputs, K::CheckBox, "&Normalize Inputs", 214, 21, 78, 12},
          {kCtlDataTargetName, K::Static, "Output Node File Name:", 7, 43, 288, 11},
          {kCtlDataTargetFile, K::PushButton, "&Target Node Data File", 6, 58, 89, 14},
          {-1, K::Static, "Data Start Co&lumn:", 98, 61, 72, 12},
          {kCtlDataTargetColumn, K::Edit, "", 172, 59, 38, 14, kBorder, 38},
          {kCtlDataNormOutputs, K::CheckBox, "Normalize &Outputs", 214, 59, 78, 12},
          {-1, K::Static, "Number of Test C&ases:", 7, 87, 94, 10},
          {kCtlDataTestCases, K::Edit, "", 105, 85, 50, 14, kBorder, 38},
          {-1, K::GroupBox, "Inclusion Method", 186, 82, 81, 56},
          {kCtlDataRandom, K::RadioButton, "&Random", 194, 95, 71, 10, kGroup},
          {kCtlDataBeginning, K::RadioButton, "&Beginning", 194, 105, 71, 10},
          {kCtlDataEnd, K::RadioButton, "En&d", 194, 115, 71, 10},
          {kCtlDataNone, K::RadioButton, "Non&e", 194, 125, 71, 10},
          {kCtlDataCompanion, K::PushButton, "&Veltab", 11, 113, 76, 16, kGroup},
          {kCtlDataLoadInfo, K::PushButton, "Load Veltab In&fo", 88, 113, 76, 16, kDisabled},
          // OK, Cancel and Help at the right edge behind the shade; the file-name lines hold
          // full paths and run up to it. The column labels are 72 units wide (62 in the old
          // layout) for the 9-point font, their edits and check boxes moved right by 8.
          OkButton(308, 5),
          CancelButton(308, 32),
          HelpButton(308, 59),
          {-1, K::Shade, "", 300, -8, 2, 160},
          // Below everything: the chosen file's labels and first ten records.
          {kCtlDataPreviewNote, K::Static, "", 7, 146, 290, 10},
          {kCtlDataPreview, K::Table, "", 7, 157, 335, 100},
      }};
  return t;
}

const DialogTemplate& RDATA_DLG() {
  static const DialogTemplate t{
      "RDATA_DLG",
      "Recall Setup",
      290,
      268,
      {
          {kCtlRecallInputName, K::Static, "Input Node File Name:", 7, 6, 230, 10},
          {kCtlRecallInputFile, K::PushButton, "&Input Node Data File", 6, 20, 89, 14},
          {-1, K::Static, "Data Start Column:", 98, 21, 70, 12},
          {kCtlRecallInputColumn, K::Edit, "", 170, 20, 38, 14, kBorder, 38},
          {-1, K::Static, "(Targets Optional for Recall Mode)", 8, 46, 221, 10, kCentred},
          {kCtlRecallTargetName, K::Static, "Target File Name:", 8, 64, 229, 10},
          {kCtlRecallTargetFile, K::PushButton, "&Target Data File", 7, 78, 89, 14},
          {-1, K::Static, "Data Start Column:", 99, 80, 70, 12},
          {kCtlRecallTargetColumn, K::Edit, "", 171, 79, 38, 14, kBorder, 38},
          // Under the target file button: recall without targets.
          {kCtlRecallNoTargets, K::PushButton, "&No Targets", 7, 95, 89, 14},
          {kCtlRecallCompanion, K::PushButton, "&Veltab", 53, 119, 72, 16},
          {kCtlRecallLoadInfo, K::PushButton, "&Load Veltab Info", 126, 119, 72, 16, kDisabled},
          // The file-name lines hold full paths and run up to the shade; the column labels are
          // wider than 62 units so that the 9-point font fits, their edits moved right by 6.
          OkButton(248, 5),
          CancelButton(248, 32),
          HelpButton(248, 59),
          {-1, K::Shade, "", 240, -8, 2, 158},
          // Below everything: the chosen file's labels and first ten records.
          {kCtlRecallPreviewNote, K::Static, "", 7, 152, 276, 10},
          {kCtlRecallPreview, K::Table, "", 7, 163, 276, 100},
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
                                    {kCtlEntryEdit, K::Edit, "", 10, 33, 120, 13, kBorder, 38},
                                    OkButton(152, 6),
                                    CancelButton(152, 33),
                                    {-1, K::Shade, "", 145, 0, 1, 64},
                                }};
  return t;
}

const DialogTemplate& PROGRESS_DLG() {
  // The caption is the analysis's (set by the dialog); the text its progress line.
  static const DialogTemplate t{"PROGRESS_DLG",
                                "Progress",
                                190,
                                66,
                                {
                                    {kCtlProgressText, K::Static, "", 10, 8, 170, 10, kCentred},
                                    {kCtlProgressBar, K::ProgressBar, "", 10, 22, 170, 12},
                                    CancelButton(80, 40),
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
      292,
      81,
      {
          {-1, K::Static, "Select Stored Iteration", 21, 12, 204, 10},
          // 204 units wide (109 in the old layout): each entry carries the snapshot's figures.
          {kCtlAutoSaveList, K::ComboBox, "", 21, 28, 204, 80, kVScroll, 20},
          OkButton(247, 6),
          CancelButton(247, 30),
          HelpButton(247, 54),
          {-1, K::Shade, "", 240, 0, 1, 82},
      }};
  return t;
}

const DialogTemplate& TCONNECT_DLG() {
  // Controls in tab order: the present list, Remove, Add, the removed list, then OK, Cancel and
  // Help. The two moving buttons carry access keys (Alt+R, Alt+A) for keyboard use. The lists
  // are 110 units wide (81 in the old layout) so that "From L10 N784 to L11 N999" shows whole;
  // the dialog can be made larger: the lists share the extra width and take the extra height.
  static const DialogTemplate t{
      "TCONNECT_DLG",
      "Connection Editor",
      352,
      124,
      {
          {kCtlConnectInList, K::ListBox, "", 8, 20, 110, 96,
           kBorder | kVScroll | kMultiSelect | kGrowHalfW | kGrowH},
          {kCtlConnectRemove, K::PushButton, "&Remove ->", 124, 49, 52, 13, kMoveHalfX},
          {kCtlConnectAdd, K::PushButton, "<- &Add", 124, 62, 52, 13, kMoveHalfX},
          {kCtlConnectOutList, K::ListBox, "", 182, 20, 110, 96,
           kBorder | kVScroll | kMultiSelect | kMoveHalfX | kGrowHalfW | kGrowH},
          {-1, K::Static, "Connections in Network", 8, 6, 110, 10, kCentred | kGrowHalfW},
          {-1, K::Static, "Connections Removed", 182, 6, 110, 10,
           kCentred | kMoveHalfX | kGrowHalfW},
          {IDOK, K::DefPushButton, "OK", 314, 5, 29, 21, kMoveX},
          {IDCANCEL, K::PushButton, "Cancel", 314, 32, 29, 21, kMoveX},
          {IDHELP, K::PushButton, "Help", 314, 59, 29, 21, kMoveX},
          {-1, K::Shade, "", 306, -8, 2, 142, kMoveX | kGrowH},
      },
      9,
      true};
  return t;
}

const DialogTemplate& NETVIEW() {
  // The client of the network view's frame, which the view paints; the size is the frame's
  // size before it is maximised. The Exit button is the default button, so Return is Exit too.
  static const DialogTemplate t{"NETVIEW",
                                "Network Design",
                                320,
                                240,
                                {
                                    {kCtlViewExit, K::DefPushButton, "Exit", 0, 0, 24, 12},
                                }};
  return t;
}

// The setup dialogs need no strings or pictures of their own.
void RegisterSetupResources() {}

}  // namespace kova::res
