// The training window: its build, the enabling rules over the window states, the save prompt
// of Exit and Restart, the save commands and their dialogs, the Options prompts, Reset Weights,
// Divergence Checking, the minimised caption, and training that stays live under Stop / Start.
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/TKovaApp.h"
#include "engine/HistoryStore.h"
#include "engine/Hosts.h"
#include "engine/TrainingRun.h"
#include "model/ProgramPaths.h"
#include "platform/Frame.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/SteppedHost.h"
#include "support/TestSupport.h"
#include "windows/MainWindowTestSupport.h"
#include "windows/StatusPanels.h"

namespace kova {
namespace {

using test::FileExists;
using test::NetShape;
using test::ReadFile;

size_t LineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class TrainWindowTest : public test::AppTest {
 protected:
  // Loads the network of that shape and builds the training window over it.
  void Open(const NetShape& shape = NetShape()) {
    path_ = test::WriteNetwork(dir_, shape);
    ASSERT_TRUE(test::LoadNetwork(app_->Net, path_, kTrainingMode));
    app_->BuildTrainingWindow();
    frame_ = app_->TrainFrame();
    ASSERT_NE(frame_, nullptr);
  }
  // Trains until the run completes at shape.maxIterations.
  void TrainToCompletion() {
    QTimer::singleShot(20000, [this] { app_->Run.RunActive = 0; });  // a safety net
    app_->BackgroundWork();
    ASSERT_EQ(app_->Net.Iteration, app_->Net.MaxIterations);
  }
  std::string Field(int id) const { return app_->TrainFrame()->Panel().GetItemText(id); }
  std::vector<float> Weights() const {
    std::vector<float> w;
    const NetRecord& net = app_->Net;
    for (int l = 1; l < net.nLayers; ++l)
      for (int j = 0; j < net.Layers[l].nUnits; ++j)
        for (int k = 0; k <= net.Layers[l - 1].nUnits; ++k) w.push_back(net.Layers[l].W[j][k]);
    return w;
  }
  // Answers the next one-value prompt with text (OK), or cancels it; records its proposal.
  void AnswerPrompt(const std::string& text, bool ok = true) {
    script_.AnswerDialog([this, text, ok](Dialog& d) {
      proposal_ = d.GetItemText(kCtlEntryEdit);
      d.SetItemText(kCtlEntryEdit, text);
      d.Press(ok ? IDOK : IDCANCEL);
    });
  }

  std::string path_;
  std::string proposal_;
  TrainWindow* frame_ = nullptr;
};

TEST_F(TrainWindowTest, BuildShowsTheWindowAndStartsTheSession) {
  NetShape shape;
  shape.units = {3, 4, 2};
  shape.funcs = {kTanh, kTanh};
  Open(shape);
  EXPECT_EQ(app_->MainWindow(), frame_);
  EXPECT_TRUE(test::CaptionShows(frame_->Caption(), "Kova - ", path_)) << frame_->Caption();
  EXPECT_EQ(frame_->Bar().Text(), "Network Training");
  EXPECT_TRUE(frame_->CloseEnabled());
  EXPECT_TRUE(frame_->IsFixedSize());
  for (const auto& [id, keys] : std::map<int, std::string>{{kCmdHelp, "F1"},
                                                           {kCmdSaveNetwork, "Ctrl+S"},
                                                           {kCmdSaveNetworkAs, "Ctrl+Shift+S"},
                                                           {kCmdExit, "Ctrl+Q"}})
    EXPECT_EQ(frame_->Shortcut(id), keys) << id;
  EXPECT_EQ(frame_->ToolBarGadgets(), (std::vector<int>{kCmdSaveNetwork,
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
                                                        kCmdHelp}));
  // Wide enough for every tool-bar button (none behind the extension arrow).
  EXPECT_GT(frame_->ToolBarWidth(), 0);
  EXPECT_GE(frame_->ClientRect().w, frame_->ToolBarWidth());
  EXPECT_EQ(app_->Run.RunActive, 1);
  EXPECT_EQ(app_->Run.TrainingHalted, 0);
  EXPECT_EQ(app_->Run.NetSaved, 0);
  EXPECT_EQ(app_->Net.StorageReady, 1);
  EXPECT_TRUE(FileExists(app_->Run.HistoryName));
  EXPECT_TRUE(FileExists(app_->Run.AutoSaveName));
  EXPECT_TRUE(script_.Messages().empty());
  // The panel: definition, controls, and results without a test set.
  EXPECT_EQ(Field(kCtlTrainNetName), "Test network");
  EXPECT_EQ(Field(kCtlTrainLayers), "3");
  EXPECT_EQ(Field(kCtlTrainHiddenNodes), "4");
  EXPECT_EQ(Field(kCtlTrainTransfer), "Tanh");
  EXPECT_EQ(Field(kCtlTrainConnections), "20");   // 3 x 4 + 4 x 2, bias weights not counted
  EXPECT_EQ(Field(kCtlTrainPatsPerUpdate), "8");  // WeightRate 0: every training pattern
  EXPECT_EQ(Field(kCtlTrainLearnRate), "0.100000");
  EXPECT_EQ(Field(kCtlTrainPercent), "  0.0%");
  EXPECT_EQ(Field(kCtlTestRms), "");
  EXPECT_EQ(Field(kCtlTestCorrelation), "");
  EXPECT_EQ(Field(kCtlTrainTimeLeft), "");
  // The whole panel is visible inside the frame.
  const Dialog& panel = app_->TrainFrame()->Panel();
  const Rect need = panel.UnitsToPixels(0, 0, 270, 208);
  EXPECT_GE(panel.ClientRect().w, need.w);
  EXPECT_GE(panel.ClientRect().h, need.h);
}

TEST_F(TrainWindowTest, MixedTransferFunctionsShowHybrid) {
  NetShape shape;
  shape.funcs = {kSigmoid, kTanh};
  Open(shape);
  EXPECT_EQ(Field(kCtlTrainTransfer), "Hybrid");
}

TEST_F(TrainWindowTest, EveryCommandHasItsHint) {
  Open();
  for (const MenuPopup& popup : frame_->Menu())
    for (const MenuItem& item : popup.items) {
      if (item.separator) continue;
      const bool none = item.id == kCmdSaveOutputs || item.id == kCmdWeightRate;
      EXPECT_EQ(LoadString(item.id).empty(), none) << item.id << " " << item.text;
    }
}

// Every rule of the command table over the states a window goes through.
TEST_F(TrainWindowTest, EnablingRulesOverTheWindowStates) {
  NetShape shape;
  shape.maxIterations = 5;
  Open(shape);
  TrainToCompletion();  // the history store is open from now on
  const std::vector<int> ids = {kCmdSaveNetwork,
                                kCmdSaveNetworkAs,
                                kCmdSaveOutputs,
                                kCmdSaveErrorHistory,
                                kCmdSaveAutoSave,
                                kCmdRestart,
                                kCmdExit,
                                kCmdLrcToggle,
                                kCmdLearnRate,
                                kCmdResetWeights,
                                kCmdGraphErrorHistory,
                                kCmdGraphTestErrorHistory,
                                kCmdGraphBothErrorHistories,
                                kCmdGraphOutputsVsSequence,
                                kCmdGraphTargetsVsOutputs,
                                kCmdGraphInputsVsSequence,
                                kCmdNetworkInfo,
                                kCmdDivergence,
                                kCmdStart,
                                kCmdStop,
                                kCmdHelp,
                                kCmdClassification};
  struct State {
    const char* name;
    int32_t iteration, active, halted, graph, browser, snapshot, testPats;
    bool history;
    const char* enabled;  // one digit per id above
    int32_t complete = 0;
  } states[] = {
      {"just opened", 0, 1, 0, 0, 0, 0, 0, false, "0000011111000001000110"},
      {"running, iteration 1", 1, 1, 0, 0, 0, 0, 0, true, "1100011111000001000110"},
      {"running, iteration 2", 2, 1, 0, 0, 0, 0, 0, true, "1110011111000111110111"},
      {"halted with test set and snapshot", 3, 1, 1, 0, 0, 1, 2, true, "1111111111111111111011"},
      {"halted, no history store", 3, 1, 1, 0, 0, 0, 0, false, "1110011111100111111011"},
      {"halted with test set, no history store", 3, 1, 1, 0, 0, 0, 2, false,
       "1110011111110111111011"},
      // A completed run keeps its Options; Start continues it below Max Iterations (5).
      {"run complete", 5, 0, 0, 0, 0, 0, 0, true, "1111011111100111110011", 1},
      {"run complete, limit raised", 4, 0, 1, 0, 0, 0, 0, true, "1111011111100111111011", 1},
      {"browser open", 5, 1, 1, 0, 1, 0, 0, true, "1111000111100111000010"},
      {"graph open", 5, 1, 1, 1, 0, 0, 0, true, "1111000111000000110011"},
  };
  RunState& run = app_->Run;
  std::FILE* history = run.History;
  for (const State& s : states) {
    app_->Net.Iteration = s.iteration;
    app_->Net.testPats = s.testPats;
    run.RunActive = s.active;
    run.TrainingHalted = s.halted;
    run.GraphOpen = s.graph;
    run.BrowserOpen = s.browser;
    run.SnapshotTaken = s.snapshot;
    run.RunComplete = s.complete;
    run.History = s.history ? history : nullptr;
    frame_->UpdateCommands();
    std::string got;
    for (int id : ids) got += frame_->IsCommandEnabled(id) ? '1' : '0';
    EXPECT_EQ(got, s.enabled) << s.name;
  }
  run.History = history;
  run.LrcOn = 1;
  frame_->UpdateCommands();
  EXPECT_TRUE(frame_->IsCommandChecked(kCmdLrcToggle));
}

TEST_F(TrainWindowTest, LearnRateControlToggledTwice) {
  Open();
  frame_->Trigger(kCmdLrcToggle);
  frame_->UpdateCommands();
  EXPECT_TRUE(frame_->IsCommandChecked(kCmdLrcToggle));
  EXPECT_EQ(app_->Net.LRC, 1);
  EXPECT_EQ(Field(kCtlTrainLrcStart), "1");
  frame_->Trigger(kCmdLrcToggle);
  frame_->UpdateCommands();
  EXPECT_FALSE(frame_->IsCommandChecked(kCmdLrcToggle));
  EXPECT_EQ(app_->Net.LRC, 10001);
  EXPECT_EQ(Field(kCtlTrainLrcStart), "10001");
}

// Exit and Restart ask to save only in training with unsaved results after two iterations.
TEST_F(TrainWindowTest, SavePromptOfExitAndRestart) {
  constexpr int kCloseBox = -1;
  struct Case {
    const char* name;
    int command;
    int32_t iteration;
    int answer;  // 0: no answer queued
    bool asked, closed, saved;
  } cases[] = {
      {"exit after one iteration", kCmdExit, 1, 0, false, true, false},
      {"exit, cancel", kCmdExit, 3, IDCANCEL, true, false, false},
      {"exit, yes", kCmdExit, 3, IDYES, true, true, true},
      {"exit, no", kCmdExit, 3, IDNO, true, true, false},
      {"restart, cancel", kCmdRestart, 3, IDCANCEL, true, false, false},
      {"restart, no", kCmdRestart, 3, IDNO, true, true, false},
      {"close box, cancel", kCloseBox, 3, IDCANCEL, true, false, false},
      {"close box, no", kCloseBox, 3, IDNO, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    script_.ClearLog();
    Open();
    app_->Net.Iteration = c.iteration;
    if (c.answer) script_.AnswerMessage(c.answer);
    const std::string history = app_->Run.HistoryName;
    if (c.command == kCloseBox)
      frame_->Widget()->close();  // the window manager's close button, Alt+F4
    else
      frame_->Trigger(c.command);
    const auto shown = script_.Messages();
    ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(shown[0].text, "Save Network File?");
      EXPECT_EQ(shown[0].caption, "Network File Not Saved!");
      EXPECT_EQ(shown[0].icon, Icon::Question);
      EXPECT_EQ(shown[0].buttons, Buttons::YesNoCancel);
    }
    EXPECT_EQ(ReadFile(path_).find("WEIGHTS:READ") != std::string::npos, c.saved);
    if (!c.closed) {
      EXPECT_EQ(app_->TrainFrame(), frame_);
      EXPECT_EQ(app_->Run.TrainingHalted, 1);
      EXPECT_EQ(frame_->Bar().Text(), "Network Training Halted");
      EXPECT_EQ(app_->Net.RunMode, kTrainingMode);
      continue;
    }
    EXPECT_EQ(app_->TrainFrame(), nullptr);
    EXPECT_EQ(app_->Net.RunMode, kNoMode);
    EXPECT_EQ(app_->Net.StorageReady, 0);
    EXPECT_FALSE(FileExists(history));
    if (c.command != kCmdRestart) {
      EXPECT_TRUE(app_->QuitRequested());
    } else {
      EXPECT_NE(app_->StartupFrame(), nullptr);
    }
  }
}

// A termination signal writes an unsaved trained network beside its file, never over it, and
// ends the program; a saved network, or one not trained yet, writes nothing.
TEST_F(TrainWindowTest, TerminationWritesTheRecoveryFileOfAnUnsavedNetwork) {
  NetShape shape;
  shape.maxIterations = 3;
  Open(shape);
  const std::string original = ReadFile(path_);
  const std::string recovery = dir_.File("net.recovered.net");
  app_->Run.NetSaved = 1;
  app_->Net.Iteration = 3;
  app_->Terminated(SIGTERM);
  EXPECT_FALSE(FileExists(recovery));
  EXPECT_TRUE(app_->QuitRequested());

  TearDown();
  SetUp();
  Open(shape);
  TrainToCompletion();
  app_->Terminated(SIGHUP);
  EXPECT_EQ(ReadFile(path_), original);
  EXPECT_NE(ReadFile(recovery).find("WEIGHTS:READ"), std::string::npos);
  EXPECT_EQ(app_->Run.TrainingHalted, 1);
  EXPECT_TRUE(app_->QuitRequested());
  EXPECT_TRUE(script_.Messages().empty());  // nothing is asked
}

// A session manager's save request and the loss of the display write the recovery file of an
// unsaved trained network as a signal does, asking nothing; a save request lets training go on.
TEST_F(TrainWindowTest, SessionSaveAndLostDisplayWriteTheRecoveryFile) {
  NetShape shape;
  shape.maxIterations = 3;
  Open(shape);
  const std::string original = ReadFile(path_);
  const std::string recovery = dir_.File("net.recovered.net");
  TrainToCompletion();
  app_->Run.TrainingHalted = 0;
  app_->SessionSaving();
  EXPECT_NE(ReadFile(recovery).find("WEIGHTS:READ"), std::string::npos);
  EXPECT_EQ(app_->Run.TrainingHalted, 0);
  std::remove(recovery.c_str());
  app_->DisplayLost();
  EXPECT_EQ(ReadFile(path_), original);
  EXPECT_NE(ReadFile(recovery).find("WEIGHTS:READ"), std::string::npos);
  EXPECT_EQ(app_->Net.StorageReady, 0);  // closed: the process ends right after
  EXPECT_TRUE(script_.Messages().empty());
}

// Logout asks the save question as Exit does; Cancel asks the session manager to cancel.
TEST_F(TrainWindowTest, LogoutAsksTheSaveQuestion) {
  Open();
  app_->Net.Iteration = 3;
  script_.AnswerMessage(IDCANCEL);
  EXPECT_FALSE(app_->SessionEnding());
  EXPECT_EQ(app_->Run.TrainingHalted, 1);
  script_.AnswerMessage(IDNO);
  EXPECT_TRUE(app_->SessionEnding());
  const auto shown = script_.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Save Network File?");
  EXPECT_EQ(shown[0].caption, "Network File Not Saved!");
  EXPECT_EQ(app_->TrainFrame(), frame_);  // the session manager ends the program
}

// A network name typed without an extension is saved as NAME.net, which becomes the first
// recent network; the next network dialog starts in its folder, a data dialog does not.
TEST_F(TrainWindowTest, SaveAsAddsNetAndTheNextNetworkDialogStartsInItsFolder) {
  Open();
  app_->Net.Iteration = 2;
  std::filesystem::create_directories(dir_.File("kept"));
  const std::string folder = std::filesystem::canonical(dir_.File("kept")).string();
  ThisProgram().KindFolders[int(FileKind::Data)].clear();
  script_.AnswerFile(folder + "/mynet");
  frame_->Trigger(kCmdSaveNetworkAs);
  EXPECT_EQ(app_->Net.FileName, folder + "/mynet.net");
  EXPECT_TRUE(FileExists(folder + "/mynet.net"));
  EXPECT_FALSE(FileExists(folder + "/mynet"));
  ASSERT_FALSE(ThisProgram().RecentNetworks.empty());
  EXPECT_EQ(ThisProgram().RecentNetworks.front(), folder + "/mynet.net");

  script_.ClearLog();
  frame_->Trigger(kCmdSaveNetworkAs);  // cancelled
  EXPECT_EQ(script_.Last().dir, folder);
  frame_->Trigger(kCmdSaveOutputs);  // cancelled: data files have a folder of their own
  EXPECT_EQ(script_.Last().text, "Save Net Outputs/Targets As ASCII File...");
  EXPECT_EQ(script_.Last().dir, "");
}

// Save asks before replacing a file that another program wrote since the window read or saved
// it; No keeps the other program's file, Yes replaces it, and an unchanged file is not asked for.
TEST_F(TrainWindowTest, SaveAsksBeforeReplacingAFileChangedElsewhere) {
  Open();
  TrainToCompletion();
  const std::string theirs = ReadFile(path_) + "another program's line\n";
  test::WriteFile(path_, theirs);
  script_.AnswerMessage(IDNO);
  frame_->Trigger(kCmdSaveNetwork);
  auto shown = script_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "The network file was changed by another program since it was opened. Replace it?");
  EXPECT_EQ(shown[0].icon, Icon::Question);
  EXPECT_EQ(ReadFile(path_), theirs);
  EXPECT_EQ(app_->Run.NetSaved, 0);
  script_.ClearLog();
  script_.AnswerMessage(IDYES);
  frame_->Trigger(kCmdSaveNetwork);
  EXPECT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(app_->Run.NetSaved, 1);
  EXPECT_NE(ReadFile(path_), theirs);
  script_.ClearLog();
  app_->Run.NetSaved = 0;
  frame_->Trigger(kCmdSaveNetwork);  // written by this window last: no question
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(app_->Run.NetSaved, 1);
}

TEST_F(TrainWindowTest, SaveNetworkOfANewNetworkGoesToSaveAs) {
  NetShape shape;
  shape.file = "untitled.ne_";
  Open(shape);
  app_->Net.Iteration = 1;
  const std::string saved = dir_.File("named.net");
  script_.AnswerFile(saved);
  frame_->Trigger(kCmdSaveNetwork);
  ASSERT_EQ(script_.Log().size(), 1u);
  EXPECT_EQ(script_.Last().kind, "save");
  EXPECT_EQ(script_.Last().text, "Save Network As...");
  EXPECT_EQ(script_.Last().caption, "Kova Files (*.net)|*.net|All Files (*.*)|*.*|");
  EXPECT_EQ(app_->Net.FileName, saved);
  EXPECT_TRUE(test::CaptionShows(frame_->Caption(), "Kova - ", saved)) << frame_->Caption();
  EXPECT_EQ(ReadFile(saved).rfind("KOVAV2.1\n", 0), 0u);
  EXPECT_EQ(app_->Run.NetSaved, 1);
  EXPECT_EQ(app_->Run.TrainingHalted, 1);

  // Save Network now writes to the new name without asking.
  script_.ClearLog();
  app_->Run.NetSaved = 0;
  frame_->Trigger(kCmdSaveNetwork);
  EXPECT_TRUE(script_.Log().empty());
  EXPECT_EQ(app_->Run.NetSaved, 1);
}

TEST_F(TrainWindowTest, SaveFailuresAndCancelLeaveTheNetworkUnsaved) {
  Open();
  app_->Net.Iteration = 1;
  frame_->Trigger(kCmdSaveNetworkAs);  // Save As, cancelled
  EXPECT_EQ(app_->Net.FileName, path_);
  EXPECT_EQ(app_->Run.NetSaved, 0);

  // A Save As that cannot write keeps the old name, caption and directory; the next Save goes
  // to the old file.
  const auto dirBefore = std::filesystem::current_path();
  const std::string caption = frame_->Caption();
  script_.AnswerFile(dir_.File("missing/other.net"));
  frame_->Trigger(kCmdSaveNetworkAs);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Messages()[0].text, "Cannot Write to Network File (No such file or directory)");
  EXPECT_EQ(app_->Net.FileName, path_);
  EXPECT_EQ(frame_->Caption(), caption);
  EXPECT_EQ(std::filesystem::current_path(), dirBefore);
  EXPECT_EQ(app_->Run.NetSaved, 0);
  std::remove(path_.c_str());
  frame_->Trigger(kCmdSaveNetwork);
  EXPECT_TRUE(FileExists(path_));
  EXPECT_EQ(app_->Run.NetSaved, 1);
  script_.ClearLog();
  app_->Run.NetSaved = 0;

