// Frames: the client inside, shrink-to-client, the close box; decorated frames with their
// command enablers, triggers and hints.
#include "platform/Frame.h"

#include <vector>

#include "platform/Dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kova {
namespace {

enum { CM_OPEN = 201, CM_SAVE, CM_RUN, CM_STOP, CM_LRC, CM_HELP, CM_OTHER = 299 };

MenuTemplate SampleMenu() {
  return {
      {"&File", {{CM_OPEN, "&Open"}, {0, "", true}, {CM_SAVE, "&Save", false, true}}},
      {"&Train", {{CM_RUN, "&Start"}, {CM_STOP, "S&top"}, {CM_LRC, "&Learn Rate Control"}}},
      {"&Help", {{CM_HELP, "&Contents"}}, true},
  };
}

// Enables by a table the test changes, and records the commands.
class Target : public CommandTarget {
 public:
  void Command(int id) override { commands.push_back(id); }
  void EnableCommand(CommandEnabler& ce) override {
    if (ce.Id() == CM_STOP) ce.Enable(running);
    if (ce.Id() == CM_RUN) ce.Enable(!running);
    if (ce.Id() == CM_LRC) ce.SetCheck(lrc);
  }
  bool running = false;
  bool lrc = false;
  std::vector<int> commands;
};

class DecoratedFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterString(CM_OPEN, "Open a network file");
    RegisterString(CM_RUN, "Start training");
    frame = std::make_unique<DecoratedFrame>(nullptr, "Training", std::make_unique<Window>(), true);
    frame->SetMenu(SampleMenu());
    frame->SetToolBar({CM_OPEN, 0, CM_RUN, CM_STOP});
    frame->SetCommandTarget(&target);
    frame->Bar().SetText("Network Training");
    frame->Create();
  }
  QMainWindow* Main() { return static_cast<QMainWindow*>(frame->Widget()); }
  QAction* ActionNamed(const QString& text) {
    for (QAction* a : Main()->findChildren<QAction*>())
      if (a->text() == text) return a;
    return nullptr;
  }
  Target target;
  std::unique_ptr<DecoratedFrame> frame;
};

TEST_F(DecoratedFrameTest, EnablersDecideAtUpdateAndTriggerOfADisabledCommandDoesNothing) {
  // Before the first pass the menu resource's grayed state holds.
  EXPECT_FALSE(frame->IsCommandEnabled(CM_SAVE));
  EXPECT_TRUE(frame->IsCommandEnabled(CM_STOP));
  frame->UpdateCommands();
  EXPECT_TRUE(frame->IsCommandEnabled(CM_SAVE));  // the target leaves unknown ids enabled
  EXPECT_FALSE(frame->IsCommandEnabled(CM_STOP));
  EXPECT_FALSE(ActionNamed("S&top")->isEnabled());
  EXPECT_FALSE(frame->IsCommandChecked(CM_LRC));

  target.lrc = true;
  target.running = true;
  frame->UpdateCommands();
  EXPECT_TRUE(frame->IsCommandChecked(CM_LRC));
  EXPECT_TRUE(ActionNamed("&Learn Rate Control")->isChecked());
  EXPECT_TRUE(ActionNamed("S&top")->isEnabled());

  // Trigger asks the enablers first, as opening the menu does.
  target.running = false;
  frame->Trigger(CM_STOP);
  frame->Trigger(CM_RUN);
  frame->Trigger(CM_OTHER);  // not a command of this frame
  EXPECT_EQ(target.commands, std::vector<int>{CM_RUN});
  EXPECT_FALSE(frame->HasCommand(CM_OTHER));

  // Opening a menu runs the enablers too; a click reaches the target.
  target.running = true;
  QMenu* train = Main()->menuBar()->findChildren<QMenu*>().at(1);
  emit train->aboutToShow();
  EXPECT_TRUE(frame->IsCommandEnabled(CM_STOP));
  ActionNamed("S&top")->trigger();
  EXPECT_EQ(target.commands, (std::vector<int>{CM_RUN, CM_STOP}));
}

TEST_F(DecoratedFrameTest, HintsReplaceTheBarTextAndAreRestored) {
  frame->Highlight(CM_OPEN);
  EXPECT_EQ(frame->Bar().Shown(), "Open a network file");
  EXPECT_EQ(frame->Bar().Text(), "Network Training");
  frame->Bar().SetText("Network Training Halted");  // while a hint shows the text waits
  EXPECT_EQ(frame->Bar().Shown(), "Open a network file");
  frame->Highlight(0);
  EXPECT_EQ(frame->Bar().Shown(), "Network Training Halted");

  // The pointer over a tool-bar button, then leaving it.
  auto* tb = Main()->findChild<QToolBar*>();
  ASSERT_NE(tb, nullptr);
  QWidget* run = tb->widgetForAction(ActionNamed("&Start"));
  ASSERT_NE(run, nullptr);
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QCoreApplication::sendEvent(run, &enter);
  EXPECT_EQ(frame->Bar().Shown(), "Start training");
  QCoreApplication::sendEvent(run, &leave);
  EXPECT_EQ(frame->Bar().Shown(), "Network Training Halted");

  // A highlighted menu item, then the menu closing.
  QMenu* file = Main()->menuBar()->findChildren<QMenu*>().at(0);
  emit file->hovered(ActionNamed("&Open"));
  EXPECT_EQ(frame->Bar().Shown(), "Open a network file");
  emit file->aboutToHide();
  EXPECT_EQ(frame->Bar().Shown(), "Network Training Halted");
}

