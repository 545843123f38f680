// AutoSave snapshots in the training window's history graphs, end to end: train with AutoSave,
// open the test RMS error history from the NetGraph menu, click a mark and read its figures in
// the status bar, write it with Enter and with a double click, move with the arrow keys, Save
// Best Snapshot, and switch the marks off. Every written file must equal the store's snapshot.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/TKovaApp.h"
#include "engine/SnapshotChoice.h"
#include "graph/Layout.h"
#include "graph/SnapshotMarks.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "windows/GraphTestSupport.h"
#include "windows/MainWindowTestSupport.h"
#include "windows/NetGraphDlg.h"
#include "windows/TrainWindow.h"

namespace kova {
namespace {

using test::ReadFile;

void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void Click(QWidget* w, Point p, bool twice = false) {
  const QPointF at(p.x, p.y);
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  if (twice) {
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
  }
  ProcessEvents();
}

void Press(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
  ProcessEvents();
}

// The snapshot of `iteration` as the store holds it: the lines after its "ITERATION" line up
// to the next one.
std::string SnapshotText(const std::string& store, int iteration) {
  const std::string text = ReadFile(store);
  const std::string key = "ITERATION " + std::to_string(iteration) + "\n";
  const size_t at = text.rfind(key, 0) == 0 ? 0 : text.find("\n" + key);
  if (at == std::string::npos) return "";
  const size_t begin = at + (at == 0 ? 0 : 1) + key.size();
  const size_t end = text.find("\nITERATION ", begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

class GraphSnapshotsTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    test::NetShape shape;
    shape.testPats = 3;
    shape.maxIterations = 40;
    shape.screenRate = 5;
    shape.saveRate = 7;  // snapshots between the history records of every fifth iteration
    ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
    app_->BuildTrainingWindow();
    QTimer::singleShot(20000, [this] { app_->Run.RunActive = 0; });  // a safety net
    app_->BackgroundWork();
    ASSERT_EQ(app_->Net.Iteration, 40);
  }
};

TEST_F(GraphSnapshotsTest, ClickKeysAndSaveBestWriteTheStoresSnapshots) {
  const std::string store = app_->Run.AutoSaveName;
  std::vector<int32_t> marks;
  std::string status, bestTitle, bestName, saveTitle;
  bool offUnchecked = false;
  test::GraphWatcher watcher([&](NetGraphDlg& f) {
    DumDlg& graph = *f.Graph();
    QWidget* client = graph.Widget();
    ProcessEvents();
    const GraphState& g = graph.State();
    marks = g.Snapshots.Iterations;
    if (marks.size() != 5) return f.CloseRequested();
    const auto at = [&](int k) {
      return Point{ValueToX(g, float(g.Snapshots.Iterations[size_t(k)])),
                   ValueToY(g, g.Snapshots.Y[size_t(k)])};
    };
    // A click beside mark 2 (iteration 21) selects it; Enter writes it.
    Click(client, Point{at(2).x + 2, at(2).y - 1});
    status = f.Bar().Text();
    script_.AnswerFile(dir_.File("click.net"));
    Press(client, Qt::Key_Return);
    if (!script_.Log().empty()) saveTitle = script_.Last().text;
    // The right arrow moves to iteration 28; Enter writes it.
    Press(client, Qt::Key_Right);
    script_.AnswerFile(dir_.File("arrow.net"));
    Press(client, Qt::Key_Return);
    // A double click on mark 0 writes iteration 7.
    script_.AnswerFile(dir_.File("double.net"));
    Click(client, at(0), true);
    script_.AnswerFile(dir_.File("best.net"));
    f.Trigger(kCmdGraphSaveBestSnapshot);
    bestTitle = script_.Last().text;
    bestName = script_.Last().name;
    f.Trigger(kCmdGraphSnapshots);
    f.UpdateCommands();
    offUnchecked = !graph.SnapshotsShown() && f.IsCommandEnabled(kCmdGraphSnapshots);
    f.CloseRequested();
  });
  app_->Run.NetSaved = 0;
  app_->TrainFrame()->Trigger(kCmdGraphTestErrorHistory);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  ASSERT_EQ(marks, (std::vector<int32_t>{7, 14, 21, 28, 35}));
  EXPECT_TRUE(script_.Messages().empty());

  EXPECT_EQ(status.rfind("AutoSave snapshot of iteration 21: training RMS ", 0), 0u) << status;
  EXPECT_NE(status.find("; test RMS "), std::string::npos);
  EXPECT_NE(status.find(" (recorded at iteration 20)"), std::string::npos);
  EXPECT_EQ(saveTitle, "Save Kova Network As...");
  const std::string s21 = SnapshotText(store, 21);
  ASSERT_EQ(s21.rfind("KOVA", 0), 0u);
  EXPECT_EQ(ReadFile(dir_.File("click.net")), s21);
  EXPECT_EQ(ReadFile(dir_.File("arrow.net")), SnapshotText(store, 28));
  EXPECT_EQ(ReadFile(dir_.File("double.net")), SnapshotText(store, 7));
  EXPECT_NE(s21, SnapshotText(store, 28));

  // The best is the snapshot whose record has the lowest test RMS error.
  std::FILE* f = std::fopen(app_->Run.HistoryName.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  const std::vector<HistoryRecord> history = ReadHistory(f);
  std::fclose(f);
  const auto best = ChooseBestSnapshot(marks, history, SnapshotCriterion::TestRms);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(bestTitle,
            "Save Best Snapshot (Iteration " + std::to_string(best->Iteration) + ") As...");
  // The proposed name: the network's, "-best-" and the iteration.
  const std::string file = app_->Net.FileName.substr(app_->Net.FileName.rfind('/') + 1);
  EXPECT_EQ(bestName,
            file.substr(0, file.rfind('.')) + "-best-" + std::to_string(best->Iteration) + ".net");
  EXPECT_EQ(ReadFile(dir_.File("best.net")), SnapshotText(store, best->Iteration));
  EXPECT_TRUE(offUnchecked);
  // Snapshots written from the graph leave the network in memory unsaved: Exit still asks.
  EXPECT_EQ(app_->Run.NetSaved, 0);
  script_.ClearLog();
  script_.AnswerMessage(IDCANCEL);
  app_->TrainFrame()->Trigger(kCmdExit);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "Save Network File?");
}

// The NetGraph command with both RMS error histories: the training curve and the test curve
// from the same store, the AutoSave marks on the test curve, and a legend naming both.
TEST_F(GraphSnapshotsTest, BothErrorHistoriesMarkTheTestCurve) {
  GraphState shown;
  test::GraphWatcher watcher([&](NetGraphDlg& f) {
    ProcessEvents();
    shown = f.Graph()->State();
    f.CloseRequested();
  });
  app_->TrainFrame()->UpdateCommands();
  ASSERT_TRUE(app_->TrainFrame()->IsCommandEnabled(kCmdGraphBothErrorHistories));
  app_->TrainFrame()->Trigger(kCmdGraphBothErrorHistories);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(shown.Kind, GraphKind::RmsBothHistory);
  const CURVE_DEF& c = shown.Curves;
  ASSERT_EQ(c.nCurves, 2);
  EXPECT_EQ(c.Legend[0], "Training");
  EXPECT_EQ(c.Legend[1], "Test");
  EXPECT_EQ(c.Color[0], kBlue);
  EXPECT_EQ(c.Color[1], kRed);
  EXPECT_EQ(c.PenStyle[1], int32_t(PenStyle::Dash));
  std::FILE* f = std::fopen(app_->Run.HistoryName.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  const std::vector<HistoryRecord> history = ReadHistory(f);
  std::fclose(f);
  ASSERT_EQ(size_t(c.nPoints[0]), history.size());
  ASSERT_EQ(size_t(c.nPoints[1]), history.size());
  for (size_t k = 0; k < history.size(); ++k) {
    EXPECT_EQ(c.Y[0][k], history[k].RmsTrain);
    EXPECT_EQ(c.Y[1][k], history[k].RmsTest);
  }
  ASSERT_EQ(shown.Snapshots.Iterations, (std::vector<int32_t>{7, 14, 21, 28, 35}));
  for (size_t k = 0; k < shown.Snapshots.Y.size(); ++k)
    EXPECT_EQ(shown.Snapshots.Y[k], shown.Snapshots.Records[k].RmsTest);
  EXPECT_EQ(shown.LegendOn, 1);
  EXPECT_GT(shown.LegendRect.Width(), 0);
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

TEST(BestSnapshotName, TheNetworksNameBestAndTheIteration) {
  EXPECT_EQ(BestSnapshotName("/home/u/nets/iris.net", 400), "iris-best-400.net");
  EXPECT_EQ(BestSnapshotName("surface", 7), "surface-best-7.net");
  EXPECT_EQ(BestSnapshotName("/a.b/net.v2.net", 5), "net.v2-best-5.net");
  EXPECT_EQ(BestSnapshotName("", 5), "untitled-best-5.net");
}

}  // namespace
}  // namespace kova
