// The application object's session flow: splash timing, the start-up window, the load at idle
// time into the training window, Restart back to the start-up window, a failed load, the save
// prompt of CanClose, and the memory messages.
#include "app/TKovaApp.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "windows/RecallWindow.h"
#include "windows/TrainWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/TMain.h"
#include "platform/Frame.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

// Drives a TKovaApp through a session by hand: the tests call IdleAction themselves, and each call
// is one idle pass in which the application may end the splash, load a network or delete an old
// window. Dialogs, file choices and messages go to ui_, so an answer has to be queued before the
// press or the idle pass that raises its question, and the tests then read what was logged. The
// application's Net and Run records carry the session state; some tests reach it through the
// start-up dialog, others set the fields directly. ToStartup has to run before StartupDlg() is
// used.
class Session : public test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Runs after the base set-up and before the application exists, so the program paths are
    // already settled when its constructor runs.
    SettleProgramPaths(argv0_, "");
    app_ = std::make_unique<TKovaApp>(argc_, argv_);
  }
  void TearDown() override {
    // The application goes before the base fixture is torn down, because its destructor still
    // writes kova.cfg to the config directory. Where a test has already reset it, this does
    // nothing.
    app_.reset();
    AppFixture::TearDown();
  }
  // Splash, then the first idle pass after its time is up.
  void ToStartup() {
    app_->InitMainWindow();
    // Moving the start 3000 ms into the past exceeds the 2500 ms limit, so the next idle pass ends
    // the splash without any waiting.
    app_->SetSplashStart(NowMs() - 3000);
    app_->IdleAction(0);
    // The ASSERT macros return from the function they stand in, so a helper using them has to
    // return void.
    ASSERT_TRUE(app_->StartupShown());
    ASSERT_NE(app_->StartupDlg(), nullptr);
  }
  // The xor fixture and its data in the scratch directory.
  std::string TrainedNetwork() {
    // The load needs four.dat beside the network: FailedLoadKeepsTheStartupWindow removes it and
    // the load fails. Only the network's path is returned, since that is what answers the file
    // dialog.
    CopyFixture("load/four.dat", "four.dat");
    return CopyFixture("load/Trained.net", "xor.net");
  }

  // Declared before app_, so it is destroyed after it and can still take what the application
  // raises on its way out.
  ScriptedInteraction ui_;
  int argc_ = 1;
  // A writable array, since argv takes char* and not a literal; nine letters and the closing null
  // fill its 10 bytes.
  char arg0_[10] = "app_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<TKovaApp> app_;
};

TEST(SplashTiming, EndsAtTheFirstPassAfterTwoAndAHalfSeconds) {
  EXPECT_FALSE(TKovaApp::SplashExpired(1000, 1000));
  // Exactly 2500 ms is still within the time; the limit has to be exceeded.
  EXPECT_FALSE(TKovaApp::SplashExpired(1000, 3500));
  EXPECT_TRUE(TKovaApp::SplashExpired(1000, 3501));
  // The millisecond clock wraps around.
  EXPECT_FALSE(TKovaApp::SplashExpired(0xFFFFFF00u, 0xFFFFFF00u + 2500u));
  // The start lies 256 ms before the wrap, so the second argument is 2501 - 256 = 2245, smaller
  // than the start. Only an unsigned difference still gives 2501.
  EXPECT_TRUE(TKovaApp::SplashExpired(0xFFFFFF00u, 0xFFFFFF00u + 2501u));
}

TEST_F(Session, ConstructionSetsRunModeStorageAndRecallFiles) {
  EXPECT_EQ(app_->Net.RunMode, kNoMode);
  EXPECT_EQ(app_->Net.StorageReady, 0);
  EXPECT_EQ(app_->Net.RecallFiles.PatName, "");
  EXPECT_EQ(app_->Net.RecallFiles.TargName, "");
  EXPECT_EQ(app_->Net.RecallFiles.PatCol, 1);
  EXPECT_EQ(app_->Net.RecallFiles.TargCol, 1);
  EXPECT_EQ(app_->Run.NetSaved, 1);
  EXPECT_TRUE(app_->Net.FileName.empty());
  // File dialogs follow the record's network.
  const std::string nets = scratch_.File("nets");
  std::filesystem::create_directories(nets);
  // FileDialogDirectory() takes no argument, so it has to be tied to this application's Net record
  // already; naming a file there is enough to move it, and a.net itself need not exist.
  app_->Net.FileName = nets + "/a.net";
  EXPECT_EQ(FileDialogDirectory(), nets);
}

