// The report commands of both main windows: each halts training and shows its report in the
// information browser; the tolerance and threshold prompts; no report (and no file) without a
// value; the report file that cannot be created; running out of memory.
#include "windows/ReportCommands.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "model/Paths.h"
#include "resources/Ids.h"
#include "windows/InfoBrowser.h"
#include "windows/MainWindowHost.h"
#include "windows/MainWindowTestSupport.h"

namespace kova {
namespace {

namespace fs = std::filesystem;

// The report files ("Kova...") in the temporary directory.
int ReportFiles() {
  // rfind with position 0 looks at the start of the name alone, which makes it a prefix test. The
  // directory may hold such files already, so tests compare the count with one taken beforehand.
  int n = 0;
  for (const auto& entry : fs::directory_iterator(TempDir()))
    n += entry.path().filename().string().rfind("Kova", 0) == 0;
  return n;
}

// Returns the first browser among the open frames, or null if there is none.
TEditFrame* FindBrowser() {
  for (DecoratedFrame* frame : DecoratedFrame::All())
    if (auto* browser = dynamic_cast<TEditFrame*>(frame)) return browser;
  return nullptr;
}

// What the browser showed: its title and rows, and BrowserOpen while it was open.
struct Seen {
  bool shown = false;
  std::string title;
  std::vector<std::string> rows;
  // The full number of lines in the list, whereas rows holds just the first eight.
  long lines = 0;
  int32_t browserOpen = 0;
};

class ReportCommandTest : public test::AppTest {
 protected:
  // Runs the command; when the browser opens, records it and closes it.
  Seen Trigger(DecoratedFrame* frame, int id) {
    Seen seen;
    // The command returns only after the browser closes, so the recording has to happen from a
    // timer inside the browser's event loop. Both timers are local: they stop when this function
    // returns, before the references their handlers use go away.
    QTimer start, safety;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
      TEditFrame* browser = FindBrowser();
      // When the command shows no browser, nothing is recorded and shown stays false.
      if (!browser) return;
      seen.shown = true;
      seen.title = browser->Caption();
      seen.lines = browser->List()->LineCount();
      for (int i = 0; i < 8; ++i) seen.rows.push_back(browser->List()->RowText(i));
      seen.browserOpen = app_->Run.BrowserOpen;
      // Closing the browser is what lets the Trigger call below return.
      browser->Trigger(kCmdBrowserExit);
    });
    safety.setSingleShot(true);
    // A fallback after ten seconds: a browser still open is closed, so that the test fails on its
    // checks instead of hanging.
    QObject::connect(&safety, &QTimer::timeout, [] {
      if (TEditFrame* browser = FindBrowser()) browser->CloseRequested();
    });
    start.start(0);
    safety.start(10000);
    frame->Trigger(id);
    return seen;
  }
  void AnswerPrompt(const std::string& text, bool ok = true) {
    // The text is captured by value because the handler runs later, when the command opens its
    // prompt. Answers must therefore be queued before the command is triggered.
    script_.AnswerDialog([text, ok](Dialog& d) {
      d.SetItemText(kCtlEntryEdit, text);
      d.Press(ok ? IDOK : IDCANCEL);
    });
  }
  // A training window whose network has completed 2 iterations, training not halted.
  TrainWindow* OpenTraining(int testPats = 2) {
    test::NetShape shape;
    // Held-out patterns come from the end of the data: 2 of the 8, which leaves 6 for training.
    shape.testPats = testPats;
    EXPECT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
    app_->BuildTrainingWindow();
    app_->Net.Iteration = 2;
    return app_->TrainFrame();
  }
  RecallWindow* OpenRecall(bool targets) {
    EXPECT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, test::NetShape()),
                                  kRecallMode, targets));
    app_->BuildRecallWindow();
    return app_->RecallFrame();
  }
};

// A row as the browser shows it: the first W - 1 bytes of the record.
std::string Row(const std::string& text, int width) {
  // Cuts or pads to exactly width - 1 characters. With width 80, " Network Statistics" has 19
  // characters and gets 60 spaces.
  std::string row = text.substr(0, size_t(width - 1));
  row.resize(size_t(width - 1), ' ');
  return row;
}

