// The graph commands of the training and recall windows: which graphs each opens for the
// answers to its prompts, the analyses' messages, the history store around history graphs, and
// the real windows opened one after the other.
#include "windows/GraphCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/ProgressDlg.h"
#include "engine/HistoryStore.h"
#include "engine/TrainingRun.h"
#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/SteppedHost.h"
#include "support/TestSupport.h"
#include "windows/GraphTestSupport.h"
#include "windows/MainWindowTestSupport.h"

namespace kova {
namespace {

using test::NetShape;

// A graph a command opened: kind, node and what its source held.
struct Opened {
  // The number behind GraphKind, so that the tables below can write kinds as plain figures.
  int kind;
  int32_t node;
  size_t values = 0;               // kinds 7 and 8: figures
  int firstInput = 0, second = 0;  // kind 11: the block's input nodes
  // Compares all five fields. A case that leaves out the trailing ones expects 0 there: {3, 1}
  // also demands no figures and no contour inputs.
  bool operator==(const Opened&) const = default;
};

// Lets GoogleTest print the fields when two lists of graphs differ.
std::ostream& operator<<(std::ostream& os, const Opened& o) {
  return os << "{" << o.kind << "," << o.node << "," << o.values << "," << o.firstInput << ","
            << o.second << "}";
}

// Replaces the display of graphs by a record of them, so that a test can compare what a command
// opened, asked and reported with plain lists.
class GraphCommandsTest : public test::AppTest {
 protected:
  // Builds the training window over a network of that shape, Iteration 5, with the graphs
  // recorded instead of shown.
  void Open(const NetShape& shape) {
    ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
    app_->BuildTrainingWindow();
    frame_ = app_->TrainFrame();
    ASSERT_NE(frame_, nullptr);
    // No training is run here; the count is simply written.
    app_->Net.Iteration = 5;
    frame_->Graphs().SetOpener([this](GraphKind kind, int32_t node, const GraphSource& s) {
      Opened o{int(kind), node, s.Values.size()};
      // The first two entries of the contour block are the input node numbers, counted from 1.
      // Sources without a block leave both fields 0.
      if (s.ContourBlock.size() > 1)
        o.firstInput = int(s.ContourBlock[0]), o.second = int(s.ContourBlock[1]);
      opened_.push_back(o);
      EXPECT_EQ(app_->Run.TrainingHalted, 1);  // every command halts the run first
    });
  }
  // The next one-value prompt: OK with text, or Cancel when text is null; its caption and
  // proposal are recorded.
  void AnswerPrompt(const char* text) {
    // The script runs later, when the command opens the prompt, so text is captured by value. The
    // proposal has to be read before the answer overwrites it. A refused number brings up a new
    // prompt, which needs an AnswerPrompt of its own.
    script_.AnswerDialog([this, text](Dialog& d) {
      prompts_.push_back(d.Caption() + "|" + d.GetItemText(kCtlEntryEdit));
      if (text) d.SetItemText(kCtlEntryEdit, text);
      d.Press(text ? IDOK : IDCANCEL);
    });
  }
  // Joins each message as text|caption, the form used in the case tables.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : script_.Messages()) out.push_back(m.text + "|" + m.caption);
    return out;
  }

