// The training-window half of TKovaApp: building the window, the command handlers of both main
// windows (files, options, training, help), the one place that decides every command's enabled
// state, and the refreshes of the training panel.
#include "app/TKovaApp.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Exports.h"
#include "analysis/TrainPanel.h"
#include "app/AppPaths.h"
#include "app/TMain.h"
#include "dialogs/AutoSaveDlg.h"
#include "dialogs/DataEntDlg.h"
#include "engine/Divergence.h"
#include "engine/ParamCommands.h"
#include "engine/TrainingRun.h"
#include "engine/Transfer.h"
#include "engine/Weights.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Session.h"
#include "platform/Frame.h"
#include "platform/Interaction.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "windows/StatusPanels.h"

namespace kova {

namespace {

// Command ids of both main windows (the menus and tool bars share them).
enum : int {
  kSaveNetwork = 101,
  kSaveOutputs = 102,
  kSaveErrorHistory = 103,
  kSaveAutoSave = 104,
  kLrcToggle = 105,
  kSaveNetworkAs = 112,
  kResetWeights = 115,
  kNetworkInfo = 133,
  kOutputsReport = 123,
  kWeightsReport = 124,
  kStatistics = 125,
  kToleranceCheck = 126,
  kThresholdCheck = 127,
  kDivergence = 128,
  kRestart = 129,
  kExit = 130,
  kStop = 134,
  kStart = 135,
  kRecallSaveOutputs = 202,
  kRecallRestart = 229,
  kRecallExit = 230,
  kRecallInfo = 233,
  kRecallOutputs = 223,
  kRecallStatistics = 225,
  kRecallTolerance = 226,
  kRecallThreshold = 227,
  kHelp = 24341,
  kAbout = 24346,
};

// Help contexts of the Help command.
constexpr int kTrainingHelp = 67;
constexpr int kRecallHelp = 40;

// The frame in the font's character units (the panel TRAIN_DLG is 270 x 208 dialog units).
constexpr int kFrameWidthUnits = 278, kFrameHeightUnits = 206;

const char* const kNetFilter = "Kova Files (*.net)|*.net|All Files(*.*)|*.*|";

// The training window's tool bar, left to right; 0 is a separator.
const std::vector<int> kTrainTools = {
    kSaveNetwork, kExit, 0,      106,   kLrcToggle, 107,          108,         0,
    116,          121,   119,    118,   0,          kNetworkInfo, kStatistics, kToleranceCheck,
    kDivergence,  0,     kStart, kStop, 0,          kHelp};

// The core's messages while the session opens: message boxes over the training window.
class WindowMessages : public MessageSink {
 public:
  explicit WindowMessages(Window* owner) : owner_(owner) {}
  void ShowMessage(const std::string& text, const std::string& caption) override {
    kova::ShowMessage(owner_, text, caption, Icon::Exclamation, Buttons::Ok);
  }

