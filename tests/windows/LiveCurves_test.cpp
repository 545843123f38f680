// The Live Curves window: opened from the training window while it trains, it follows the run
// without halting it, switches between the figures, and closes without changing the run, by
// itself or when a NetGraph command opens a graph.
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "app/TKovaApp.h"
#include "engine/TrainingRun.h"
#include "platform/Frame.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/SteppedHost.h"
#include "support/TestSupport.h"
#include "windows/GraphTestSupport.h"
#include "windows/LiveCurvesWindow.h"
#include "windows/MainWindowTestSupport.h"

namespace kova {
namespace {

class LiveCurvesWindowTest : public test::AppTest {
 protected:
  void Open(int testPats) {
    test::NetShape shape;
    shape.nPats = 20;
    shape.testPats = testPats;
    shape.screenRate = 1;
    shape.saveRate = 50;
    shape.maxIterations = 1000000;
    ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
    app_->BuildTrainingWindow();
    frame_ = app_->TrainFrame();
    ASSERT_NE(frame_, nullptr);
  }
  LiveCurvesWindow* Live() const { return frame_->LiveCurves(); }

  TrainWindow* frame_ = nullptr;
};

TEST_F(LiveCurvesWindowTest, FollowsTheRunWithoutHaltingIt) {
  Open(5);
  test::SteppedHost host(*frame_);
  int32_t opened = 0, seen = 0;
  host.At(4000, [&] {
    frame_->Trigger(kCmdLiveCurves);
    opened = app_->Net.Iteration;
    ASSERT_NE(Live(), nullptr);
    EXPECT_TRUE(Live()->IsOpen());
    EXPECT_TRUE(Live()->IsVisible());
    EXPECT_EQ(Live()->Shortcut(kCmdHelp), "F1");
    EXPECT_EQ(app_->Run.TrainingHalted, 0);
    EXPECT_EQ(app_->Run.GraphOpen, 0);
    // Every record so far: one per screen update, each iteration here.
    EXPECT_EQ(Live()->Follower().Records().size(), size_t(opened));
    EXPECT_EQ(Live()->State().Curves.nCurves, 2);  // training and test
    EXPECT_EQ(Live()->Caption(), "Live Root Mean Square Error");
  });
  host.At(12000, [&] {
    const long before = Live()->Follower().Offset();
    EXPECT_TRUE(Live()->Refresh());
    seen = app_->Net.Iteration;
    EXPECT_EQ(Live()->Follower().Offset() - before, 32L * (seen - opened));
    EXPECT_EQ(Live()->State().Curves.nPoints[0], seen);
    EXPECT_FALSE(Live()->Refresh());  // nothing new: no redraw
    // The AutoSave snapshots so far are marked on the test curve.
    EXPECT_EQ(Live()->State().Snapshots.Iterations.size(), size_t(seen / 50));
    Live()->Trigger(kCmdLiveCorrelation);
    EXPECT_EQ(Live()->Figure(), LiveFigure::Correlation);
    Live()->UpdateCommands();
    EXPECT_TRUE(Live()->IsCommandChecked(kCmdLiveCorrelation));
    EXPECT_FALSE(Live()->IsCommandChecked(kCmdLiveRms));
    EXPECT_EQ(Live()->Caption(), "Live Correlation Coefficient");
  });
  host.At(16000, [&] { app_->Net.MaxIterations = app_->Net.Iteration; });
  host.At(1000000, [&] { app_->Run.RunActive = 0; });  // a safety net
  RunTraining(app_->Net, app_->Run, host);
  ASSERT_GT(seen, opened);
  ASSERT_GE(seen, 100);
  EXPECT_EQ(app_->Run.Halts, 0);  // the run never halted
  EXPECT_GE(app_->Net.Iteration, app_->Net.MaxIterations);
  Live()->Refresh();
  EXPECT_EQ(Live()->Follower().Records().size(), size_t(app_->Net.Iteration));
  // Exit closes the window and changes nothing in the run.
  const int32_t active = app_->Run.RunActive, halted = app_->Run.TrainingHalted;
  Live()->Trigger(kCmdGraphExit);
  EXPECT_FALSE(Live()->IsOpen());
  EXPECT_FALSE(Live()->IsVisible());
  EXPECT_EQ(app_->Run.RunActive, active);
  EXPECT_EQ(app_->Run.TrainingHalted, halted);
  // Opened again it shows every record, without reading the store again.
  frame_->Trigger(kCmdLiveCurves);
  EXPECT_TRUE(Live()->IsOpen());
  EXPECT_EQ(Live()->State().Curves.nPoints[0], app_->Net.Iteration);
}

TEST_F(LiveCurvesWindowTest, SaveAsWritesThePictureByItsEnding) {
  Open(5);
  app_->Net.MaxIterations = 30;
  QTimer::singleShot(20000, [this] { app_->Run.RunActive = 0; });  // a safety net
  app_->BackgroundWork();
  frame_->Trigger(kCmdLiveCurves);
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(Live()->State().Curves.nPoints[0], 30);
  script_.AnswerFile(dir_.File("live.png"));
  Live()->Trigger(kCmdGraphSaveAs);
  EXPECT_EQ(script_.Last().text, "Save Live Curves as...");
  EXPECT_EQ(script_.Last().caption,
            "PNG Pictures (*.png)|*.png|SVG Pictures (*.svg)|*.svg|Bitmap Files (*.bmp)|*.bmp|");
  EXPECT_EQ(test::ReadFile(dir_.File("live.png")).substr(1, 3), "PNG");
  script_.AnswerFile(dir_.File("live.svg"));
  Live()->Trigger(kCmdGraphSaveAs);
  const std::string svg = test::ReadFile(dir_.File("live.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Live Root Mean Square Error"), std::string::npos);
  script_.AnswerFile(dir_.File("live.txt"));
  Live()->Trigger(kCmdGraphSaveAs);
  ASSERT_FALSE(script_.Messages().empty());
  EXPECT_EQ(script_.Messages().back().text,
            "Name the picture with the ending of its kind: .png, .svg or .bmp");
  EXPECT_FALSE(test::FileExists(dir_.File("live.txt")));
}

TEST_F(LiveCurvesWindowTest, ANetGraphCommandClosesIt) {
  Open(0);
  test::SteppedHost host(*frame_);
  test::GraphWatcher watcher;
  bool openWhenGraphed = true;
  host.At(100, [&] {
    frame_->Trigger(kCmdLiveCurves);
    EXPECT_EQ(Live()->State().Curves.nCurves, 1);  // no test set: the training curve only
  });
  host.At(300, [&] {
    frame_->Trigger(kCmdGraphErrorHistory);
    openWhenGraphed = Live()->IsOpen();
    frame_->Trigger(kCmdStart);
    app_->Net.MaxIterations = app_->Net.Iteration + 5;
  });
  host.At(1000000, [&] { app_->Run.RunActive = 0; });
  RunTraining(app_->Net, app_->Run, host);
  EXPECT_EQ(watcher.Seen().size(), 1u);
  EXPECT_FALSE(openWhenGraphed);
}

// 720 x 520 where there is room; on a 1280 x 1024 screen at scale factor 2 (640 x 512) the
// window once reached past the right and bottom edges, its legend and status bar cut off.
TEST(LiveCurvesWindowSize, StaysWithinTheDesktop) {
  struct Case {
    int desktopW, desktopH, w, h;
  };
  for (const Case& c : {Case{1920, 1080, 720, 520}, Case{800, 600, 720, 520},
                        Case{640, 512, 576, 460}, Case{400, 300, 360, 270}}) {
    const auto [w, h] = LiveCurvesWindowSize(c.desktopW, c.desktopH);
    EXPECT_EQ(w, c.w) << c.desktopW << " x " << c.desktopH;
    EXPECT_EQ(h, c.h) << c.desktopW << " x " << c.desktopH;
    EXPECT_LE(w, c.desktopW);
    EXPECT_LE(h, c.desktopH);
  }
}

}  // namespace
}  // namespace kova