  app_->Net.FileName = dir_.File("missing/net.net");
  frame_->Trigger(kCmdSaveNetwork);
  const auto shown = script_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Cannot Write to Network File (No such file or directory)");
  EXPECT_EQ(shown[0].caption, "File Save Error - FILE NOT SAVED!");
  EXPECT_EQ(shown[0].icon, Icon::Exclamation);
  EXPECT_EQ(app_->Run.NetSaved, 0);
}

// Weights that stopped being numbers replace the file only when the user says Yes.
TEST_F(TrainWindowTest, SavingANonFiniteNetworkAsksFirst) {
  Open();
  app_->Net.Iteration = 3;
  app_->Run.WeightsNonFinite = 1;
  app_->Net.Layers[1].W[0][0] = std::nanf("");
  const std::string before = ReadFile(path_);
  for (int answer : {IDNO, IDYES}) {
    script_.ClearLog();
    script_.AnswerMessage(answer);
    frame_->Trigger(kCmdSaveNetwork);
    const auto shown = script_.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The network's weights are not finite numbers. Save it anyway?");
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(ReadFile(path_) == before, answer == IDNO);
    EXPECT_EQ(app_->Run.NetSaved, answer == IDYES ? 1 : 0);
  }
}

// Random weights in place of stored ones that could not be read replace that file only when the
// user says Yes; Save As elsewhere does not ask.
TEST_F(TrainWindowTest, SavingOverWeightsThatCouldNotBeReadAsksFirst) {
  Open();
  app_->Net.Iteration = 3;
  app_->Net.StoredWeightsLost = 1;
  const std::string before = ReadFile(path_);
  script_.AnswerMessage(IDNO);
  frame_->Trigger(kCmdSaveNetwork);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(
      script_.Messages()[0].text.rfind("The stored weights of this file could not be read", 0), 0u);
  EXPECT_EQ(ReadFile(path_), before);
  script_.ClearLog();
  script_.AnswerFile(dir_.File("elsewhere.net"));
  frame_->Trigger(kCmdSaveNetworkAs);
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_TRUE(FileExists(dir_.File("elsewhere.net")));
  EXPECT_EQ(app_->Run.NetSaved, 1);
}