TEST_F(ReportCommandTest, TrainingReportsHaltAndShowTheirReport) {
  struct Case {
    int id;
    std::vector<std::string> answers;
    const char* title;
    int width;
    const char* firstRow;
    // The sums below are heading lines plus data lines: the weights report has one line for each
    // of the 2 * 3 + 3 * 1 = 9 connections, the outputs report one for each of the 8 patterns,
    // held-out ones included.
    long lines;
  } cases[] = {
      {kCmdStatistics, {}, "Network Statistics", 80, " Network Statistics", 14},
      {kCmdToleranceCheck, {"0.1"}, "Network Tolerance Check", 80, " Tolerance Checking", 15},
      {kCmdThresholdCheck, {"", "0.5"}, "Network Threshold Check", 80, " Threshold Checking", 15},
      {kCmdNetworkInfo, {}, "Network Information", 70, " Network Name:         Test network", 35},
      {kCmdWeightsReport,
       {},
       "Weight Information",
       79,
       " Network Weights and Current Adjustment Deltas",
       7 + 9},
      {kCmdOutputsReport,
       {},
       "Network Outputs and Targets",
       79,
       " Targets and Network Outputs",
       6 + 8},
  };
  TrainWindow* frame = OpenTraining();
  const int before = ReportFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Cleared for each case, so that every command has to halt training itself and cannot pass on
    // the previous one's halt.
    app_->Run.TrainingHalted = 0;
    // The threshold case queues two answers, the upper one empty and the lower one 0.5; one value
    // is enough for a report.
    for (const std::string& a : c.answers) AnswerPrompt(a);
    const Seen seen = Trigger(frame, c.id);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.rows[0], Row(c.firstRow, c.width));
    EXPECT_EQ(seen.lines, c.lines);
    EXPECT_EQ(seen.browserOpen, 1);
    EXPECT_EQ(app_->Run.BrowserOpen, 0);
    EXPECT_EQ(app_->Run.TrainingHalted, 1);
    EXPECT_EQ(frame->Bar().Text(), "Network Training Halted");
    EXPECT_EQ(ReportFiles(), before);  // the browser deleted its file
  }
  // An answer left over would mean that a prompt was not shown.
  EXPECT_TRUE(script_.AllAnswersUsed());
  EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ReportCommandTest, PromptsAskInOrderAndNoValueMeansNoReport) {
  TrainWindow* frame = OpenTraining();
  const int before = ReportFiles();
  std::vector<std::string> asked;
  const auto answer = [&](const std::string& text, bool ok) {
    // Notes caption, label and initial text before typing. The empty last part shows that a prompt
    // opens blank, even after 0.5 was typed into the one before and cancelled.
    script_.AnswerDialog([&asked, text, ok](Dialog& d) {
      asked.push_back(d.Caption() + " | " + d.GetItemText(kCtlEntryLabel) + " | " +
                      d.GetItemText(kCtlEntryEdit));
      d.SetItemText(kCtlEntryEdit, text);
      d.Press(ok ? IDOK : IDCANCEL);
    });
  };
  answer("0.5", false);  // Cancel
  EXPECT_FALSE(Trigger(frame, kCmdToleranceCheck).shown);
  answer("", true);  // an empty answer
  EXPECT_FALSE(Trigger(frame, kCmdToleranceCheck).shown);
  answer("", true);  // neither threshold: both prompts were still shown
  // Cancel at the second prompt counts like an empty answer, so with no upper value either there
  // is nothing to report.
  answer("", false);
  EXPECT_FALSE(Trigger(frame, kCmdThresholdCheck).shown);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "Select Tolerance | Tolerance Value: | ",
                       "Select Tolerance | Tolerance Value: | ",
                       "Select Upper Threshold Value | Upper threshold (optional): | ",
                       "Select Lower Threshold Value | Lower threshold (optional): | ",
                   }));
  EXPECT_EQ(ReportFiles(), before);
  EXPECT_TRUE(script_.Messages().empty());
  // Training is halted even though no report came of it.
  EXPECT_EQ(app_->Run.TrainingHalted, 1);
}

