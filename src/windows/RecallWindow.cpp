// The recall window: its build and recall pass, and the command table of its menu and tool bar.
#include "windows/RecallWindow.h"

#include <memory>
#include <utility>
#include <vector>

#include "analysis/Recall.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/Caption.h"
#include "graph/SeriesBuilders.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "windows/ExportCommands.h"
#include "windows/MainWindowHost.h"
#include "windows/ReportCommands.h"
#include "windows/SaveCommands.h"

namespace kova {

namespace {

// Runs a recall pass over a loaded network as the window opens, then offers graphs, reports and an
// export of the results. The constructor fills a command table whose entries pair an action with a
// rule for when it is available, and Command and EnableCommand pass their ids to that table. The
// rules read the shared NetRecord and RunState each time they are asked, so they follow the
// iteration count, the targets and the open graph or browser without being told of changes.
constexpr int kRecallHelp = 40;  // help context of the Help command

// The frame in the font's character units (the panel RECALL_DLG is 162 x 108 dialog units).
constexpr int kFrameWidthUnits = 163, kFrameHeightUnits = 127;

// The tool bar, left to right.
const std::vector<int> kRecallTools = {kCmdRecallExit,
                                       kToolSeparator,
                                       kToolSeparator,
                                       kCmdRecallGraphOutputsVsSequence,
                                       kCmdRecallGraphTargetsVsOutputs,
                                       kToolSeparator,
                                       kCmdRecallNetworkInfo,
                                       kCmdRecallOutputsReport,
                                       kCmdRecallStatistics,
                                       kCmdRecallToleranceCheck,
                                       kToolSeparator,
                                       kCmdHelp};

// The Info menu's reports.
constexpr std::pair<int, ReportKind> kRecallReports[] = {
    {kCmdRecallNetworkInfo, ReportKind::kInformation},
    {kCmdRecallOutputsReport, ReportKind::kOutputs},
    {kCmdRecallStatistics, ReportKind::kStatistics},
    {kCmdRecallToleranceCheck, ReportKind::kTolerance},
    {kCmdRecallThresholdCheck, ReportKind::kThreshold},
    {kCmdRecallClassification, ReportKind::kClassification},
};

}  // namespace

// GraphCommands takes a callback as its last argument, which the training window uses to halt
// training. Nothing trains here, so the callback is empty. The table's actions keep a pointer to
// this window, which must therefore stay at one address.
RecallWindow::RecallWindow(MainWindowHost& host, NetRecord& net, RunState& run)
    : DecoratedFrame(nullptr, "", std::make_unique<RecallRunDlg>(&net), true),
      host_(host),
      net_(net),
      run_(run),
      graphs_(*this, net, run, host, [] {}) {
  SetCommandTarget(this);
  SetIcon("KOVA");
  SetMenu(res::RECALL_MENU());
  Bar().SetText("Processing Recall Inputs...");
  SetToolBar(kRecallTools);
  SetShortcut(kCmdHelp, "F1");
  SetShortcut(kCmdRecallExit, "Ctrl+Q");
  AddCommands();
}

RecallRunDlg& RecallWindow::Panel() const { return *static_cast<RecallRunDlg*>(Client()); }

void RecallWindow::Open() {
  Create();  // the panel fills its fields here
  Show();
  // The frame has to be shown first: sizing compares the panel with the client area left over by
  // the menu and the bars.
  SizeMainFrame(*this, Panel(), kFrameWidthUnits, kFrameHeightUnits, host_.Screen());
  SetCaption(MakeCaption(this, "Kova - ", net_.FileName));

  // The window shows its "Processing" text before the pass, which does not yield.
  UpdateNow();
  RecallPass(net_);
  SetStatusText("Recall Complete");
}

void RecallWindow::AddCommands() {
  const auto always = [] { return true; };
  const auto views = [this] { return run_.GraphOpen != 0 || run_.BrowserOpen != 0; };
  const auto browser = [this] { return run_.BrowserOpen != 0; };
  const auto graph = [this](GraphKind kind) {
    return [this, kind] { return GraphEnabled(net_, kind) && run_.GraphOpen == 0; };
  };
  CommandTable& t = commands_;
  t.Add(
      kCmdRecallSaveOutputs, [this] { SaveOutputs(this, net_); }, always);
  t.Add(
      kCmdRecallExportNetwork, [this] { ExportNetwork(this, net_); }, always);
  t.Add(
      kCmdRecallRestart, [this] { host_.Restart(); }, [views] { return !views(); });
  t.Add(
      kCmdRecallExit, [this] { host_.Exit(); }, [views] { return !views(); });
  // The graphs: the training window's commands of the same meaning, under the same rules.
  constexpr std::pair<int, GraphKind> kSequences[] = {
      {kCmdRecallGraphOutputsVsSequence, GraphKind::OutputSequence},
      {kCmdRecallGraphErrorVsSequence, GraphKind::ErrorSequence},
      {kCmdRecallGraphInputsVsSequence, GraphKind::InputSequence},
  };
  for (const auto& [id, kind] : kSequences) {
    const GraphKind k = kind;
    t.Add(
        id, [this, k] { graphs_.Sequence(k); }, graph(k));
  }
  t.Add(
      kCmdRecallGraphTargetsVsOutputs, [this] { graphs_.Scatter(); }, graph(GraphKind::Scatter));
  // The reports: statistics, the checks and the classification report compare with targets.
  for (const auto& [id, kind] : kRecallReports) {
    const ReportKind k = kind;
    t.Add(
        id, [this, k] { RunReportCommand(this, host_, net_, run_.BrowserOpen, k); },
        [this, browser, k] { return ReportEnabled(net_, k) && !browser(); });
  }
  t.Add(
      kCmdHelp, [this] { host_.Help(kRecallHelp); }, always);
  t.Add(
      kCmdAbout, [this] { ShowAbout(this); }, always);
}

void RecallWindow::CloseRequested() { Trigger(kCmdRecallExit); }

void RecallWindow::Command(int id) { commands_.Run(id); }

void RecallWindow::EnableCommand(CommandEnabler& ce) { commands_.Enable(ce); }

void RecallWindow::SetStatusText(const std::string& text) { Bar().SetText(text); }

}  // namespace kova