// After "Training Run Complete!" the Options stay; raising Max Iterations enables Start, which
// goes on from the iteration reached: the history and the AutoSave snapshots grow, and the
// weights are those of one uninterrupted run to the new limit.
TEST_F(TrainWindowTest, StartContinuesACompletedRun) {
  NetShape shape;
  shape.maxIterations = 4;
  shape.saveRate = 2;
  shape.weightRate = 3;  // batches that do not divide the 8 patterns
  Open(shape);
  const std::vector<float> initial = Weights();
  TrainToCompletion();
  EXPECT_EQ(frame_->Bar().Text(), "Training Run Complete!");
  frame_->UpdateCommands();
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdMaxIterations));
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdLearnRate));
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdStart));  // nothing left to train
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdStop));

  AnswerPrompt("8");
  frame_->Trigger(kCmdMaxIterations);
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(frame_->Bar().Text(), "Training Run Complete");  // not "Network Training Halted"
  frame_->UpdateCommands();
  ASSERT_TRUE(frame_->IsCommandEnabled(kCmdStart));
  frame_->Trigger(kCmdStart);
  EXPECT_EQ(frame_->Bar().Text(), "Network Training");
  TrainToCompletion();
  EXPECT_EQ(frame_->Bar().Text(), "Training Run Complete!");
  EXPECT_EQ(app_->Run.NetSaved, 0);
  std::vector<int32_t> snapshots, records;
  for (const SnapshotFigures& f : app_->Run.Snapshots) snapshots.push_back(f.Iteration);
  EXPECT_EQ(snapshots, (std::vector<int32_t>{2, 4, 6, 8}));
  std::FILE* f = std::fopen(app_->Run.HistoryName.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  for (const HistoryRecord& r : ReadHistory(f)) records.push_back(r.Iteration);
  std::fclose(f);
  EXPECT_EQ(records, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Field(kCtlTrainIteration), "8") << "the panel goes on";
  const std::vector<float> continued = Weights();

  // The same network trained to 8 in one run.
  TearDown();
  SetUp();
  shape.maxIterations = 8;
  Open(shape);
  int k = 0;
  NetRecord& net = app_->Net;
  for (int l = 1; l < net.nLayers; ++l)
    for (int j = 0; j < net.Layers[l].nUnits; ++j)
      for (int i = 0; i <= net.Layers[l - 1].nUnits; ++i) net.Layers[l].W[j][i] = initial[k++];
  TrainToCompletion();
  EXPECT_EQ(Weights(), continued);
}