 private:
  Window* owner_;
};

FileDialogSpec SaveDialog(const char* title, const char* filter, bool noChangeDir) {
  FileDialogSpec dialog;
  dialog.title = title;
  dialog.filter = filter;
  dialog.overwritePrompt = true;
  dialog.hideReadOnly = true;
  dialog.noChangeDir = noChangeDir;
  dialog.pathMustExist = true;
  return dialog;
}

// The training window's save prompt. False when the user cancelled.
bool OfferToSave(TKovaApp& app) {
  if (app.Net.RunMode != kTrainingMode || app.Run.NetSaved != 0 || app.Net.Iteration <= 1)
    return true;
  const int answer = ShowMessage(app.MainWindow(), "Save Network File?", "Network File Not Saved!",
                                 Icon::Question, Buttons::YesNoCancel);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) app.SaveNetwork();  // closing goes on whatever the outcome
  return true;
}

void SaveOutputs(TKovaApp& app) {
  app.HaltTraining();
  std::string path;
  const FileDialogSpec dialog =
      SaveDialog("Save Net Outputs/Targets As ASCII File...",
                 "Kova Output File (*.out)|*.out|All Files(*.*)|*.*|", true);
  if (!Interaction::Current().SaveFile(app.MainWindow(), dialog, &path)) return;
  if (!WriteOutputsFile(path, app.Net))
    ShowMessage(app.MainWindow(), "File Error Writting Outputs", "Output/Target Save Aborted");
}

void SaveErrorHistory(TKovaApp& app) {
  if (!app.Run.History) return;
  app.HaltTraining();
  std::string path;
  const FileDialogSpec dialog =
      SaveDialog("Save Error Data As ASCII File...",
                 "Kova Error File (*.err)|*.err|All Files(*.*)|*.*|", true);
  if (!Interaction::Current().SaveFile(app.MainWindow(), dialog, &path)) return;
  std::string msg;
  if (!ExportErrorHistory(app.Run, path, msg))
    ShowMessage(app.MainWindow(), msg, "Error History Save Aborted");
}

void SaveAutoSaveNetwork(TKovaApp& app) {
  app.HaltTraining();
  std::string path;
  const FileDialogSpec dialog = SaveDialog("Save Kova Network As...", kNetFilter, true);
  if (!Interaction::Current().SaveFile(app.MainWindow(), dialog, &path)) return;
  int32_t result = 0;
  AutoSaveDlg dlg(app.MainWindow(), app.Run.AutoSaveName, path, &result);
  dlg.Execute();
  if (result == 0)
    ShowMessage(app.MainWindow(), "File Not Saved", "Network AutoSave Aborted");
  else
    app.Run.NetSaved = 1;
}

// A cancelled prompt changes nothing and shows nothing.
void SetParameter(TKovaApp& app, const ParamCommand& cmd) {
  app.HaltTraining();
  const std::optional<std::string> text =
      PromptValue(app.MainWindow(), cmd.title, cmd.label, ParamProposal(app.Net, cmd.id));
  if (!text) return;
  const ParamOutcome out = ApplyParamEntry(app.Net, app.Run, cmd.id, *text);
  if (!out.accepted) {
    ShowMessage(app.MainWindow(), out.errorText, out.errorCaption);
    return;
  }
  if (out.refreshResults)
    app.RefreshResults();
  else
    app.RefreshControls();
}

void ToggleLrc(TKovaApp& app) {
  ToggleLearnRateControl(app.Net, app.Run);
  app.RefreshControls();
  app.Idle();
}

void ResetWeights(TKovaApp& app) {
  app.HaltTraining();
  const int answer = ShowMessage(app.MainWindow(), "Reset Network to Untrained State?",
                                 "Are You Sure?", Icon::Question, Buttons::YesNo);
  if (answer == IDYES) ResetToUntrained(app.Net);
}

void CheckDivergenceCommand(TKovaApp& app) {
  app.HaltTraining();
  const DivergenceReport rep = CheckDivergence(app.Net);
  if (rep.outOfMemory) {
    app.OutOfMemory(false);
    return;
  }
  ShowMessage(app.MainWindow(), rep.text, rep.caption,
              rep.exclamation ? Icon::Exclamation : Icon::None, Buttons::Ok);
}

void StartCommand(TKovaApp& app) {
  app.Run.TrainingHalted = 0;
  app.Idle();
  app.SetStatusText("Network Training");
}

// The NetGraph commands' rules (none while a graph is open). Returns false for other ids.
bool GraphRule(const TKovaApp& app, int id, bool& enabled) {
  const int32_t it = app.Net.Iteration;
  const bool targets = app.Run.RunActive != 0 || app.Net.RecTargets != 0;
  switch (id) {
    case 116:
    case 144:
    case 148:
    case 117:
      enabled = it >= 3;
      break;
    case 121:
    case 145:
    case 149:
      enabled = it >= 3 && app.Net.testPats > 0;
      break;
    case 119:
    case 219:
    case 131:
    case 146:
    case 132:
      enabled = it >= 2;
      break;
    case 118:
    case 218:
    case 120:
    case 220:
      enabled = it >= 2 && targets;
      break;
    case 122:
    case 222:
      enabled = true;
      break;
    default:
      return false;
  }
  enabled = enabled && !app.Run.GraphOpen;
  return true;
}

}  // namespace

