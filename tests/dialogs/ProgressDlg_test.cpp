// The progress dialog of the long analyses: the work runs on a thread of its own while the
// dialog shows its percent and closes by itself; Cancel and Escape stop the work; quick work
// shows no dialog.
#include "dialogs/ProgressDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"

namespace kova {
namespace {

std::string Text(int percent) { return "Steps Done " + std::to_string(percent) + "%"; }

// Runs the events (the dialog's timer among them) until the dialog closes, at most 10 s.
void RunUntilClosed(Dialog& d) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!d.IsClosed() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class ProgressDlgTest : public testing::Test {
 protected:
  void SetUp() override { SetProgressDialogDelay(0); }
  void TearDown() override { SetProgressDialogDelay(250); }
  ScriptedInteraction ui;
};

// The work reports 0, 5, ... 100 percent from another thread; the dialog shows each value it
// sees in its text and bar, and closes by itself once the work has returned.
TEST_F(ProgressDlgTest, ShowsThePercentAndClosesWhenTheWorkIsDone) {
  const std::thread::id gui = std::this_thread::get_id();
  std::thread::id workThread;
  std::set<int> seen;
  std::string caption, last;
  std::atomic<int> shown{-1};  // the bar's value as the dialog last showed it
  ui.AnswerDialog([&](Dialog& d) {
    caption = d.Caption();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d.IsClosed() && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      seen.insert(d.ItemValue(kCtlProgressBar));
      shown.store(d.ItemValue(kCtlProgressBar));
      last = d.GetItemText(kCtlProgressText);
    }
  });
  // At 25, 50 and 75 percent the work waits until the dialog shows the value, so that a slow
  // machine cannot run the work through between two of the dialog's ticks.
  const auto waitUntilShown = [&](int k) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shown.load() != k && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  const int result = RunWithProgress(nullptr, "Long Work", Text,
                                     [&](const ProgressFn& progress, const CancelFn& cancelled) {
                                       workThread = std::this_thread::get_id();
                                       for (int k = 0; k <= 100 && !cancelled(); k += 5) {
                                         progress(k);
                                         if (k % 25 == 0 && k > 0 && k < 100) waitUntilShown(k);
                                         std::this_thread::sleep_for(std::chrono::milliseconds(15));
                                       }
                                       return 7;
                                     });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(caption, "Long Work");
  EXPECT_NE(workThread, gui);
  EXPECT_EQ(last, "Steps Done 100%");
  EXPECT_EQ(*seen.rbegin(), 100);
  for (int k : {25, 50, 75}) EXPECT_EQ(seen.count(k), 1u) << k << " % was not shown";
  EXPECT_TRUE(ui.AllAnswersUsed());
}

// Cancel, Escape or the close box stop the work, which sees cancelled() and returns at once.
TEST_F(ProgressDlgTest, CancelEscapeAndTheCloseBoxStopTheWork) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    ui.AnswerDialog([how](Dialog& d) {
      QCoreApplication::processEvents();
      if (how == 0) {
        d.Press(IDCANCEL);
      } else if (how == 1) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.Widget(), &escape);
      } else {
        d.CloseRequested();
      }
      RunUntilClosed(d);
    });
    bool stopped = false;
    const int result = RunWithProgress(
        nullptr, "Long Work", Text, [&](const ProgressFn&, const CancelFn& cancelled) {
          while (!cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          stopped = true;
          return 1;
        });
    EXPECT_EQ(result, kAnalysisCancelled);
    EXPECT_TRUE(stopped);
  }
}

// Work done within the delay shows no dialog.
TEST_F(ProgressDlgTest, QuickWorkShowsNoDialog) {
  SetProgressDialogDelay(5000);
  const int result = RunWithProgress(nullptr, "Long Work", Text,
                                     [](const ProgressFn&, const CancelFn&) { return 3; });
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(ui.Log().empty());
}

}  // namespace
}  // namespace kova