TEST_F(TrainWindowTest, ExportsWriteTheirFilesOrSayWhy) {
  NetShape shape;
  shape.maxIterations = 4;
  shape.testPats = 2;
  Open(shape);
  TrainToCompletion();
  script_.AnswerFile(dir_.File("run.out"));
  frame_->Trigger(kCmdSaveOutputs);
  EXPECT_EQ(script_.Last().text, "Save Net Outputs/Targets As ASCII File...");
  EXPECT_EQ(script_.Last().caption, "Kova Output File (*.out)|*.out|All Files (*.*)|*.*|");
  EXPECT_EQ(LineCount(ReadFile(dir_.File("run.out"))), 8u);

  script_.AnswerFile(dir_.File("run.err"));
  frame_->Trigger(kCmdSaveErrorHistory);
  EXPECT_EQ(script_.Last().text, "Save Error Data As ASCII File...");
  EXPECT_EQ(script_.Last().caption, "Kova Error File (*.err)|*.err|All Files (*.*)|*.*|");
  EXPECT_EQ(LineCount(ReadFile(dir_.File("run.err"))), 4u);  // one per screen update

  script_.AnswerFile(dir_.File("missing/run.out"));
  frame_->Trigger(kCmdSaveOutputs);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "File Error Writing Outputs");
  EXPECT_EQ(script_.Last().caption, "Output/Target Save Aborted");
}

