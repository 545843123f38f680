// The recall window: its build around the recall pass, the panel, the rules that depend on a
// recall target file, and Exit without a save prompt.
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TKovaApp.h"
#include "platform/Frame.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "windows/MainWindowTestSupport.h"
#include "windows/StatusPanels.h"

namespace kova {
namespace {

// Drives the recall window through the application object: a test writes a network file, loads it
// in recall mode, lets the build run the whole pass, then checks the panel, the command states or
// what closing does. Open leaves the window in frame_, and tests then set flags on app_->Run
// directly, so UpdateCommands has to follow before command states are read. After Exit or Restart,
// RecallFrame() is null and tests question app_ instead of frame_.
class RecallWindowTest : public test::AppTest {
 protected:
  void Open(bool targets) {
    path_ = test::WriteNetwork(dir_, test::NetShape());
    ASSERT_TRUE(test::LoadNetwork(app_->Net, path_, kRecallMode, targets));
    // A zero timer runs while the window is up and the pass has not begun.
    QTimer::singleShot(0, [this] {
      // Copies the text because the bar is rewritten when the pass ends. Without a frame nothing
      // is copied, and the empty duringPass_ fails the first test's comparison.
      if (app_->RecallFrame()) duringPass_ = app_->RecallFrame()->Bar().Text();
    });
    // Returns only after the pass is over, so the timer has to be queued before this call to see
    // the earlier bar text.
    app_->BuildRecallWindow();
    frame_ = app_->RecallFrame();
    ASSERT_NE(frame_, nullptr);
    frame_->UpdateCommands();
  }
  // Gives one digit per id in the order passed, so a mismatch shows its command by position: three
  // ids with only the last enabled give "001".
  std::string EnabledDigits(const std::vector<int>& ids) const {
    std::string got;
    for (int id : ids) got += frame_->IsCommandEnabled(id) ? '1' : '0';
    return got;
  }