TEST_F(Session, SplashThenStartupWindow) {
  app_->InitMainWindow();
  ASSERT_NE(app_->SplashFrame(), nullptr);
  EXPECT_EQ(app_->MainWindow(), app_->SplashFrame());
  EXPECT_TRUE(app_->SplashShowing());
  const Rect screen = app_->ScreenRect();
  // Centring uses the picture's size of 293 by 271. On a screen 1024 wide at x 0 the left edge is
  // (1024 - 293) / 2 = 365, rounded down.
  EXPECT_EQ(app_->SplashFrame()->WindowRect().x, screen.x + (screen.w - 293) / 2);
  EXPECT_EQ(app_->SplashFrame()->WindowRect().y, screen.y + (screen.h - 271) / 2);

  app_->IdleAction(0);  // well within the splash time
  EXPECT_TRUE(app_->SplashShowing());
  EXPECT_FALSE(app_->StartupShown());

  app_->SetSplashStart(NowMs() - 3000);
  app_->IdleAction(0);
  EXPECT_FALSE(app_->SplashShowing());
  EXPECT_EQ(app_->SplashFrame(), nullptr);
  ASSERT_NE(app_->StartupFrame(), nullptr);
  EXPECT_EQ(app_->MainWindow(), app_->StartupFrame());
  EXPECT_EQ(app_->StartupFrame()->Caption(), "Kova - UNTITLED");
  // The start-up window is not centred but set in by an eighth of the screen: 128 pixels for a
  // width of 1024.
  EXPECT_EQ(app_->StartupFrame()->WindowRect().x, screen.x + screen.w / 8);
  EXPECT_EQ(app_->StartupFrame()->WindowRect().y, screen.y + screen.h / 8);
  EXPECT_TRUE(app_->StartupFrame()->IsFixedSize());
  EXPECT_TRUE(ui_.Log().empty());
}

// A click on the splash, or a key, ends it at the next idle pass.
TEST_F(Session, SplashEndsOnAClickOrAKey) {
  for (const bool click : {true, false}) {
    // Each round needs an application still at its splash. The assignment builds the new one
    // before it destroys the old, so two exist for a moment.
    app_ = std::make_unique<TKovaApp>(argc_, argv_);
    app_->InitMainWindow();
    QWidget* splash = app_->SplashFrame()->Client()->Widget();
    // This pass shows that the splash time is not up yet, so it is the event below that ends the
    // splash.
    app_->IdleAction(0);
    ASSERT_TRUE(app_->SplashShowing());
    if (click) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(splash, &press);
    } else {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
      // The key goes to the frame's widget, whereas the click above goes to the client's; both
      // have to end the splash.
      QCoreApplication::sendEvent(app_->SplashFrame()->Widget(), &key);
    }
    app_->IdleAction(0);
    EXPECT_FALSE(app_->SplashShowing()) << click;
    EXPECT_TRUE(app_->StartupShown()) << click;
  }
}

TEST_F(Session, TrainingSessionAndRestart) {
  ToStartup();
  const std::string net = TrainedNetwork();
  // Both answers are queued in advance: Open takes the file, Run takes the OK for the setup
  // dialog.
  ui_.AnswerFile(net);
  ui_.AnswerDialog([](Dialog& setup) { setup.Press(IDOK); });
  app_->StartupDlg()->Press(kCtlStartOpen);
  app_->StartupDlg()->Press(kCtlStartRun);
  // Run only sets this flag; the load itself waits for the next idle pass.
  ASSERT_EQ(app_->StartupDlg()->RunRequested, 1);

  app_->IdleAction(0);  // the load, then the training window
  EXPECT_TRUE(ui_.Messages().empty()) << ui_.Last().text;
  ASSERT_NE(app_->TrainFrame(), nullptr);
  EXPECT_FALSE(app_->StartupShown());
  EXPECT_EQ(app_->StartupDlg(), nullptr);
  EXPECT_EQ(app_->MainWindow(), app_->TrainFrame());
  EXPECT_EQ(app_->Net.StorageReady, 1);
  EXPECT_EQ(app_->Net.RunMode, kTrainingMode);
  EXPECT_TRUE(app_->WantsBackgroundWork());

  app_->TrainFrame()->UpdateCommands();
  app_->TrainFrame()->Trigger(kCmdRestart);  // fewer than two iterations: no question
  EXPECT_TRUE(ui_.Messages().empty());
  // Already null, although Trigger was called on that very frame; its deletion waits for the idle
  // pass at the end.
  EXPECT_EQ(app_->TrainFrame(), nullptr);
  EXPECT_EQ(app_->Net.RunMode, kNoMode);
  EXPECT_EQ(app_->Net.StorageReady, 0);
  EXPECT_FALSE(app_->WantsBackgroundWork());
  ASSERT_TRUE(app_->StartupShown());
  ASSERT_NE(app_->StartupFrame(), nullptr);
  // The last network is offered again.
  EXPECT_EQ(app_->Net.FileName, net);
  EXPECT_TRUE(test::CaptionShows(app_->StartupFrame()->Caption(), "Kova - ", net))
      << app_->StartupFrame()->Caption();
  app_->IdleAction(0);  // the old training window is deleted here
  EXPECT_EQ(app_->MainWindow(), app_->StartupFrame());
}