TEST_F(TrainWindowTest, SaveAutoSaveNetworkWritesTheChosenSnapshot) {
  NetShape shape;
  shape.maxIterations = 4;
  shape.saveRate = 2;
  Open(shape);
  TrainToCompletion();
  frame_->UpdateCommands();
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdSaveAutoSave));

  const std::string out = dir_.File("snapshot.net");
  script_.AnswerFile(out);
  script_.AnswerDialog([](Dialog& d) {
    d.SetSelIndex(kCtlAutoSaveList, 0);
    d.Press(IDOK);
  });
  app_->Run.NetSaved = 0;
  frame_->Trigger(kCmdSaveAutoSave);
  EXPECT_EQ(script_.Log().front().text, "Save Kova Network As...");
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(ReadFile(out).rfind("KOVAV2.1\n", 0), 0u);
  // The snapshot is not the network in memory: it stays unsaved.
  EXPECT_EQ(app_->Run.NetSaved, 0);

  script_.ClearLog();
  script_.AnswerFile(dir_.File("other.net"));
  script_.AnswerDialog([](Dialog& d) { d.Press(IDCANCEL); });
  frame_->Trigger(kCmdSaveAutoSave);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "File Not Saved");
  EXPECT_EQ(script_.Last().caption, "Network AutoSave Aborted");
  EXPECT_EQ(app_->Run.NetSaved, 0);

  // Exit still asks to save the trained network.
  script_.ClearLog();
  script_.AnswerMessage(IDCANCEL);
  frame_->Trigger(kCmdExit);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "Save Network File?");
  EXPECT_EQ(app_->TrainFrame(), frame_);
}