  TrainWindow* frame_ = nullptr;
  std::vector<Opened> opened_;
  std::vector<std::string> prompts_;
};

constexpr int Y = IDYES, N = IDNO, C = IDCANCEL;
// Gives the null pointer a name and a type for the typed lists, where it stands for pressing
// Cancel.
const char* const kCancel = nullptr;

// One command with its scripted answers and everything it should produce. Message boxes and
// prompts are answered from separate queues, so a case fixes the order within each kind but not
// how the two interleave.
struct PromptCase {
  const char* name;
  std::vector<int> units;
  int command;
  std::vector<int> answers;        // message boxes, in order
  std::vector<const char*> typed;  // one-value prompts, in order (kCancel cancels)
  std::vector<Opened> graphs;
  std::vector<std::string> messages;  // text|caption
  std::vector<std::string> prompts;   // caption|proposal
};

// Combines the fixture with a parameter, so that each case runs as a test with its own windows and
// script.
class GraphPromptTest : public GraphCommandsTest,
                        public ::testing::WithParamInterface<PromptCase> {};

// Text half of a message; the cases append the caption, which differs between commands.
const std::string kAllOut = "Plot all output nodes?|";
const std::string kMore = "Continue plotting inputs?|Kova";
const std::string kOutPrompt = "Select Output Node|1";

// Units list the nodes per layer, input first. In
// ContourPromptsRefuseOutOfRangeAndStartAfterTheFirst, {3, 2, 2} has three inputs and two outputs:
// "1" is taken as first input, "5" is refused, "3" is the second input, "7" is refused and "2" is
// the output, which gives {11, 2, 0, 1, 3}. Refusals need no entry in answers: with the queue
// empty, the scripted message box returns its default. With twelve inputs the question to continue
// comes after the fourth and ninth graphs, hence three answers.
const PromptCase kPromptCases[] = {
    {"TwoOutputsPlotBothWithoutAsking",
     {2, 3, 2},
     kCmdGraphOutputsVsSequence,
     {},
     {},
     {{3, 1}, {3, 2}},
     {},
     {}},
    {"ThreeOutputsYesPlotsAll",
     {2, 3, 3},
     kCmdGraphOutputsVsSequence,
     {Y},
     {},
     {{3, 1}, {3, 2}, {3, 3}},
     {kAllOut + "Output/Target Comparison Plots"},
     {}},
    // A node number out of range is refused and asked again.
    {"NoPlotsTheNodeTypedInRange",
     {2, 3, 3},
     kCmdGraphErrorVsSequence,
     {N},
     {"9", "2"},
     {{5, 2}},
     {kAllOut + "Output/Target Error Plots",
      "\"9\" is not a whole number from 1 to 3|Select Output Node"},
     {kOutPrompt, "Select Output Node|9"}},
    {"CancelPlotsNothing",
     {2, 3, 3},
     kCmdGraphOutputsVsSequence,
     {C},
     {},
     {},
     {kAllOut + "Output/Target Comparison Plots"},
     {}},
    {"CancelledPromptPlotsNothing",
     {2, 3, 3},
     kCmdGraphOutputsVsSequence,
     {N},
     {kCancel},
     {},
     {kAllOut + "Output/Target Comparison Plots"},
     {kOutPrompt}},
    {"TwelveInputsAskBeforeTheFifthAndTenth",
     {12, 2, 1},
     kCmdGraphInputsVsSequence,
     {Y, Y, Y},
     {},
     {{6, 1},
      {6, 2},
      {6, 3},
      {6, 4},
      {6, 5},
      {6, 6},
      {6, 7},
      {6, 8},
      {6, 9},
      {6, 10},
      {6, 11},
      {6, 12}},
     {"Plot all input nodes?|Input Node Plots", kMore, kMore},
     {}},
    {"NoToContinueEndsTheInputs",
     {12, 2, 1},
     kCmdGraphInputsVsSequence,
     {Y, N},
     {},
     {{6, 1}, {6, 2}, {6, 3}, {6, 4}},
     {"Plot all input nodes?|Input Node Plots", kMore},
     {}},
    {"OneInputNode",
     {3, 2, 1},
     kCmdGraphInputsVsSequence,
     {N},
     {"2"},
     {{6, 2}},
     {"Plot all input nodes?|Input Node Plots"},
     {"Select Input Node|1"}},
    {"ContoursNeedTwoInputs",
     {1, 2, 1},
     kCmdColorContours,
     {},
     {},
     {},
     {"Requires at least two inputs - aborting!|Kova Contour Plot"},
     {}},
    {"ContoursOfTwoInputsAskNothing",
     {2, 2, 1},
     kCmdColorContours,
     {},
     {},
     {{11, 1, 0, 1, 2}},
     {},
     {}},
    {"ContourPromptsRefuseOutOfRangeAndStartAfterTheFirst",
     {3, 2, 2},
     kCmdColorContours,
     {},
     {"1", "5", "3", "7", "2"},
     {{11, 2, 0, 1, 3}},
     {"\"5\" is not a whole number from 1 to 3|Select Second Input Node",
      "\"7\" is not a whole number from 1 to 2|Select Output Node"},
     {"Select First Input Node|1", "Select Second Input Node|2", "Select Second Input Node|5",
      kOutPrompt, "Select Output Node|7"}},
    {"SecondPromptAfterTheLastInputStartsAtTheFirst",
     {3, 2, 1},
     kCmdColorContours,
     {},
     {"8", "3", "1"},
     {{11, 1, 0, 3, 1}},
     {"\"8\" is not a whole number from 1 to 3|Select First Input Node"},
     {"Select First Input Node|1", "Select First Input Node|8", "Select Second Input Node|1"}},
    {"EqualContourInputs",
     {3, 2, 1},
     kCmdColorContours,
     {},
     {"2", "2"},
     {},
     {"Input node selection error - aborting!|Kova Contour Plot"},
     {"Select First Input Node|1", "Select Second Input Node|3"}},
    {"CancelledContourPrompt",
     {3, 2, 1},
     kCmdColorContours,
     {},
     {"2", kCancel},
     {},
     {},
     {"Select First Input Node|1", "Select Second Input Node|3"}},
    {"InterrogatorOfTwoOutputs",
     {3, 2, 2},
     kCmdInputInterrogator,
     {},
     {},
     {{8, 1, 3}, {8, 2, 3}},
     {},
     {}},
    {"InterrogatorRefusesZero",
     {3, 2, 3},
     kCmdInputInterrogator,
     {N},
     {"0", "3"},
     {{8, 3, 3}},
     {kAllOut + "Output/Target Error Plots",
      "\"0\" is not a whole number from 1 to 3|Select Output Node"},
     {kOutPrompt, "Select Output Node|0"}},
    {"InterrogatorCancel",
     {3, 2, 3},
     kCmdInputInterrogator,
     {C},
     {},
     {},
     {kAllOut + "Output/Target Error Plots"},
     {}},
    {"HiddenAnalyzerOneGraphPerHiddenLayer",
     {2, 4, 3, 1},
     kCmdHiddenNodeAnalyzer,
     {},
     {},
     {{7, 1, 4}, {7, 2, 3}},
     {},
     {}},
    {"Scatter", {2, 3, 2}, kCmdGraphTargetsVsOutputs, {}, {}, {{4, 0}}, {}, {}},
    {"LearnRateHistory", {2, 3, 2}, kCmdGraphLearnRate, {}, {}, {{2, 0}}, {}, {}},
};

TEST_P(GraphPromptTest, OpensTheGraphsTheAnswersAskFor) {
  const PromptCase& c = GetParam();
  NetShape shape;
  shape.units = c.units;
  // One function for each layer after the input layer: {12, 2, 1} gets two.
  shape.funcs.assign(c.units.size() - 1, kSigmoid);
  Open(shape);
  // All answers must be queued before Trigger, which runs the message boxes and prompts before it
  // returns.
  for (int a : c.answers) script_.AnswerMessage(a);
  for (const char* t : c.typed) AnswerPrompt(t);
  frame_->Trigger(c.command);
  EXPECT_EQ(opened_, c.graphs);
  EXPECT_EQ(Messages(), c.messages);
  EXPECT_EQ(prompts_, c.prompts);
  // Catches a question that was expected but never asked; one too many shows up in the lists
  // compared above.
  EXPECT_TRUE(script_.AllAnswersUsed());
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Commands, GraphPromptTest, ::testing::ValuesIn(kPromptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The three analyses run with the progress dialog, which ends at 100 % and closes by itself
// before their graphs open; Cancel or Escape in it opens no graph and shows no message.
TEST_F(GraphCommandsTest, AnalysesShowTheirProgressAndCancelOpensNoGraph) {
  // These networks are analysed quickly; without a delay the progress dialog appears all the same.
  // The setting is not tied to the fixture, so the end of the test sets 250 for the tests that
  // follow.
  SetProgressDialogDelay(0);
  NetShape shape;
  shape.units = {2, 3, 1};
  Open(shape);
  struct Case {
    int command;
    const char* caption;
    const char* done;  // the progress line at the end
  } cases[] = {
      {kCmdInputInterrogator, "Input Node Interrogator", "Inputs/Patterns Processed 100%"},
      {kCmdColorContours, "Color Contours", "Contours Processed 100%"},
      {kCmdHiddenNodeAnalyzer, "Hidden Node Analyzer", "Hidden Nodes Processed 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    for (const int how : {int(IDOK), int(IDCANCEL), 0}) {  // finished, Cancel, Escape
      opened_.clear();
      script_.ClearLog();
      std::string caption, line;
      int value = -1;
      // Runs while the command waits in the dialog, so the locals it captures by reference are
      // still alive. They are checked after Trigger has returned.
      script_.AnswerDialog([&](Dialog& d) {
        caption = d.Caption();
        if (how == IDCANCEL) d.Press(IDCANCEL);
        if (how == 0) {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          // sendEvent delivers the key at once and does not depend on which window has the focus.
          QApplication::sendEvent(d.Widget(), &escape);
        }
        // The script holds up the dialog's own event loop, so it processes events itself until the
        // dialog closes. The 10 second bound turns a dialog that never closes into a failed check
        // instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!d.IsClosed() && std::chrono::steady_clock::now() < end) {
          QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The dialog object outlives its closing, so the final line and bar position can still be
        // read here.
        line = d.GetItemText(kCtlProgressText);
        value = d.ItemValue(kCtlProgressBar);
      });
      frame_->Trigger(c.command);
      EXPECT_TRUE(script_.AllAnswersUsed());
      EXPECT_EQ(caption, c.caption);
      EXPECT_TRUE(script_.Messages().empty());
      if (how == IDOK) {
        EXPECT_EQ(line, c.done);
        EXPECT_EQ(value, 100);
        // The 2-3-1 network has one output, one pair of inputs and one hidden layer, so each of
        // the three analyses yields exactly one graph.
        EXPECT_EQ(opened_.size(), 1u);
      } else {
        EXPECT_TRUE(opened_.empty()) << "a cancelled analysis opens no graph";
      }
    }
  }
  SetProgressDialogDelay(250);
}

// The builder reads the whole store by name while the graph is open; afterwards the run's stream
// appends after the records already there.
TEST_F(GraphCommandsTest, HistoryGraphsCloseAndReopenTheStore) {
  Open(NetShape());
  RunState& run = app_->Run;
  std::FILE* f = std::fopen(run.HistoryName.c_str(), "wb");
  for (int i = 1; i <= 3; ++i) AppendHistory(f, HistoryRecord{i, 0.5f});
  // Hands the stream to the run as if training had written the three records; the command then
  // closes this stream itself.
  run.History = f;
  bool closedMeanwhile = false;
  // Replaces the recording opener of Open. It is called at the moment the graph would be on
  // screen, which is when the store has to be closed.
  frame_->Graphs().SetOpener([&](GraphKind kind, int32_t, const GraphSource& s) {
    EXPECT_EQ(kind, GraphKind::TolTestHistory);
    EXPECT_EQ(s.HistoryPath, run.HistoryName);
    closedMeanwhile = run.History == nullptr;
  });
  app_->Net.testPats = 2;
  frame_->Trigger(kCmdGraphTestToleranceHistory);
  EXPECT_TRUE(closedMeanwhile);
  ASSERT_NE(run.History, nullptr);
  AppendHistory(run.History, HistoryRecord{4, 0.25f});
  // A second stream reads the file while run.History is still open, so record 4 must already have
  // reached the file and not just a buffer.
  std::FILE* in = std::fopen(run.HistoryName.c_str(), "rb");
  const std::vector<HistoryRecord> records = ReadHistory(in);
  std::fclose(in);
  // Four records show that the store was reopened for appending: truncating it would leave only
  // the last one.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2].Iteration, 3);
  EXPECT_EQ(records[3].Iteration, 4);
}

using test::SteppedHost;

// A history graph opened in the middle of a run shows the records so far; Start resumes the run,
// which keeps appending, so the next history graph shows more of them.
TEST_F(GraphCommandsTest, TrainingResumedAfterAHistoryGraphKeepsAppending) {
  NetShape shape;
  shape.nPats = 20;
  shape.screenRate = 1;
  // Far more than the run reaches, so that the step at 600 decides when it ends.
  shape.maxIterations = 1000000;
  ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
  app_->BuildTrainingWindow();
  frame_ = app_->TrainFrame();
  test::GraphWatcher watcher;  // real windows, each closed with Exit once shown
  SteppedHost host(*frame_);
  int32_t atGraph = 0;
  // Steps run inside the run's own dispatch, so the graph command is triggered in the middle of
  // training, as a user would do it. The captured locals outlive the run because RunTraining
  // returns within this scope.
  host.At(300, [&] {
    frame_->Trigger(kCmdGraphErrorHistory);
    // Read after the graph has closed and before Start: the run is halted in between, so the count
    // still matches the records the graph showed.
    atGraph = app_->Net.Iteration;
    EXPECT_EQ(app_->Run.GraphOpen, 0);
    // The graph command halted the run; without Start it would stay halted and add no records.
    frame_->Trigger(kCmdStart);
  });
  // Lowers the limit to the count already reached, so the run ends through its ordinary iteration
  // limit.
  host.At(600, [&] { app_->Net.MaxIterations = app_->Net.Iteration; });
  host.At(1000000, [&] { app_->Run.RunActive = 0; });  // a safety net
  RunTraining(app_->Net, app_->Run, host);
  ASSERT_GE(atGraph, 3);
  ASSERT_GT(app_->Net.Iteration, atGraph);
  frame_->Trigger(kCmdGraphErrorHistory);
  ASSERT_EQ(watcher.Seen().size(), 2u);
  EXPECT_EQ(watcher.Seen()[0].kind, 0);
  // The history holds one record per iteration, so the number of points equals the iteration count
  // when each graph was opened.
  EXPECT_EQ(watcher.Seen()[0].points, atGraph);
  EXPECT_EQ(watcher.Seen()[1].points, app_->Net.Iteration);
}

// The real windows, one after the other, from the recall window (no targets: the target graphs
// stay greyed, the outputs graph shows outputs only).
TEST_F(GraphCommandsTest, RecallWindowOpensEachGraphAfterTheLastClosed) {
  NetShape shape;
  shape.units = {3, 2, 2};
  ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kRecallMode, false));
  app_->BuildRecallWindow();
  RecallWindow* recall = app_->RecallFrame();
  ASSERT_NE(recall, nullptr);
  recall->UpdateCommands();
  EXPECT_FALSE(recall->IsCommandEnabled(kCmdRecallGraphTargetsVsOutputs));
  EXPECT_FALSE(recall->IsCommandEnabled(kCmdRecallGraphErrorVsSequence));
  std::vector<int32_t> graphOpen;
  // This callback has to close the graph itself. Before it does, it checks that the recall window
  // offers neither another graph nor Exit while one is open.
  test::GraphWatcher watcher([&](NetGraphDlg& f) {
    graphOpen.push_back(app_->Run.GraphOpen);
    recall->UpdateCommands();
    EXPECT_FALSE(recall->IsCommandEnabled(kCmdRecallGraphInputsVsSequence));
    EXPECT_FALSE(recall->IsCommandEnabled(kCmdRecallExit));
    f.Trigger(kCmdGraphExit);
  });
  // One answer is enough: three inputs end before the question to continue, and two outputs are
  // plotted without asking.
  script_.AnswerMessage(IDYES);
  recall->Trigger(kCmdRecallGraphInputsVsSequence);
  recall->Trigger(kCmdRecallGraphOutputsVsSequence);
  // Three input graphs, then two output graphs.
  ASSERT_EQ(watcher.Seen().size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(watcher.Seen()[i].kind, 6);
    EXPECT_EQ(watcher.Seen()[i].node, i + 1);
  }
  EXPECT_EQ(watcher.Seen()[3].kind, 3);
  EXPECT_EQ(watcher.Seen()[4].node, 2);
  // Parentheses make this five elements of value 1. A count of 2 would mean that a graph opened
  // before the last one had closed.
  EXPECT_EQ(graphOpen, std::vector<int32_t>(5, 1));
  EXPECT_EQ(app_->Run.GraphOpen, 0);
  // The enabled states are those of the last update, made while a graph was open, so they are
  // refreshed before Exit is checked.
  recall->UpdateCommands();
  EXPECT_TRUE(recall->IsCommandEnabled(kCmdRecallExit));
}

}  // namespace
}  // namespace kova