// A tolerance or threshold answer that is not a number is refused and asked again, never taken
// as 0; an empty answer to the asked-again upper threshold is no upper threshold.
TEST_F(ReportCommandTest, PromptsRefuseTextThatIsNotANumber) {
  TrainWindow* frame = OpenTraining();
  std::vector<std::string> asked;
  const auto answer = [&](const std::string& text) {
    script_.AnswerDialog([&asked, text](Dialog& d) {
      asked.push_back(d.Caption() + " | " + d.GetItemText(kCtlEntryEdit));
      d.SetItemText(kCtlEntryEdit, text);
      d.Press(IDOK);
    });
  };
  for (const char* text : {"abc", "0.1x", " 0.1 "}) answer(text);
  EXPECT_TRUE(Trigger(frame, kCmdToleranceCheck).shown);
  for (const char* text : {"1..5", "", "0.5"}) answer(text);
  EXPECT_TRUE(Trigger(frame, kCmdThresholdCheck).shown);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "Select Tolerance | ",
                       "Select Tolerance | ",
                       "Select Tolerance | ",
                       "Select Upper Threshold Value | ",
                       "Select Upper Threshold Value | ",
                       "Select Lower Threshold Value | ",
                   }));
  std::vector<std::string> refused;
  for (const auto& m : script_.Messages()) refused.push_back(m.text + " | " + m.caption);
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "\"abc\" is not a number | Select Tolerance",
                         "\"0.1x\" is not a number | Select Tolerance",
                         "\"1..5\" is not a number | Select Upper Threshold Value",
                     }));
}

// The test network has one output node: its classification report asks for the threshold,
// proposing the midpoint of the training targets (0.22 .. 0.78). Cancel makes no report; the
// proposal taken as it stands, or another value typed, is the report's rule.
TEST_F(ReportCommandTest, ClassificationOfOneOutputAsksForTheThreshold) {
  TrainWindow* frame = OpenTraining();
  const int before = ReportFiles();
  std::vector<std::string> asked;
  const auto answer = [&](std::optional<std::string> text, bool ok) {
    script_.AnswerDialog([&asked, text, ok](Dialog& d) {
      asked.push_back(d.Caption() + " | " + d.GetItemText(kCtlEntryLabel) + " | " +
                      d.GetItemText(kCtlEntryEdit));
      if (text) d.SetItemText(kCtlEntryEdit, *text);
      d.Press(ok ? IDOK : IDCANCEL);
    });
  };
  answer(std::nullopt, false);
  EXPECT_FALSE(Trigger(frame, kCmdClassification).shown);
  EXPECT_EQ(ReportFiles(), before);
  answer(std::nullopt, true);
  Seen seen = Trigger(frame, kCmdClassification);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.title, "Classification Report");
  EXPECT_EQ(seen.rows[0], Row(" Classification Report", 80));
  EXPECT_EQ(seen.rows[4], Row(" Rule:          output above 0.500000", 80));
  EXPECT_EQ(seen.rows[6], Row(" TRAINING DATA:  6 records", 80));
  answer("0.25", true);
  seen = Trigger(frame, kCmdClassification);
  EXPECT_EQ(seen.rows[4], Row(" Rule:          output above 0.250000", 80));
  const std::string prompt =
      "Select Classification Threshold | Threshold (output above): | 0.500000";
  EXPECT_EQ(asked, (std::vector<std::string>{prompt, prompt, prompt}));
  // A heading of 6 lines, then the training and the test set: each 11 lines (count, accuracy,
  // an empty line, the matrix of two classes with its title and head, an empty line, the table
  // with its head), the second after an empty line.
  EXPECT_EQ(seen.lines, 6 + 11 + 1 + 11);
  EXPECT_TRUE(script_.Messages().empty());

  // Text that is not a number is refused and asked again, never taken as 0.
  answer("high", true);
  answer("0.75", true);
  seen = Trigger(frame, kCmdClassification);
  EXPECT_EQ(seen.rows[4], Row(" Rule:          output above 0.750000", 80));
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Messages()[0].text, "\"high\" is not a number");
  EXPECT_EQ(script_.Messages()[0].caption, "Select Classification Threshold");
}