// The integer Options prompts take a whole number in range, as typed, or refuse the text
// naming it and the range (Max Iterations "1e6" once ended the run after one iteration).
TEST_F(TrainWindowTest, IntegerPromptsTakeOnlyAWholeNumber) {
  Open();
  const int32_t before = app_->Net.MaxIterations;
  const struct {
    const char* text;
    std::optional<int32_t> stored;
  } cases[] = {{"1e6", std::nullopt},
               {"99999999999", std::nullopt},
               {"-0", 0},
               {" 12 ", 12},
               {"12abc", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    app_->Net.MaxIterations = before;
    script_.ClearLog();
    AnswerPrompt(c.text);
    frame_->Trigger(kCmdMaxIterations);
    EXPECT_EQ(app_->Net.MaxIterations, c.stored.value_or(before));
    if (c.stored) {
      EXPECT_TRUE(script_.Messages().empty());
      continue;
    }
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Last().text, test::Refused("", c.text, 0));
    EXPECT_EQ(script_.Last().caption, "Iteration Value Invalid");
  }
}

TEST_F(TrainWindowTest, ParameterPromptsCheckStoreAndRefresh) {
  Open();
  // Rejected: the box reads the entered text and what the command accepts; nothing changes.
  AnswerPrompt("1.5");
  frame_->Trigger(kCmdLearnRate);
  EXPECT_EQ(script_.Log().front().kind, "dialog");
  EXPECT_EQ(proposal_, "0.100000");
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "\"1.5\" is not a number above 0 and at most 1");
  EXPECT_EQ(script_.Last().caption, "Learn Rate Eta Invalid");
  EXPECT_EQ(script_.Last().icon, Icon::Exclamation);
  EXPECT_EQ(app_->Net.Eta, 0.1f);
  EXPECT_EQ(app_->Run.TrainingHalted, 1);
  EXPECT_EQ(frame_->Bar().Text(), "Network Training Halted");

  // Rejected: a tolerance beyond the largest float.
  script_.ClearLog();
  AnswerPrompt("1e39");
  frame_->Trigger(kCmdTolerance);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "\"1e39\" is not a number of 0 or more");
  EXPECT_EQ(script_.Last().caption, "Tolerance Monitors");
  EXPECT_EQ(app_->Run.TolMonitor, 0);

  // OK on the unchanged proposal rounds to six decimals; the run figures show it.
  script_.ClearLog();
  app_->Net.Eta = 0.0123456f;
  script_.AnswerDialog([](Dialog& d) { d.Press(IDOK); });
  frame_->Trigger(kCmdLearnRate);
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(app_->Net.Eta, 0.012346f);
  EXPECT_EQ(Field(kCtlTrainLearnRate), "0.012346");

  // AutoSave 0 is accepted (AutoSave off); the tolerance switches the monitor on.
  AnswerPrompt("0");
  frame_->Trigger(kCmdSaveRate);
  EXPECT_EQ(app_->Net.SaveRate, 0);
  EXPECT_EQ(Field(kCtlTrainSaveRate), "0");
  AnswerPrompt("0.05");
  frame_->Trigger(kCmdTolerance);
  EXPECT_EQ(app_->Run.TolMonitor, 1);
  EXPECT_EQ(Field(kCtlTrainTolerance), "0.05000");
  AnswerPrompt("100");
  frame_->Trigger(kCmdWeightRate);
  EXPECT_EQ(app_->Net.WeightRate, 8);
  EXPECT_EQ(Field(kCtlTrainPatsPerUpdate), "8");
  EXPECT_TRUE(script_.Messages().empty());
}