TEST_F(Session, FailedLoadKeepsTheStartupWindow) {
  ToStartup();
  const std::string net = TrainedNetwork();
  // The network file stays, so Open and Run succeed and the failure only comes with the load at
  // idle time.
  std::filesystem::remove(scratch_.File("four.dat"));
  ui_.AnswerFile(net);
  ui_.AnswerDialog([](Dialog& setup) { setup.Press(IDOK); });
  app_->StartupDlg()->Press(kCtlStartOpen);
  app_->StartupDlg()->Press(kCtlStartRun);
  TMain* startup = app_->StartupDlg();
  // Drops the entries of Open and Run, so the count below covers the load alone.
  ui_.ClearLog();

  app_->IdleAction(0);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Last().icon, Icon::Exclamation);
  EXPECT_EQ(ui_.Last().buttons, Buttons::Ok);
  EXPECT_TRUE(app_->StartupShown());
  EXPECT_EQ(app_->StartupDlg(), startup);
  // The flag is cleared after the failure; left at 1, it would ask for the same load again at the
  // next pass.
  EXPECT_EQ(startup->RunRequested, 0);
  EXPECT_EQ(app_->TrainFrame(), nullptr);
  EXPECT_EQ(app_->Net.StorageReady, 0);
  app_->IdleAction(0);  // nothing more happens
  EXPECT_EQ(ui_.Messages().size(), 1u);
}

TEST_F(Session, CanCloseAsksOnlyForUnsavedTrainingPastTheFirstIteration) {
  struct Case {
    int32_t runMode, netSaved, iteration;
    bool asks;
  };
  // Asking takes training mode, NetSaved 0 and an iteration of 2 or more. Each row but the second
  // breaks exactly one of these: iteration 1, NetSaved 1, recall mode, no mode.
  const Case cases[] = {
      {kTrainingMode, 0, 1, false}, {kTrainingMode, 0, 2, true}, {kTrainingMode, 1, 50, false},
      {kRecallMode, 0, 50, false},  {kNoMode, 0, 50, false},
  };
  for (const Case& c : cases) {
    ui_.ClearLog();
    app_->Net.RunMode = c.runMode;
    app_->Run.NetSaved = c.netSaved;
    app_->Net.Iteration = c.iteration;
    if (c.asks) ui_.AnswerMessage(IDCANCEL);
    const bool closed = app_->CanClose();
    ASSERT_EQ(ui_.Messages().size(), c.asks ? 1u : 0u) << c.runMode << " " << c.iteration;
    EXPECT_EQ(closed, !c.asks);
    if (c.asks) {
      EXPECT_EQ(ui_.Last().text, "Save Network File?");
      EXPECT_EQ(ui_.Last().caption, "Network File Not Saved!");
      EXPECT_EQ(ui_.Last().icon, Icon::Question);
      EXPECT_EQ(ui_.Last().buttons, Buttons::YesNoCancel);
    }
  }
  app_->Net.RunMode = kTrainingMode;
  app_->Net.Iteration = 2;
  app_->Run.NetSaved = 0;
  // No gives up the training and lets the close go ahead, where Cancel above stopped it.
  ui_.AnswerMessage(IDNO);
  EXPECT_TRUE(app_->CanClose());
}

// The start-up window's Exit and close box end the program through the application, once its
// save question (here forced by an unsaved trained record) is not cancelled.
TEST_F(Session, StartupExitEndsTheProgramUnlessTheSaveQuestionIsCancelled) {
  ToStartup();
  app_->Net.RunMode = kTrainingMode;
  app_->Net.Iteration = 2;
  app_->Run.NetSaved = 0;
  ui_.AnswerMessage(IDCANCEL);
  app_->StartupDlg()->Press(kCtlStartExit);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "Save Network File?");
  EXPECT_FALSE(app_->QuitRequested());
  EXPECT_EQ(app_->MainWindow(), app_->StartupFrame());

  // Without training mode there is no question, even with NetSaved still 0, so the count stays at
  // the one message from Exit.
  app_->Net.RunMode = kNoMode;
  app_->StartupFrame()->CloseRequested();
  EXPECT_EQ(ui_.Messages().size(), 1u);
  EXPECT_TRUE(app_->QuitRequested());
}

TEST_F(Session, OutOfMemoryMessagesAndTheFatalEnd) {
  app_->OutOfMemory(false);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "Kova has run out of memory!");
  EXPECT_EQ(ui_.Last().caption, "Kova Error");
  EXPECT_FALSE(app_->QuitRequested());
  app_->OutOfMemory(true);
  // The log was not cleared: one message from the first call and two from the fatal one, which
  // ends with the abort text.
  ASSERT_EQ(ui_.Messages().size(), 3u);
  EXPECT_EQ(ui_.Last().text, "FATAL - Aborting Session!");
  EXPECT_EQ(ui_.Last().caption, "Kova Error");
  EXPECT_TRUE(app_->QuitRequested());
}

TEST_F(Session, DestructorWritesTheWorkingDirectoryToTheConfig) {
  std::filesystem::create_directories(scratch_.File("work"));
  // The config is compared as text, so links in the scratch path are resolved first, as they are
  // in the working directory the system reports.
  const std::string work = std::filesystem::canonical(scratch_.File("work")).string();
  ASSERT_EQ(::chdir(work.c_str()), 0);
  app_.reset();
  EXPECT_EQ(test::ReadFile(ConfigDir() + "/kova.cfg"), work + "\n");
}

}  // namespace
}  // namespace kova
