// Export Network in the training and recall windows: the save dialog, the kind chosen by the
// name's ending, the refusals, and the files each kind writes.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "analysis/OnnxExport.h"
#include "app/TKovaApp.h"
#include "platform/Frame.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "windows/ExportCommands.h"
#include "windows/MainWindowTestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;

// Drives the export command from the menu trigger to the file on disk, then checks the text
// written and the message shown. Most tests open a training or recall window on a small network,
// queue a file name in the scripted interaction and trigger the command; the log then tells what
// the user would have seen. The window has to be opened before the export helper runs, since both
// work on the same frame pointer. The last test takes the script away and operates the real Qt
// dialog from timers.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ExportLanguageTest, TheEndingChoosesTheKind) {
  EXPECT_EQ(ExportLanguageOf("/a/net.c"), "c");
  EXPECT_EQ(ExportLanguageOf("net.PY"), "python");
  // Case is ignored, and only the last dot of the file name itself counts: a dot in a folder's
  // name starts no ending, and a name that is nothing but ".c" has none.
  EXPECT_EQ(ExportLanguageOf("dir.v2/net.Onnx"), "onnx");
  EXPECT_EQ(ExportLanguageOf("net.onnx.txt"), "");
  EXPECT_EQ(ExportLanguageOf("dir.c/net"), "");
  EXPECT_EQ(ExportLanguageOf(".c"), "");
}

// Each test sets frame_ to its training or recall window first; Export and the direct triggers go
// through it.
class ExportCommandTest : public test::AppTest {
 protected:
  // The limit of 4 iterations lets a test train the network to its end quickly.
  void OpenTraining() {
    test::NetShape shape;
    shape.maxIterations = 4;
    ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
    app_->BuildTrainingWindow();
    frame_ = app_->TrainFrame();
    ASSERT_NE(frame_, nullptr);
  }
  // Answers the save dialog with name (in the scratch folder) and runs the command.
  void Export(int id, const std::string& name) {
    // Emptying the log makes its front this export's save dialog and keeps an earlier export's
    // message out of LastMessage.
    script_.ClearLog();
    script_.AnswerFile(dir_.File(name));
    frame_->UpdateCommands();
    ASSERT_TRUE(frame_->IsCommandEnabled(id));
    frame_->Trigger(id);
    ASSERT_FALSE(script_.Log().empty());
    EXPECT_EQ(script_.Log().front().text, "Export Network...");
    EXPECT_EQ(script_.Log().front().caption,
              "C Source File (*.c)|*.c|Python Module (*.py)|*.py|ONNX Model (*.onnx)|*.onnx|");
  }
  // An empty result means that no message box was shown since the log was last cleared.
  std::string LastMessage() const {
    const auto shown = script_.Messages();
    return shown.empty() ? "" : shown.back().caption + ": " + shown.back().text;
  }

  DecoratedFrame* frame_ = nullptr;
};

TEST_F(ExportCommandTest, TrainingWindowExportsATrainedNetworkInEachKind) {
  OpenTraining();
  frame_->UpdateCommands();
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdExportNetwork));       // not trained yet
  // The timer can fire only while BackgroundWork processes events. If the run does not stop by
  // itself, it is ended after 20 seconds and the Iteration check below fails instead of the test
  // hanging.
  QTimer::singleShot(20000, [this] { app_->Run.RunActive = 0; });  // a safety net
  app_->BackgroundWork();
  ASSERT_EQ(app_->Net.Iteration, 4) << app_->Run.RunActive;

  // The hyphen cannot stand in a C identifier, so the function's name has surface_1 where the file
  // has surface-1.
  Export(kCmdExportNetwork, "surface-1.c");
  EXPECT_EQ(LastMessage(), "");
  EXPECT_TRUE(Contains(ReadFile(dir_.File("surface-1.c")),
                       "int surface_1_predict(const float *inputs, float *outputs)"));
  Export(kCmdExportNetwork, "trained.py");
  EXPECT_TRUE(Contains(ReadFile(dir_.File("trained.py")), "def trained_predict("));
  Export(kCmdExportNetwork, "trained.onnx");
  // ONNX support depends on the build; without it the command is still enabled but answers with a
  // message.
  if (OnnxExportAvailable()) {
    EXPECT_EQ(LastMessage(), "");
    const std::string model = ReadFile(dir_.File("trained.onnx"));
    EXPECT_TRUE(Contains(model, "Test network"));
    EXPECT_TRUE(Contains(model, "kova"));
  } else {
    EXPECT_TRUE(Contains(LastMessage(), "without ONNX"));
  }
}