// Cancel leaves every value as it was and shows nothing, whatever was typed.
TEST_F(TrainWindowTest, CancelledPromptsChangeNothing) {
  Open();
  NetRecord& net = app_->Net;
  net.Alpha = 0.75f;
  net.MaxIterations = 500;
  const float eta = net.Eta;
  const int32_t screenRate = net.ScreenRate;
  for (int id : {kCmdMomentum, kCmdMaxIterations, kCmdLearnRate, kCmdScreenRate}) {
    AnswerPrompt("0", false);
    frame_->Trigger(id);
  }
  EXPECT_TRUE(script_.AllAnswersUsed());
  EXPECT_TRUE(script_.Messages().empty());
  EXPECT_EQ(net.Alpha, 0.75f);
  EXPECT_EQ(net.MaxIterations, 500);
  EXPECT_EQ(net.Eta, eta);
  EXPECT_EQ(net.ScreenRate, screenRate);
}

TEST_F(TrainWindowTest, ResetWeightsAsksFirst) {
  Open();
  NetRecord& net = app_->Net;
  for (int l = 1; l < net.nLayers; ++l)
    for (int j = 0; j < net.Layers[l].nUnits; ++j)
      for (int k = 0; k <= net.Layers[l - 1].nUnits; ++k) {
        net.Layers[l].W[j][k] = 5.0f;  // beyond the random range of +-0.3
        net.Layers[l].dW[j][k] = 1.0f;
      }
  const std::vector<float> before = Weights();
  script_.AnswerMessage(IDNO);
  frame_->Trigger(kCmdResetWeights);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "Reset Network to Untrained State?");
  EXPECT_EQ(script_.Last().caption, "Are You Sure?");
  EXPECT_EQ(script_.Last().icon, Icon::Question);
  EXPECT_EQ(script_.Last().buttons, Buttons::YesNo);
  EXPECT_EQ(Weights(), before);
  // A removed connection keeps weight 0 through the reset.
  net.Layers[1].Mask[1][0] = 0.0f;
  net.FullConnect = 0;
  script_.AnswerMessage(IDYES);
  frame_->Trigger(kCmdResetWeights);
  for (float w : Weights()) EXPECT_LE(std::abs(w), 0.3f);
  EXPECT_EQ(net.Layers[1].dW[0][0], 0.0f);
  EXPECT_NE(net.Layers[1].W[0][0], 0.0f);
  EXPECT_EQ(net.Layers[1].W[1][0], 0.0f);
  EXPECT_EQ(net.Layers[1].dW[1][0], 0.0f);
  EXPECT_EQ(app_->Run.TrainingHalted, 1);
}

TEST_F(TrainWindowTest, AboutHaltsAndShowsTheAboutBox) {
  Open();
  frame_->Trigger(kCmdAbout);
  ASSERT_EQ(script_.Log().size(), 1u);
  EXPECT_EQ(script_.Last().kind, "dialog");
  EXPECT_EQ(script_.Last().caption, "ABOUT_DLG");
  EXPECT_EQ(app_->Run.TrainingHalted, 1);
}

TEST_F(TrainWindowTest, DivergenceCheckingNamesPinnedOutputs) {
  NetShape shape;
  shape.units = {2, 3, 2};
  Open(shape);
  app_->Net.Iteration = 2;
  LayerRec& out = app_->Net.OutputLayer();
  for (int r = 0; r < app_->Net.nPats; ++r) {
    out.Out[r][0] = 0.5f;
    out.Out[r][1] = 0.99999f;
  }
  frame_->Trigger(kCmdDivergence);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "Diverged Output Nodes - 2");
  EXPECT_EQ(script_.Last().caption, "Training Divergences Found");
  EXPECT_EQ(script_.Last().icon, Icon::Exclamation);
  EXPECT_EQ(app_->Run.TrainingHalted, 1);

  out.Out[3][1] = 0.5f;
  frame_->Trigger(kCmdDivergence);
  EXPECT_EQ(script_.Last().text, "Network Training OK - No Divergences Found");
  EXPECT_EQ(script_.Last().caption, "No Training Divergences Found");
  EXPECT_EQ(script_.Last().icon, Icon::None);
}