  std::string path_, duringPass_;
  // Borrowed from app_ and not deleted here; it must not be dereferenced once the window has
  // closed.
  RecallWindow* frame_ = nullptr;
};

TEST_F(RecallWindowTest, BuildRunsThePassAndFillsThePanel) {
  Open(true);
  EXPECT_EQ(duringPass_, "Processing Recall Inputs...");
  EXPECT_EQ(frame_->Bar().Text(), "Recall Complete");
  EXPECT_EQ(app_->MainWindow(), frame_);
  EXPECT_TRUE(test::CaptionShows(frame_->Caption(), "Kova - ", path_)) << frame_->Caption();
  EXPECT_TRUE(frame_->CloseEnabled());
  EXPECT_TRUE(frame_->IsFixedSize());
  EXPECT_EQ(frame_->Shortcut(kCmdHelp), "F1");
  EXPECT_EQ(frame_->Shortcut(kCmdRecallExit), "Ctrl+Q");
  // Compares the exact order, separators included; the two adjacent separators are expected.
  EXPECT_EQ(
      frame_->ToolBarGadgets(),
      (std::vector<int>{kCmdRecallExit, kToolSeparator, kToolSeparator,
                        kCmdRecallGraphOutputsVsSequence, kCmdRecallGraphTargetsVsOutputs,
                        kToolSeparator, kCmdRecallNetworkInfo, kCmdRecallOutputsReport,
                        kCmdRecallStatistics, kCmdRecallToleranceCheck, kToolSeparator, kCmdHelp}));
  EXPECT_EQ(app_->Net.Iteration, 5);
  EXPECT_EQ(app_->Net.StorageReady, 1);
  EXPECT_EQ(app_->Run.RunActive, 0);
  const RecallRunDlg& panel = app_->RecallFrame()->Panel();
  EXPECT_EQ(panel.GetItemText(kCtlRecallNetName), "Test network");
  EXPECT_EQ(panel.GetItemText(kCtlRecallConnections), "9");
  EXPECT_EQ(panel.GetItemText(kCtlRecallPatterns), "8");
  // Converting from template units makes the size check follow the dialog font instead of a fixed
  // pixel count.
  const Rect need = panel.UnitsToPixels(0, 0, 162, 108);
  EXPECT_GE(panel.ClientRect().w, need.w);
  EXPECT_GE(panel.ClientRect().h, need.h);
}

// 202, 229, 230, 218, 219, 220, 222, 233, 223, 225, 226, 227, 252 with and without target file,
// and
// with the browser or a graph open.
TEST_F(RecallWindowTest, RulesFollowTheTargetsAndTheOpenViews) {
  // The order fixes the digit positions below: three file commands, four graphs, then six reports.
  const std::vector<int> ids = {kCmdRecallSaveOutputs,
                                kCmdRecallRestart,
                                kCmdRecallExit,
                                kCmdRecallGraphTargetsVsOutputs,
                                kCmdRecallGraphOutputsVsSequence,
                                kCmdRecallGraphErrorVsSequence,
                                kCmdRecallGraphInputsVsSequence,
                                kCmdRecallNetworkInfo,
                                kCmdRecallOutputsReport,
                                kCmdRecallStatistics,
                                kCmdRecallToleranceCheck,
                                kCmdRecallThresholdCheck,
                                kCmdRecallClassification};
  Open(true);
  EXPECT_EQ(EnabledDigits(ids), "1111111111111");
  app_->Run.BrowserOpen = 1;
  frame_->UpdateCommands();
  // An open browser turns off Restart, Exit and the six reports, while saving and the graphs stay
  // on.
  EXPECT_EQ(EnabledDigits(ids), "1001111000000");
  // Cleared first so that the next digits show the effect of the graph alone.
  app_->Run.BrowserOpen = 0;
  app_->Run.GraphOpen = 1;
  frame_->UpdateCommands();
  // An open graph also blocks Restart and Exit, but here the graphs go off and the reports stay
  // on.
  EXPECT_EQ(EnabledDigits(ids), "1000000111111");

  // Targets are chosen at load time, so the second half needs a fresh application; the framework
  // tears this one down itself.
  TearDown();
  SetUp();
  Open(false);
  // Without targets, both graphs that need them go off, as do the last four reports; network
  // information and the outputs report remain.
  EXPECT_EQ(EnabledDigits(ids), "1110101110000");
  for (const MenuPopup& popup : frame_->Menu()) {
    for (const MenuItem& item : popup.items) {
      if (item.separator) continue;
      EXPECT_FALSE(LoadString(item.id).empty()) << item.id;
    }
  }
}

TEST_F(RecallWindowTest, ExitNeverAsksToSave) {
  Open(true);
  // The unsaved flag is set on purpose: even then no question may appear.
  app_->Run.NetSaved = 0;
  frame_->Trigger(kCmdRecallExit);
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(app_->RecallFrame(), nullptr);
  EXPECT_EQ(app_->Net.RunMode, kNoMode);
  EXPECT_EQ(app_->Net.StorageReady, 0);
  EXPECT_TRUE(app_->QuitRequested());
}

// The close box and Alt+F4 are File > Exit: nothing while a view keeps Exit unavailable.
TEST_F(RecallWindowTest, CloseBoxActsAsExit) {
  Open(true);
  // No UpdateCommands follows, so the close itself has to honour the flag.
  app_->Run.BrowserOpen = 1;
  frame_->Widget()->close();
  EXPECT_EQ(app_->RecallFrame(), frame_);
  EXPECT_FALSE(app_->QuitRequested());
  app_->Run.BrowserOpen = 0;
  frame_->Widget()->close();
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(app_->RecallFrame(), nullptr);
  EXPECT_EQ(app_->Net.RunMode, kNoMode);
  EXPECT_TRUE(app_->QuitRequested());
}

TEST_F(RecallWindowTest, RestartReturnsToTheStartUpWindow) {
  Open(false);
  frame_->Trigger(kCmdRecallRestart);
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(app_->RecallFrame(), nullptr);
  EXPECT_NE(app_->StartupFrame(), nullptr);
  EXPECT_EQ(app_->Net.RunMode, kNoMode);
}

TEST_F(RecallWindowTest, SaveOutputsWithoutTargetsWritesOutputsOnly) {
  Open(false);
  const std::string out = dir_.File("recall.out");
  // Queued before the command, which asks for the file name while Trigger runs.
  script_.AnswerFile(out);
  frame_->Trigger(kCmdRecallSaveOutputs);
  EXPECT_EQ(script_.Last().text, "Save Net Outputs/Targets As ASCII File...");
  const std::string text = test::ReadFile(out);
  ASSERT_FALSE(text.empty());
  const std::string first = text.substr(0, text.find('\n'));
  // One tab means two columns; a target column would add a second tab.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 1);  // number, one output
}

}  // namespace
}  // namespace kova
