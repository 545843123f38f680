// The training window: its build, the command table (files, options, graphs, reports, training,
// help) with every command's enabling rule, the save commands and the refreshes of the panel.
#include "windows/TrainWindow.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/Exports.h"
#include "analysis/TrainPanel.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/AutoSaveDlg.h"
#include "dialogs/Caption.h"
#include "dialogs/DataEntDlg.h"
#include "dialogs/FileDialogs.h"
#include "engine/Divergence.h"
#include "engine/ParamCommands.h"
#include "engine/TrainingRun.h"
#include "engine/Weights.h"
#include "graph/SeriesBuilders.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/Session.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "windows/ExportCommands.h"
#include "windows/LiveCurvesWindow.h"
#include "windows/MainWindowHost.h"
#include "windows/ReportCommands.h"
#include "windows/SaveCommands.h"

namespace kova {

namespace {

// Drives a network under training from its menu, tool bar and keys. The constructor fills a
// command table that pairs each action with a rule for its availability, and Open starts the
// session and fills the panel. Actions that prompt, save or report first call Halt, which raises a
// flag in the shared RunState; within this code only Start lowers it, so training stays halted
// even after a cancelled dialog. SaveNetwork and SaveNetworkAs meet in SaveWithWaitCursor, and the
// NetSaved mark it leaves decides whether Leave has to ask.
constexpr int kTrainingHelp = 67;  // help context of the Help command

constexpr const char* kFileChangedQuestion =
    "The network file was changed by another program since it was opened. Replace it?";

// The frame in the font's character units (the panel TRAIN_DLG is 270 x 208 dialog units).
constexpr int kFrameWidthUnits = 278, kFrameHeightUnits = 206;

// The tool bar, left to right.
const std::vector<int> kTrainTools = {kCmdSaveNetwork,
                                      kCmdExit,
                                      kToolSeparator,
                                      kCmdLearnRate,
                                      kCmdLrcToggle,
                                      kCmdEtaMin,
                                      kCmdEtaMax,
                                      kToolSeparator,
                                      kCmdGraphErrorHistory,
                                      kCmdGraphTestErrorHistory,
                                      kCmdGraphBothErrorHistories,
                                      kCmdGraphOutputsVsSequence,
                                      kCmdGraphTargetsVsOutputs,
                                      kCmdLiveCurves,
                                      kToolSeparator,
                                      kCmdNetworkInfo,
                                      kCmdStatistics,
                                      kCmdToleranceCheck,
                                      kCmdDivergence,
                                      kToolSeparator,
                                      kCmdStart,
                                      kCmdStop,
                                      kToolSeparator,
                                      kCmdHelp};

// The NetGraph menu's commands that open a graph window (every one but Live Error Curves).
constexpr int kGraphWindowCommands[] = {
    kCmdGraphErrorHistory,           kCmdGraphCorrelationHistory,
    kCmdGraphToleranceHistory,       kCmdGraphTestErrorHistory,
    kCmdGraphTestCorrelationHistory, kCmdGraphTestToleranceHistory,
    kCmdGraphBothErrorHistories,     kCmdGraphLearnRate,
    kCmdGraphTargetsVsOutputs,       kCmdGraphOutputsVsSequence,
    kCmdGraphErrorVsSequence,        kCmdGraphInputsVsSequence,
    kCmdInputInterrogator,           kCmdColorContours,
    kCmdHiddenNodeAnalyzer};

// The Options menu's value commands and the parameter each sets.
constexpr std::pair<int, ParamId> kParamCommands[] = {
    {kCmdLearnRate, ParamId::LearnRate},   {kCmdEtaMin, ParamId::EtaMin},
    {kCmdEtaMax, ParamId::EtaMax},         {kCmdMomentum, ParamId::Momentum},
    {kCmdDoraZodu, ParamId::DoraZodu},     {kCmdMaxIterations, ParamId::MaxIterations},
    {kCmdSaveRate, ParamId::SaveRate},     {kCmdScreenRate, ParamId::ScreenRate},
    {kCmdWeightRate, ParamId::WeightRate}, {kCmdTolerance, ParamId::Tolerance},
};

// The Info menu's reports.
constexpr std::pair<int, ReportKind> kTrainReports[] = {
    {kCmdNetworkInfo, ReportKind::kInformation},       {kCmdOutputsReport, ReportKind::kOutputs},
    {kCmdWeightsReport, ReportKind::kWeights},         {kCmdStatistics, ReportKind::kStatistics},
    {kCmdToleranceCheck, ReportKind::kTolerance},      {kCmdThresholdCheck, ReportKind::kThreshold},
    {kCmdClassification, ReportKind::kClassification},
};

// The core's messages while the session opens: message boxes over the training window.
class WindowMessages : public MessageSink {
 public:
  explicit WindowMessages(Window* owner) : owner_(owner) {}
  // The kova:: qualifier is required: inside this class the plain name finds this two-argument
  // method and hides the free function.
  void ShowMessage(const std::string& text, const std::string& caption) override {
    kova::ShowMessage(owner_, text, caption, Icon::Exclamation, Buttons::Ok);
  }