void TKovaApp::BuildTrainingWindow() {
  auto panel = std::make_unique<TrainRunDlg>();
  TrainRunDlg* panelPtr = panel.get();
  auto frame = std::make_unique<DecoratedFrame>(nullptr, "", std::move(panel), true);
  DecoratedFrame* f = frame.get();
  f->SetCommandTarget(this);
  f->Bar().SetText("Network Training");
  f->SetToolBar(kTrainTools);
  f->SetIcon("KOVA");
  f->SetMenu(res::TRAIN_MENU());

  CloseMainWindow();
  TrainFrame = f;
  TrainPanel = panelPtr;
  SetMainWindow(f);
  mainOwner_ = std::move(frame);
  // Only Exit and Restart leave the window: the close box is grayed.
  f->SetCloseEnabled(false);
  f->Create();
  f->Show();
  SizeMainFrame(*f, *panelPtr, kFrameWidthUnits, kFrameHeightUnits, ScreenRect());
  f->SetCaption(MakeCaption(f, "Kova - ", Net.FileName));

  WindowMessages messages(f);
  OpenTrainingSession(Net, Run, messages);
  TransSummaryText = TransSummary(Net);
  IconCaption = false;
  RefreshDefinition();
  RefreshControls();
  RefreshResults();
  // The slow-hardware notice of the old 386 check has nothing to detect on this platform.
}

void TKovaApp::Command(int id) {
  if (const ParamCommand* cmd = FindParamCommand(id)) {
    SetParameter(*this, *cmd);
    return;
  }
  switch (id) {
    case kSaveNetwork:
      SaveNetwork();
      break;
    case kSaveNetworkAs:
      SaveNetworkAs();
      break;
    case kSaveOutputs:
    case kRecallSaveOutputs:
      SaveOutputs(*this);
      break;
    case kSaveErrorHistory:
      SaveErrorHistory(*this);
      break;
    case kSaveAutoSave:
      SaveAutoSaveNetwork(*this);
      break;
    case kRestart:
    case kRecallRestart:
      RestartCommand();
      break;
    case kExit:
    case kRecallExit:
      ExitCommand();
      break;
    case kLrcToggle:
      ToggleLrc(*this);
      break;
    case kResetWeights:
      ResetWeights(*this);
      break;
    case kDivergence:
      CheckDivergenceCommand(*this);
      break;
    case kStart:
      StartCommand(*this);
      break;
    case kStop:
      HaltTraining();
      break;
    case kHelp:
      HaltTraining();
      OpenHelp(Net.RunMode == kTrainingMode ? kTrainingHelp : kRecallHelp);
      break;
    case kAbout:
      HaltTraining();
      ShowAbout(MainWindow());
      break;
    default:
      // The NetGraph items and the reports have their windows of their own; until those are
      // in place their menu items and buttons follow their rules and do nothing.
      break;
  }
}

void TKovaApp::EnableCommand(CommandEnabler& ce) {
  const int32_t it = Net.Iteration;
  const bool active = Run.RunActive != 0;
  const bool halted = Run.TrainingHalted != 0;
  const bool views = Run.GraphOpen != 0 || Run.BrowserOpen != 0;
  const bool browser = Run.BrowserOpen != 0;
  const int id = ce.Id();
  bool graph = false;
  if (GraphRule(*this, id, graph)) {
    ce.Enable(graph);
    return;
  }
  if (FindParamCommand(id) || id == kResetWeights) {
    ce.Enable(active);
    return;
  }
  switch (id) {
    case kSaveNetwork:
    case kSaveNetworkAs:
      ce.Enable(it > 0);
      break;
    case kSaveOutputs:
      ce.Enable(it > 1);
      break;
    case kSaveErrorHistory:
      ce.Enable(it > 2 && Run.History != nullptr);
      break;
    case kSaveAutoSave:
      ce.Enable(Run.SnapshotTaken != 0);
      break;
    case kRestart:
    case kExit:
    case kRecallRestart:
    case kRecallExit:
      ce.Enable(!views);
      break;
    case kLrcToggle:
      ce.Enable(active);
      ce.SetCheck(Run.LrcOn != 0);
      break;
    case kNetworkInfo:
    case kOutputsReport:
    case kWeightsReport:
    case kStatistics:
    case kToleranceCheck:
    case kThresholdCheck:
    case kDivergence:
      ce.Enable(it > 1 && !browser);
      break;
    case kStart:
      ce.Enable(halted && active && !views);
      break;
    case kStop:
      ce.Enable(!halted && active && !views);
      break;
    case kRecallSaveOutputs:
      ce.Enable(true);
      break;
    case kRecallInfo:
    case kRecallOutputs:
      ce.Enable(!browser);
      break;
    case kRecallStatistics:
    case kRecallTolerance:
    case kRecallThreshold:
      ce.Enable(!browser && Net.RecTargets != 0);
      break;
    default:
      ce.Enable(true);
      break;  // Help, About
  }
}