// The run's panel refreshes are drawn at most every few tens of milliseconds; a refresh that was
// not drawn is drawn at the next idle pass (before a halt is waited out) and when the run ends.
TEST_F(TrainWindowTest, PanelRefreshesAreThrottledAndNeverLost) {
  NetShape shape;
  shape.maxIterations = 4000;
  shape.screenRate = 1;
  Open(shape);
  TrainingHost& host = app_->DesktopHost();
  app_->Net.Iteration = 7;
  host.Idle();  // nothing pending yet: the panel keeps its figures
  const std::string before = Field(kCtlTrainIteration);
  const uint32_t start = NowMs();
  host.RefreshResults();
  app_->Net.Iteration = 8;
  host.RefreshResults();                    // within the interval: not drawn yet
  const bool quick = NowMs() - start < 30;  // a stalled machine may have let the interval pass
  EXPECT_NE(Field(kCtlTrainIteration), before);
  if (quick) {
    EXPECT_EQ(Field(kCtlTrainIteration), "7");
  }
  host.Idle();
  EXPECT_EQ(Field(kCtlTrainIteration), "8");

  // A whole run at one screen update per iteration ends showing its last iteration.
  TrainToCompletion();
  EXPECT_EQ(Field(kCtlTrainIteration), "4000");
}

// Trained one pattern per update, the first iterations end hundreds of batches with idle
// processing; the passes left out for speed never hide an iteration's new enabling state: the
// last pass of the run (in its fourth iteration) enabled what needs three iterations.
TEST_F(TrainWindowTest, IdlePassesOfTheFirstIterationsFollowEachIteration) {
  NetShape shape;
  shape.nPats = 200;
  shape.weightRate = 1;
  shape.screenRate = 1000;
  shape.maxIterations = 6;
  Open(shape);
  TrainToCompletion();
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdSaveErrorHistory));
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdSaveOutputs));
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdStop));  // the run was still going then
}

TEST_F(TrainWindowTest, MinimisedWindowShowsIterationAndError) {
  Open();
  app_->Net.Iteration = 12;
  app_->Net.RmsTrain = 0.125f;
  frame_->Show(ShowMode::Minimized);
  if (!frame_->IsIconic()) GTEST_SKIP() << "the platform cannot minimise windows here";
  app_->RefreshResults();
  EXPECT_EQ(frame_->Caption(), "Kova: Iteration - 12; Error 0.12500");
  EXPECT_TRUE(app_->TrainFrame()->ShowsIconCaption());
  frame_->Show(ShowMode::Normal);
  app_->RefreshResults();
  EXPECT_TRUE(test::CaptionShows(frame_->Caption(), "Kova - ", path_)) << frame_->Caption();
  EXPECT_FALSE(app_->TrainFrame()->ShowsIconCaption());
}

using test::SteppedHost;

// Stop halts the run between two patterns (weights still while halted), the message bar
// alternates every 1.5 s, Start resumes, and the run then completes.
TEST_F(TrainWindowTest, TrainingStaysLiveUnderStopAndStart) {
  NetShape shape;
  shape.nPats = 40;
  shape.weightRate = 1;  // every pattern changes the weights
  shape.screenRate = 50;
  shape.maxIterations = 1000000;
  Open(shape);
  SteppedHost host(*frame_);
  std::vector<float> atStop;
  std::vector<std::string> texts;
  bool resumed = false;
  constexpr uint32_t kStop = 200;
  host.At(kStop, [&] {
    EXPECT_GT(app_->Net.Iteration, 0);
    frame_->Trigger(kCmdStop);
    atStop = Weights();
    frame_->UpdateCommands();
    EXPECT_TRUE(frame_->IsCommandEnabled(kCmdStart));
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdStop));
  });
  for (uint32_t ms : {300u, 1750u, 3250u})
    host.At(kStop + ms, [&] {
      texts.push_back(frame_->Bar().Text());
      EXPECT_EQ(Weights(), atStop);
    });
  host.At(kStop + 3400, [&] {
    frame_->Trigger(kCmdStart);
    EXPECT_EQ(frame_->Bar().Text(), "Network Training");
    const uint32_t started = host.Now();
    host.At(started + 200, [&] {
      resumed = Weights() != atStop;
      app_->Net.MaxIterations = app_->Net.Iteration;  // complete at the next iteration
    });
  });
  host.At(1000000, [&] { app_->Run.RunActive = 0; });  // a safety net
  RunTraining(app_->Net, app_->Run, host);
  EXPECT_EQ(texts, (std::vector<std::string>{"Network Training Halted", "NOTICE!",
                                             "Network Training Halted"}));
  EXPECT_TRUE(resumed);
  EXPECT_EQ(app_->Run.RunActive, 0);
  EXPECT_EQ(frame_->Bar().Text(), "Training Run Complete!");
}

}  // namespace
}  // namespace kova