 private:
  // Not owned. The sink is a local of Open, so the window outlives it.
  Window* owner_;
};

}  // namespace

// The callback given to the graph commands lets them halt training before they work on the
// network. It captures this window, as do the table's actions, so the window must stay at one
// address.
TrainWindow::TrainWindow(MainWindowHost& host, NetRecord& net, RunState& run)
    : DecoratedFrame(nullptr, "", std::make_unique<TrainRunDlg>(), true),
      host_(host),
      net_(net),
      run_(run),
      graphs_(*this, net, run, host, [this] { Halt(); }) {
  SetCommandTarget(this);
  Bar().SetText("Network Training");
  SetToolBar(kTrainTools);
  SetIcon("KOVA");
  SetMenu(res::TRAIN_MENU());
  // The desktop's usual keys beside the menus' access keys.
  SetShortcut(kCmdHelp, "F1");
  SetShortcut(kCmdSaveNetwork, "Ctrl+S");
  SetShortcut(kCmdSaveNetworkAs, "Ctrl+Shift+S");
  SetShortcut(kCmdExit, "Ctrl+Q");
  AddCommands();
}

TrainRunDlg& TrainWindow::Panel() const { return *static_cast<TrainRunDlg*>(Client()); }

void TrainWindow::Open() {
  Create();
  Show();
  SizeMainFrame(*this, Panel(), kFrameWidthUnits, kFrameHeightUnits, host_.Screen());
  ShowCaption();

  fileStamp_ = StampOf(net_.FileName);
  WindowMessages messages(this);
  OpenTrainingSession(net_, run_, messages);
  iconCaption_ = false;
  RefreshDefinition();
  RefreshControls();
  RefreshResults();
}

void TrainWindow::AddCommands() {
  const auto it = [this] { return net_.Iteration; };
  const auto active = [this] { return run_.RunActive != 0; };
  // A completed run keeps its Options: raising Max Iterations lets Start continue it.
  const auto options = [this] { return run_.RunActive != 0 || run_.RunComplete != 0; };
  const auto views = [this] { return run_.GraphOpen != 0 || run_.BrowserOpen != 0; };
  CommandTable& t = commands_;
  // File
  t.Add(
      kCmdSaveNetwork, [this] { SaveNetwork(); }, [it] { return it() > 0; });
  t.Add(
      kCmdSaveNetworkAs, [this] { SaveNetworkAs(); }, [it] { return it() > 0; });
  t.Add(
      kCmdSaveOutputs,
      [this] {
        Halt();
        SaveOutputs(this, net_);
      },
      [it] { return it() > 1; });
  t.Add(
      kCmdSaveErrorHistory, [this] { SaveErrorHistory(); },
      [this, it] { return it() > 2 && run_.History != nullptr; });
  t.Add(
      kCmdSaveAutoSave, [this] { SaveAutoSaveNetwork(); },
      [this] { return run_.SnapshotTaken != 0; });
  // Export Network: the weights of the run so far, training halted first.
  t.Add(
      kCmdExportNetwork,
      [this] {
        Halt();
        ExportNetwork(this, net_);
      },
      [it] { return it() > 0; });
  t.Add(
      kCmdRestart, [this] { Leave(true); }, [views] { return !views(); });
  t.Add(
      kCmdExit, [this] { Leave(false); }, [views] { return !views(); });
  // Options
  t.Add(
      kCmdLrcToggle, [this] { ToggleLrc(); }, options, [this] { return run_.LrcOn != 0; });
  for (const auto& [id, param] : kParamCommands) {
    const int cmd = id;
    t.Add(
        cmd, [this, cmd] { SetParameter(cmd); }, options);
  }
  t.Add(
      kCmdResetWeights, [this] { ResetWeights(); }, options);
  AddGraphCommands();
  // Info: each report halts training first and shows its file in the information browser.
  for (const auto& [id, kind] : kTrainReports) {
    const ReportKind k = kind;
    t.Add(
        id,
        [this, k] {
          Halt();
          RunReportCommand(this, host_, net_, run_.BrowserOpen, k);
        },
        [this, k] { return ReportEnabled(net_, k) && run_.BrowserOpen == 0; });
  }
  // Divergence Checking: from the 2nd iteration, as the reports.
  t.Add(
      kCmdDivergence, [this] { CheckDivergence(); },
      [this, it] { return it() > 1 && run_.BrowserOpen == 0; });
  // Training
  const auto halted = [this] { return run_.TrainingHalted != 0; };
  const auto continues = [this] { return CanContinueRun(net_, run_); };
  t.Add(
      kCmdStart, [this] { Start(); },
      [=] { return ((halted() && active()) || continues()) && !views(); });
  t.Add(
      kCmdStop, [this] { Halt(); }, [=] { return !halted() && active() && !views(); });
  // Help
  t.Add(
      kCmdHelp,
      [this] {
        Halt();
        host_.Help(kTrainingHelp);
      },
      [] { return true; });
  t.Add(
      kCmdAbout,
      [this] {
        Halt();
        ShowAbout(this);
      },
      [] { return true; });
}

// The NetGraph commands: the core's rule of each graph, and none while a graph is open.
void TrainWindow::AddGraphCommands() {
  const auto rule = [this](GraphKind kind) {
    return [this, kind] { return GraphEnabled(net_, kind) && run_.GraphOpen == 0; };
  };
  const auto history = [this](GraphKind kind) { return [this, kind] { graphs_.History(kind); }; };
  const auto sequence = [this](GraphKind kind) { return [this, kind] { graphs_.Sequence(kind); }; };
  constexpr std::pair<int, GraphKind> kHistories[] = {
      {kCmdGraphErrorHistory, GraphKind::RmsTrainHistory},
      {kCmdGraphCorrelationHistory, GraphKind::CorrTrainHistory},
      {kCmdGraphToleranceHistory, GraphKind::TolTrainHistory},
      {kCmdGraphLearnRate, GraphKind::EtaHistory},
      {kCmdGraphTestErrorHistory, GraphKind::RmsTestHistory},
      {kCmdGraphTestCorrelationHistory, GraphKind::CorrTestHistory},
      {kCmdGraphTestToleranceHistory, GraphKind::TolTestHistory},
  };
  CommandTable& t = commands_;
  for (const auto& [id, kind] : kHistories) t.Add(id, history(kind), rule(kind));
  // Both RMS error histories on one graph: with a test set and a history store to read.
  t.Add(kCmdGraphBothErrorHistories, history(GraphKind::RmsBothHistory),
        [rule, this] { return rule(GraphKind::RmsBothHistory)() && run_.History != nullptr; });
  t.Add(kCmdGraphOutputsVsSequence, sequence(GraphKind::OutputSequence),
        rule(GraphKind::OutputSequence));
  t.Add(
      kCmdInputInterrogator, [this] { graphs_.InputInterrogator(); },
      rule(GraphKind::InputContributions));
  t.Add(
      kCmdColorContours, [this] { graphs_.ColorContours(); }, rule(GraphKind::Contours));
  t.Add(
      kCmdHiddenNodeAnalyzer, [this] { graphs_.HiddenNodeAnalyzer(); },
      rule(GraphKind::HiddenStrengths));
  t.Add(
      kCmdGraphTargetsVsOutputs, [this] { graphs_.Scatter(); }, rule(GraphKind::Scatter));
  t.Add(kCmdGraphErrorVsSequence, sequence(GraphKind::ErrorSequence),
        rule(GraphKind::ErrorSequence));
  t.Add(kCmdGraphInputsVsSequence, sequence(GraphKind::InputSequence),
        rule(GraphKind::InputSequence));
  // Live Error Curves: a window of its own beside this one; training goes on.
  t.Add(
      kCmdLiveCurves, [this] { OpenLiveCurves(); }, [] { return true; });
}

// Closing goes through the Exit command, so it gets the same rule and the same save question as
// the menu.
void TrainWindow::CloseRequested() { Trigger(kCmdExit); }

TrainWindow::~TrainWindow() {
  if (live_) live_->Destroy();
  live_.reset();
  SetCommandTarget(nullptr);
}

// Every NetGraph command but Live Error Curves opens a graph that halts the run: the Live
// Curves window closes first.
void TrainWindow::Command(int id) {
  if (std::find(std::begin(kGraphWindowCommands), std::end(kGraphWindowCommands), id) !=
      std::end(kGraphWindowCommands))
    CloseLiveCurves();
  commands_.Run(id);
}

void TrainWindow::OpenLiveCurves() {
  if (!live_) live_ = std::make_unique<LiveCurvesWindow>(this, net_, run_);
  live_->Open();
}

void TrainWindow::CloseLiveCurves() {
  if (live_) live_->Close();
}

void TrainWindow::EnableCommand(CommandEnabler& ce) { commands_.Enable(ce); }

void TrainWindow::Halt() {
  if (net_.RunMode != kTrainingMode) return;
  run_.TrainingHalted = 1;
  SetStatusText(run_.RunComplete ? "Training Run Complete" : "Network Training Halted");
}

bool TrainWindow::OfferToSave() {
  // The qualifier picks the free function, which this method would otherwise hide.
  return kova::OfferToSave(this, net_, run_, [this] { return SaveNetwork(); });
}

// Runs a save with the wait cursor; NetSaved on success, the failure message otherwise.
// Weights that are not numbers are saved only when the user says so, and so are random weights
// put in place of stored ones that could not be read over the file they came from; a save that
// finds no room deletes the run's temporary stores and is tried once more.
bool TrainWindow::SaveWithWaitCursor(const std::string& target,
                                     const std::function<std::optional<SessionMessage>()>& save) {
  auto declined = [this](const char* question) {
    return ShowMessage(this, question, "Network File Not Saved!", Icon::Question, Buttons::YesNo) !=
           IDYES;
  };
  if (run_.WeightsNonFinite && declined(kSaveNonFiniteQuestion)) return false;
  if (net_.StoredWeightsLost && SameFile(target, net_.FileName) &&
      declined(kSaveOverLostWeightsQuestion))
    return false;
  SetWaitCursor(true);
  errno = 0;
  std::optional<SessionMessage> failed = save();
  if (failed && IsLackOfSpace(errno) && FreeRunStores(run_)) failed = save();
  SetWaitCursor(false);
  if (failed) {
    ShowMessage(this, failed->text, failed->caption);
    return false;
  }
  run_.NetSaved = 1;
  net_.StoredWeightsLost = 0;
  fileStamp_ = StampOf(net_.FileName);
  return true;
}

bool TrainWindow::SaveNetwork() {
  Halt();
  if (IsUntitledNetwork(net_.FileName)) return SaveNetworkAs();
  // Another program (another Kova, say) wrote the file since: its work is not replaced unasked.
  const FileStamp now = StampOf(net_.FileName);
  if (fileStamp_.exists && now.exists && now != fileStamp_ &&
      ShowMessage(this, kFileChangedQuestion, "Network File Not Saved!", Icon::Question,
                  Buttons::YesNo) != IDYES)
    return false;
  return SaveWithWaitCursor(net_.FileName, [this] { return SaveNetworkFile(net_); });
}

bool TrainWindow::SaveNetworkAs() {
  Halt();
  std::string path;
  const FileDialogSpec dialog = SaveDialog("Save Network As...", kNetFilter, false);
  if (!AskSaveFile(this, dialog, FileKind::Network, &path)) return false;
  // The caption follows the record: the new name once written, the old one after a failure.
  const bool saved = SaveWithWaitCursor(path, [&] { return SaveNetworkFileAs(net_, path); });
  if (saved) NoteRecentNetwork(path);
  ShowCaption();
  return saved;
}

void TrainWindow::SaveErrorHistory() {
  if (!run_.History) return;
  Halt();
  std::string path;
  const FileDialogSpec dialog =
      SaveDialog("Save Error Data As ASCII File...",
                 "Kova Error File (*.err)|*.err|All Files (*.*)|*.*|", true);
  if (!AskSaveFile(this, dialog, FileKind::Data, &path)) return;
  std::string msg;
  if (!ExportErrorHistory(run_, path, msg)) ShowMessage(this, msg, "Error History Save Aborted");
}

void TrainWindow::SaveAutoSaveNetwork() {
  Halt();
  std::string path;
  const FileDialogSpec dialog = SaveDialog("Save Kova Network As...", kNetFilter, true);
  if (!AskSaveFile(this, dialog, FileKind::Network, &path)) return;
  int32_t result = 0;
  AutoSaveDlg dlg(this, run_.AutoSaveName, path, &result);
  if (run_.History) std::fflush(run_.History);  // the records so far, for the listed figures
  dlg.ShowFigures(run_.HistoryName, net_.testPats > 0);
  dlg.Execute();
  // A snapshot is another iteration's network: the one in memory stays as saved as it was, so
  // Exit still asks "Save Network File?".
  if (result == 0) ShowMessage(this, "File Not Saved", "Network AutoSave Aborted");
}

// Looks up the parameter for a command id and runs its prompt. For example, kCmdEtaMax finds
// ParamId::EtaMax, whose title, label and proposed value then fill the prompt. The initial
// LearnRate is not relied on, since AddCommands passes only ids taken from the same table.
void TrainWindow::SetParameter(int id) {
  ParamId param = ParamId::LearnRate;
  for (const auto& [cmd, p] : kParamCommands)
    if (cmd == id) param = p;
  const ParamCommand& cmd = FindParamCommand(param);
  Halt();
  const std::optional<std::string> text =
      PromptValue(this, cmd.title, cmd.label, ParamProposal(net_, param));
  if (!text) return;  // a cancelled prompt changes nothing and shows nothing
  const ParamOutcome out = ApplyParamEntry(net_, run_, param, *text);
  if (!out.accepted) {
    ShowMessage(this, out.errorText, out.errorCaption);
    return;
  }
  // The outcome says which group of fields the new value affects, and only that group is
  // rewritten.
  if (out.refreshResults)
    RefreshResults();
  else
    RefreshControls();
}

// Unlike the value commands this does not halt, as it opens no prompt. The idle pass afterwards
// gives a running training its turn.
void TrainWindow::ToggleLrc() {
  ToggleLearnRateControl(net_, run_);
  RefreshControls();
  host_.PassIdleTime();
}

void TrainWindow::ResetWeights() {
  // Halting comes before the question, so weights do not change while it is open. Answering No
  // leaves the network as it is but still halted.
  Halt();
  const int answer = ShowMessage(this, "Reset Network to Untrained State?", "Are You Sure?",
                                 Icon::Question, Buttons::YesNo);
  if (answer == IDYES) ResetToUntrained(net_);
}

void TrainWindow::CheckDivergence() {
  Halt();
  // Qualified because the member of the same name hides the core's function, which does the actual
  // check.
  const DivergenceReport rep = kova::CheckDivergence(net_);
  if (rep.outOfMemory) {
    // The false makes this non-fatal: the user is told and the session continues.
    host_.OutOfMemory(false);
    return;
  }
  ShowMessage(this, rep.text, rep.caption, rep.exclamation ? Icon::Exclamation : Icon::None,
              Buttons::Ok);
}

// Resumes a halted run, or continues a completed one from its iteration.
void TrainWindow::Start() {
  ContinueRun(net_, run_);
  run_.TrainingHalted = 0;
  host_.PassIdleTime();
  SetStatusText("Network Training");
}

void TrainWindow::Leave(bool restart) {
  Halt();
  if (!OfferToSave()) return;
  CloseLiveCurves();
  if (restart)
    host_.Restart();
  else
    host_.Exit();
}

void TrainWindow::RefreshDefinition() { Panel().RefreshDefinition(net_); }

void TrainWindow::RefreshControls() { Panel().RefreshControls(net_, run_); }

void TrainWindow::RefreshResults() {
  Panel().RefreshResults(net_, run_);
  // While minimised, each refresh puts the training state in the caption, as the panel cannot be
  // seen. The flag remembers this, so the first refresh after the window is restored puts the
  // normal caption back once and later ones leave it alone.
  if (IsIconic()) {
    SetCaption(MinimisedCaption(net_));
    iconCaption_ = true;
  } else if (iconCaption_) {
    ShowCaption();
    iconCaption_ = false;
  }
}

void TrainWindow::SetStatusText(const std::string& text) { Bar().SetText(text); }

// The name is read from the record at this moment, so this has to be called again after a save
// under a new name.
void TrainWindow::ShowCaption() { SetCaption(MakeCaption(this, "Kova - ", net_.FileName)); }

}  // namespace kova
