// F1 in every dialog opens the help page about it, from whichever control has the focus.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dialogs/AboutDlg.h"
#include "dialogs/AutoSaveDlg.h"
#include "dialogs/DataEntDlg.h"
#include "dialogs/NetConnectDlg.h"
#include "dialogs/NetDesignDlg.h"
#include "dialogs/NetViewDlg.h"
#include "dialogs/RecDataDlg.h"
#include "dialogs/TransDlg.h"
#include "dialogs/TrnDataDlg.h"
#include "dialogs/TrnParamDlg.h"
#include "dialogs/TrnSetupDlg.h"
#include "model/NetFile.h"
#include "model/ProgramPaths.h"
#include "platform/HelpViewer.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kova {
namespace {

// Presses F1 where the keyboard focus is in d (the dialog itself when nothing has it).
void PressF1(Dialog& d) {
  // The event is sent straight to the widget, so the test does not depend on the window being
  // active. Qt passes a key that a child ignores on to its parent, which lets F1 reach the dialog
  // from a focused control.
  QWidget* target = d.Widget()->focusWidget() ? d.Widget()->focusWidget() : d.Widget();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &f1);
}

std::string ShownHelpTitle() {
  // A missing viewer and a hidden one both give the placeholder text, so a failed comparison
  // prints something readable instead of dereferencing null.
  HelpViewer* v = CurrentHelpViewer();
  return v && v->isVisible() ? v->Title().toStdString() : std::string("(no help)");
}

// Points the program-wide help path at the real help file for the length of one test and supplies
// a loaded network record for the dialogs that need one. The old path is put back in TearDown
// because ThisProgram() is shared with other tests.
class HelpKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = ThisProgram().HelpPath;
    ThisProgram().HelpPath = std::string(KOVA_TEST_DATA) + "/../../resources/KOVA.HLP";
    net_.FileName = dir_.File("net.net");
    ASSERT_TRUE(WriteNewNetworkTemplate(net_.FileName));
    std::string msg;
    ASSERT_EQ(ReadHeader(net_, msg), 1) << msg;
  }
  void TearDown() override {
    // The viewer is not tied to the dialog that opened it, so it is removed here; deleting null is
    // harmless when no help was shown.
    delete CurrentHelpViewer();
    ThisProgram().HelpPath = saved_;
  }
  // Runs the dialog execute() opens; F1 is pressed while it is up, then it is cancelled.
  std::string HelpOf(const std::function<void()>& execute) {
    // Dropping the previous viewer first keeps an earlier dialog's page from being taken for this
    // one's.
    delete CurrentHelpViewer();
    std::string title;
    ui_.AnswerDialog([&](Dialog& d) {
      PressF1(d);
      title = ShownHelpTitle();
      // The title is already captured, so the dialog only has to be closed for execute() to
      // return. One without a Cancel item is closed with OK.
      if (!d.IsClosed()) d.Press(d.HasItem(IDCANCEL) ? IDCANCEL : IDOK);
    });
    execute();
    return title;
  }

  test::ScratchDir dir_;
  NetRecord net_;
  ScriptedInteraction ui_;
  std::string saved_;
};

TEST_F(HelpKeyTest, EverySetupDialogAndPromptOpensItsPage) {
  // The lambdas below capture these locals by reference, so they must outlive every run in the
  // loop.
  int32_t flag = 0, value = 0, result = 0;
  const std::string store = dir_.File("Kova-store");
  // The store needs to exist, otherwise the AutoSave dialog would report it missing and close
  // before F1 could be pressed.
  test::WriteFile(store, "ITERATION 5\n" + test::ReadFile(net_.FileName));
  // Each dialog is built only when its lambda is called inside HelpOf, after the script has been
  // queued. Several dialogs may share a page, as Network Design and Transfer Functions do.
  const struct {
    const char* dialog;
    std::function<void()> execute;
    const char* page;
  } cases[] = {
      {"Training Setup", [&] { TrnSetupDlg(nullptr, &flag, &net_).Execute(); }, "Training Setup"},
      {"Network Design", [&] { NetDesignDlg(nullptr, &net_).Execute(); },
       "Network Design and Transfer Functions"},
      {"Transfer Functions", [&] { TransDlg(nullptr, &value).Execute(); },
       "Network Design and Transfer Functions"},
      {"Connection editor", [&] { NetConnectDlg(nullptr, &net_, 2, &flag).Execute(); },
       "The connection editor"},
      {"Training Data", [&] { TrnDataDlg(nullptr, &net_).Execute(); }, "Training and test data"},
      {"Training Parameters", [&] { TrnParamDlg(nullptr, &net_).Execute(); },
       "Training Parameters"},
      {"Recall Setup", [&] { RecDataDlg(nullptr, &flag, &net_).Execute(); }, "Recall Setup"},
      {"AutoSave", [&] { AutoSaveDlg(nullptr, store, dir_.File("o"), &result).Execute(); },
       "The training window"},
      {"Value prompt", [&] { PromptValue(nullptr, "Set Learn Rate", "Eta:", "0.5"); },
       "Value prompts"},
      {"About", [&] { ShowAbout(nullptr); }, "The start-up window"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpOf(c.execute), c.page) << c.dialog;
}

// The view is opened with Open rather than Execute, so no script is involved and F1 is sent
// directly to its client, which must be a Dialog.
TEST_F(HelpKeyTest, NetworkViewOpensTheDesignPage) {
  NetViewDlg view(nullptr, &net_);
  view.Open();
  auto* panel = dynamic_cast<Dialog*>(view.Client());
  ASSERT_NE(panel, nullptr);
  PressF1(*panel);
  EXPECT_EQ(ShownHelpTitle(), "Network Design and Transfer Functions");
}

}  // namespace
}  // namespace kova
