// The recall window: its build and recall pass, and the command table of its menu and tool bar.
#include "windows/RecallWindow.h"

#include <memory>
#include <vector>

#include "analysis/Recall.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/Caption.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "windows/MainWindowHost.h"
#include "windows/SaveCommands.h"

namespace kova {

namespace {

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

}  // namespace

RecallWindow::RecallWindow(MainWindowHost& host, NetRecord& net, const RunState& run)
    : DecoratedFrame(nullptr, "", std::make_unique<RecallRunDlg>(&net), true),
      host_(host),
      net_(net),
      run_(run) {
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
  const auto it = [this] { return net_.Iteration; };
  const auto noGraph = [this] { return run_.GraphOpen == 0; };
  const auto targets = [this] { return run_.RunActive != 0 || net_.RecTargets != 0; };
  CommandTable& t = commands_;
  t.Add(
      kCmdRecallSaveOutputs, [this] { SaveOutputs(this, net_); }, always);
  t.Add(
      kCmdRecallRestart, [this] { host_.Restart(); }, [views] { return !views(); });
  t.Add(
      kCmdRecallExit, [this] { host_.Exit(); }, [views] { return !views(); });
  // The graphs and reports have their windows of their own; until those are in place their
  // items and buttons have no handler, which keeps them disabled (their rules are kept).
  t.Add(kCmdRecallGraphOutputsVsSequence, nullptr, [=] { return it() >= 2 && noGraph(); });
  t.Add({kCmdRecallGraphTargetsVsOutputs, kCmdRecallGraphErrorVsSequence}, nullptr,
        [=] { return it() >= 2 && targets() && noGraph(); });
  t.Add(kCmdRecallGraphInputsVsSequence, nullptr, noGraph);
  t.Add({kCmdRecallNetworkInfo, kCmdRecallOutputsReport}, nullptr,
        [browser] { return !browser(); });
  t.Add({kCmdRecallStatistics, kCmdRecallToleranceCheck, kCmdRecallThresholdCheck}, nullptr,
        [this, browser] { return !browser() && net_.RecTargets != 0; });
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