TEST_F(ExportCommandTest, RefusalsSayWhyAndWriteNothing) {
  OpenTraining();
  QTimer::singleShot(20000, [this] { app_->Run.RunActive = 0; });
  app_->BackgroundWork();
  // A hyphen and a keyword both make a module name that an import statement cannot use, so each is
  // refused with a usable name proposed.
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"net.txt",
       "Export Aborted: Name the file with the ending of its kind: .c (C), .py (Python) or .onnx "
       "(ONNX)"},
      {"iris-net.py", "Export Aborted: Python cannot import iris-net.py; name it iris_net.py"},
      {"class.py", "Export Aborted: Python cannot import class.py; name it class_.py"},
  };
  for (const Case& c : cases) {
    Export(kCmdExportNetwork, c.name);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_FALSE(FileExists(dir_.File(c.name)));
  }
  // The ending is accepted here; it is the absent folder "missing" that makes the write fail.
  Export(kCmdExportNetwork, "missing/net.c");
  EXPECT_EQ(LastMessage(), "Export Aborted: Cannot write " + dir_.File("missing/net.c"));
  // Cancelled: nothing is shown after the dialog.
  script_.ClearLog();
  script_.AnswerFile("");
  frame_->Trigger(kCmdExportNetwork);
  EXPECT_EQ(script_.Log().size(), 1u);
}

TEST_F(ExportCommandTest, RecallWindowExportsItsNetwork) {
  ASSERT_TRUE(
      test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, test::NetShape()), kRecallMode, false));
  app_->BuildRecallWindow();
  frame_ = app_->RecallFrame();
  ASSERT_NE(frame_, nullptr);
  Export(kCmdRecallExportNetwork, "recalled.c");
  EXPECT_EQ(LastMessage(), "");
  EXPECT_TRUE(Contains(ReadFile(dir_.File("recalled.c")), "#define RECALLED_N_INPUTS 2\n"));
}

// The real save dialog: a name typed without an ending gets the chosen filter's (".c" until
// another is chosen); a name with a known ending keeps it.
TEST_F(ExportCommandTest, ThePlainNameGetsTheChosenFiltersEnding) {
  ASSERT_TRUE(
      test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, test::NetShape()), kRecallMode, false));
  app_->BuildRecallWindow();
  frame_ = app_->RecallFrame();
  ASSERT_NE(frame_, nullptr);
  // Takes the scripted interaction out so that ExportNetwork opens the real dialog. It is
  // installed again at the end of the test.
  Interaction::Install(nullptr);
  struct Case {
    const char* typed;
    int filter;  // the filter chosen in the dialog; -1: the first, as it opens
    const char* written;
  } cases[] = {{"iris", -1, "iris.c"}, {"iris", 1, "iris.py"}, {"kept.py", -1, "kept.py"}};
  for (const Case& c : cases) {
    const std::string typed = dir_.File(c.typed);
    // Queued before the export because ExportNetwork blocks in the dialog; the timer fires in the
    // dialog's own event loop. Capturing c by reference works since the call returns within the
    // same pass of the loop.
    QTimer::singleShot(0, [&c, typed] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      if (c.filter >= 0) {
        auto* combo = dlg->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(c.filter);
        // Qt emits activated and textActivated only for a user's choice, not for setCurrentIndex,
        // so both are emitted by hand for the dialog to take up the filter.
        emit combo->activated(c.filter);
        emit combo->textActivated(combo->itemText(c.filter));
      }
      dlg->selectFile(QString::fromLocal8Bit(typed.c_str()));
      QMetaObject::invokeMethod(dlg, "accept");
    });
    // A refusal's message box would wait for an answer: close it.
    QTimer::singleShot(2000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    EXPECT_TRUE(ExportNetwork(frame_, app_->Net)) << c.typed;
    EXPECT_TRUE(FileExists(dir_.File(c.written))) << c.written;
  }
  Interaction::Install(&script_);
}

}  // namespace
}  // namespace kova