// Runs a save with the wait cursor; NetSaved on success, the failure message otherwise.
// Weights that are not numbers are saved only when the user says so; a save that finds no room
// deletes the run's temporary stores and is tried once more.
// Random weights put in place of stored ones that could not be read replace the file they came
// from only when the user says so, too.
template <typename Save>
static bool SaveWithWaitCursor(TKovaApp& app, const std::string& target, Save save) {
  auto declined = [&app](const char* question) {
    return ShowMessage(app.MainWindow(), question, "Network File Not Saved!", Icon::Question,
                       Buttons::YesNo) != IDYES;
  };
  if (app.Run.WeightsNonFinite && declined(kSaveNonFiniteQuestion)) return false;
  if (app.Net.StoredWeightsLost && SameFile(target, app.Net.FileName) &&
      declined(kSaveOverLostWeightsQuestion))
    return false;
  SetWaitCursor(true);
  errno = 0;
  std::optional<SessionMessage> failed = save();
  if (failed && IsLackOfSpace(errno) && FreeRunStores(app.Run)) failed = save();
  SetWaitCursor(false);
  if (failed) {
    ShowMessage(app.MainWindow(), failed->text, failed->caption);
    return false;
  }
  app.Run.NetSaved = 1;
  app.Net.StoredWeightsLost = 0;
  return true;
}

bool TKovaApp::SaveNetwork() {
  HaltTraining();
  if (IsUntitledNetwork(Net.FileName)) return SaveNetworkAs();
  return SaveWithWaitCursor(*this, Net.FileName, [this] { return SaveNetworkFile(Net); });
}

bool TKovaApp::SaveNetworkAs() {
  HaltTraining();
  std::string path;
  const FileDialogSpec dialog = SaveDialog("Save Network As...", kNetFilter, false);
  if (!Interaction::Current().SaveFile(MainWindow(), dialog, &path)) return false;
  // The record's FileName follows the chosen path whether or not the write succeeds.
  if (TrainFrame) TrainFrame->SetCaption(MakeCaption(TrainFrame, "Kova - ", path));
  return SaveWithWaitCursor(*this, path, [&] { return SaveNetworkFileAs(Net, path); });
}

void TKovaApp::ExitCommand() {
  HaltTraining();
  if (!OfferToSave(*this)) return;
  CloseNetworkOp();
  CloseMainWindow();
  Quit(0);
}

void TKovaApp::RestartCommand() {
  HaltTraining();
  if (!OfferToSave(*this)) return;
  CloseNetworkOp();
  StartUp();
}

void TKovaApp::RefreshDefinition() {
  if (TrainPanel) TrainPanel->RefreshDefinition(Net);
}

void TKovaApp::RefreshControls() {
  if (TrainPanel)
    TrainPanel->RefreshControls(Net, Run);
  else
    SettlePatsPerUpdate(Net, Run);
}

void TKovaApp::RefreshResults() {
  if (TrainPanel) TrainPanel->RefreshResults(Net, Run);
  if (!TrainFrame) return;
  if (TrainFrame->IsIconic()) {
    TrainFrame->SetCaption(MinimisedCaption(Net));
    IconCaption = true;
  } else if (IconCaption) {
    TrainFrame->SetCaption(MakeCaption(TrainFrame, "Kova - ", Net.FileName));
    IconCaption = false;
  }
}

void TKovaApp::SetStatusText(const std::string& text) {
  if (TrainFrame)
    TrainFrame->Bar().SetText(text);
  else if (RecallFrame)
    RecallFrame->Bar().SetText(text);
}

}  // namespace kova