TEST_F(DecoratedFrameTest, ToolBarAndRightAlignedHelp) {
  EXPECT_EQ(frame->ToolBarGadgets(), (std::vector<int>{CM_OPEN, 0, CM_RUN, CM_STOP}));
  auto* tb = Main()->findChild<QToolBar*>();
  EXPECT_EQ(tb->iconSize(), QSize(16, 16));
  // Menu and tool bar share one action per command.
  EXPECT_TRUE(tb->actions().contains(ActionNamed("&Open")));
  // The Help popup lives in the menu bar's right corner.
  auto* corner = qobject_cast<QMenuBar*>(Main()->menuBar()->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(corner, nullptr);
  ASSERT_EQ(corner->actions().size(), 1);
  EXPECT_EQ(corner->actions().at(0)->text(), "&Help");
  EXPECT_EQ(Main()->menuBar()->actions().size(), 2);
}

TEST_F(DecoratedFrameTest, AllListsLiveFramesOnly) {
  auto& all = DecoratedFrame::All();
  EXPECT_NE(std::find(all.begin(), all.end(), frame.get()), all.end());
  DecoratedFrame* gone = frame.get();
  frame.reset();
  EXPECT_EQ(std::find(all.begin(), all.end(), gone), all.end());
}

DialogTemplate Panel() {
  DialogTemplate t;
  t.name = "PANEL_DLG";
  t.title = "Panel";
  t.width = 160;
  t.height = 80;
  t.controls = {{IDOK, ControlKind::PushButton, "OK", 10, 60, 40, 14}};
  return t;
}

TEST(FrameWindow, ShrinksToItsDialogClientWhichHasNoTitleBar) {
  auto client = std::make_unique<Dialog>(nullptr, Panel());
  Dialog* panel = client.get();
  FrameWindow frame(nullptr, "Kova", std::move(client), true);
  frame.Create();
  ASSERT_TRUE(panel->IsCreated());
  EXPECT_FALSE(panel->Widget()->isWindow());
  EXPECT_EQ(panel->Parent(), &frame);
  Rect want = panel->UnitsToPixels(0, 0, 160, 80);
  EXPECT_EQ(frame.ClientRect().w, want.w);
  EXPECT_EQ(frame.ClientRect().h, want.h);
  EXPECT_EQ(frame.Caption(), "Kova");
}

// A shortcut reaches the command through Qt's key handling, with no menu open, and follows the
// enabler: a disabled command's shortcut does nothing.
TEST(DecoratedFrame, ShortcutsTriggerEnabledCommands) {
  Target target;
  DecoratedFrame frame(nullptr, "Kova", std::make_unique<Window>(), true);
  frame.SetMenu(SampleMenu());
  frame.SetCommandTarget(&target);
  frame.SetShortcut(CM_RUN, "Ctrl+R");
  frame.Show();
  frame.SetShortcut(CM_STOP, "Ctrl+Shift+T");  // after the window exists
  frame.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.Widget()));
  EXPECT_EQ(frame.Shortcut(CM_RUN), "Ctrl+R");
  frame.UpdateCommands();  // running is false: Start enabled, Stop disabled
  QTest::keyClick(frame.Widget(), Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(frame.Widget(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(target.commands, (std::vector<int>{CM_RUN}));
  target.running = true;
  frame.UpdateCommands();
  QTest::keyClick(frame.Widget(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(target.commands, (std::vector<int>{CM_RUN, CM_STOP}));
}

// Access keys ("&" in a control's text) select a radio button and press a push button.
TEST(Dialog, AccessKeysSelectAndPress) {
  class Recorder : public Dialog {
   public:
    using Dialog::Dialog;
    void Command(int id) override { pressed.push_back(id); }
    std::vector<int> pressed;
  };
  DialogTemplate t;
  t.name = "KEYS_DLG";
  t.width = 120;
  t.height = 60;
  t.controls = {{301, ControlKind::RadioButton, "&Training Mode", 5, 5, 60, 10, kGroup},
                {302, ControlKind::RadioButton, "Re&call Mode", 5, 18, 60, 10},
                {303, ControlKind::PushButton, "&Veltab", 70, 5, 40, 14, kGroup}};
  Recorder dlg(nullptr, t);
  dlg.CreateModeless();
  dlg.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.Widget()));
  dlg.CheckItem(301, true);
  // An access key clicks its control the way a mouse click looks: after a short delay.
  QTest::keyClick(dlg.Widget(), Qt::Key_C, Qt::AltModifier);
  QTest::keyClick(dlg.Widget(), Qt::Key_V, Qt::AltModifier);
  for (int i = 0; i < 200 && dlg.pressed.size() < 2; ++i) QTest::qWait(10);
  EXPECT_TRUE(dlg.IsItemChecked(302));
  EXPECT_EQ(dlg.pressed, (std::vector<int>{302, 303}));
}

TEST(FrameWindow, CloseBoxDoesNothingWhileCloseIsGrayed) {
  FrameWindow frame(nullptr, "Kova", std::make_unique<Window>(), false);
  frame.SetCloseEnabled(false);
  frame.Show();
  EXPECT_FALSE(frame.Widget()->windowFlags() & Qt::WindowCloseButtonHint);
  QCloseEvent close;
  QCoreApplication::sendEvent(frame.Widget(), &close);
  EXPECT_TRUE(frame.IsCreated());
  frame.SetCloseEnabled(true);
  EXPECT_TRUE(frame.IsVisible());  // the new flags keep it on screen
  QCloseEvent again;
  QCoreApplication::sendEvent(frame.Widget(), &again);
  EXPECT_FALSE(frame.IsCreated());
  EXPECT_FALSE(frame.Client()->IsCreated());
}

}  // namespace
}  // namespace kova