TEST_F(ReportCommandTest, ReportFileThatCannotBeCreatedIsSaidAndShowsNothing) {
  TrainWindow* frame = OpenTraining();
  // No directory to make the file in (permissions would not stop a test run as root).
  const std::string moved = TempDir() + ".moved";
  fs::rename(TempDir(), moved);
  const Seen seen = Trigger(frame, kCmdStatistics);
  // The directory is put back before the first check, so a failing ASSERT cannot leave later tests
  // without it.
  fs::rename(moved, TempDir());
  EXPECT_FALSE(seen.shown);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "File Creation Access Denied");
  EXPECT_EQ(script_.Last().caption, "Kova Error");
  EXPECT_EQ(script_.Last().icon, Icon::Exclamation);
  EXPECT_EQ(app_->Run.BrowserOpen, 0);
}

// The host's out-of-memory message, recorded.
class RecordingHost : public MainWindowHost {
 public:
  void Restart() override {}
  void Exit() override {}
  void Help(int) override {}
  void PassIdleTime() override {}
  void OutOfMemory(bool fatal) override { outOfMemory.push_back(fatal); }
  Rect Screen() const override { return {}; }
  std::vector<bool> outOfMemory;
};

// Refuses both kinds of block whatever their size, so a report that asks for working memory fails
// at its first request.
class NoMemory : public ReportMemory {
 public:
  bool Zeros(std::vector<float>&, size_t) override { return false; }
  bool Zeros(std::vector<int32_t>&, size_t) override { return false; }
};

TEST_F(ReportCommandTest, OutOfMemoryDeletesThePartlyWrittenFileAndShowsNoReport) {
  TrainWindow* frame = OpenTraining();
  const int before = ReportFiles();
  RecordingHost host;
  NoMemory memory;
  int32_t browserOpen = 0;
  AnswerPrompt("0.1");
  // Calls the command function directly, to hand it this host, memory and flag in place of the
  // application's. Only the tolerance report prompts, hence the single answer queued above.
  for (ReportKind kind : {ReportKind::kStatistics, ReportKind::kTolerance})
    RunReportCommand(frame, host, app_->Net, browserOpen, kind, memory);
  // One message per report, both marked as not fatal.
  EXPECT_EQ(host.outOfMemory, (std::vector<bool>{false, false}));
  EXPECT_EQ(ReportFiles(), before);
  EXPECT_EQ(FindBrowser(), nullptr);
  EXPECT_EQ(browserOpen, 0);
}

TEST_F(ReportCommandTest, RecallReportsCoverTheRecallData) {
  RecallWindow* frame = OpenRecall(true);
  Seen seen = Trigger(frame, kCmdRecallStatistics);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.rows[4], Row(" RECALL DATA:", 80));
  AnswerPrompt("1e-9");
  seen = Trigger(frame, kCmdRecallToleranceCheck);
  EXPECT_EQ(seen.rows[3], Row(" Tolerance:     0.000000", 80));
  seen = Trigger(frame, kCmdRecallNetworkInfo);
  EXPECT_EQ(seen.lines, 13);  // name, layer count and the three layers only
  AnswerPrompt("0.5");
  seen = Trigger(frame, kCmdRecallClassification);
  EXPECT_EQ(seen.title, "Classification Report");
  EXPECT_EQ(seen.rows[3], Row(" Rule:          output above 0.500000", 80));
  EXPECT_EQ(seen.rows[5], Row(" RECALL DATA:  8 records", 80));
  EXPECT_TRUE(script_.AllAnswersUsed());
}

TEST_F(ReportCommandTest, RecallWithoutTargetsListsOutputsOnly) {
  RecallWindow* frame = OpenRecall(false);
  const Seen seen = Trigger(frame, kCmdRecallOutputsReport);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.rows[0], Row(" Network Outputs", 79));
  // Row 4 is the first pattern, after four heading lines. The 23 characters compared end before
  // the output value, which depends on the random weights.
  EXPECT_EQ(seen.rows[4].substr(0, 23), "   1 => Output Node 1  ");
  EXPECT_EQ(seen.lines, 4 + 8);
}

}  // namespace
}  // namespace kova
