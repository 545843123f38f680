// The application object: the local loop, idle processing with the frames' enablers, Quit,
// the message loop with background work, termination signals, and the clock.
#include "platform/Application.h"

#include <csignal>
#include <vector>

#include "platform/Frame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace kova {
namespace {

class TestApp : public Application {
 public:
  TestApp() : Application(argc_, nullptr, "KovaTest") {}
  void InitMainWindow() override { initialised = true; }
  bool IdleAction(long idleCount) override {
    idleCounts.push_back(idleCount);
    if (onIdle) onIdle(idleCount);
    return idleCount < moreIdle;
  }
  bool WantsBackgroundWork() override { return work > 0; }
  void BackgroundWork() override {
    --work;
    DispatchWaiting();  // as the training run yields
    if (work == 0) Quit(3);
  }
  bool initialised = false;
  long moreIdle = 0;
  int work = 0;
  std::vector<long> idleCounts;
  std::function<void(long)> onIdle;

 private:
  static inline int argc_ = 0;
};

// A termination signal reaches Terminated from the message loop, after the modal dialog that
// was running has been closed; by default the loop then ends with 128 + the signal.
TEST(Application, TerminationSignalClosesModalDialogsAndEndsTheLoop) {
  class SignalledApp : public TestApp {
   public:
    void Terminated(int signal) override {
      received = signal;
      dialogOpenThen = dialog && dialog->isVisible();
      Application::Terminated(signal);
    }
    QDialog* dialog = nullptr;
    int received = 0;
    bool dialogOpenThen = true;
  };
  SignalledApp app;
  app.CatchTerminationSignals();
  QDialog dialog;
  app.dialog = &dialog;
  QTimer::singleShot(0, [] { std::raise(SIGTERM); });
  dialog.exec();  // ends once the signal has been handled
  EXPECT_EQ(app.received, SIGTERM);
  EXPECT_FALSE(app.dialogOpenThen);
  EXPECT_EQ(TerminationSignal(), SIGTERM);
  EXPECT_EQ(app.Run(), 128 + SIGTERM);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
}

TEST(Application, LocalLoopEndsWhenItsFlagIsSet) {
  TestApp app;
  app.moreIdle = 2;  // asks for two more passes each time the count restarts
  bool closed = false;
  QTimer::singleShot(30, [&closed]() { closed = true; });
  uint32_t start = NowMs();
  app.RunLocalLoop(closed);
  EXPECT_TRUE(closed);
  EXPECT_GE(NowMs() - start, 25u);
  // Idle passes count up from 0 and start again at 0 after a dispatched message.
  ASSERT_GE(app.idleCounts.size(), 3u);
  EXPECT_EQ(app.idleCounts[0], 0);
  EXPECT_EQ(app.idleCounts[1], 1);
  EXPECT_EQ(app.idleCounts[2], 2);
}

TEST(Application, QuitEndsALocalLoopAndNudgeKeepsIdleGoing) {
  TestApp app;
  int nudges = 0;
  app.onIdle = [&](long) {
    if (++nudges < 5)
      app.NudgeIdle();
    else
      app.Quit();
  };
  bool closed = false;
  app.RunLocalLoop(closed);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(nudges, 5);
}

TEST(Application, IdleRunsTheEnablersOfVisibleFrames) {
  struct Target : CommandTarget {
    void Command(int) override {}
    void EnableCommand(CommandEnabler& ce) override { ce.Enable(allow); }
    bool allow = true;
  } target;
  TestApp app;
  DecoratedFrame shown(nullptr, "Shown", std::make_unique<Window>(), false);
  DecoratedFrame hidden(nullptr, "Hidden", std::make_unique<Window>(), false);
  for (DecoratedFrame* f : {&shown, &hidden}) {
    f->SetMenu({{"&File", {{301, "&Open"}}}});
    f->SetCommandTarget(&target);
    f->Create();
  }
  shown.Show();
  target.allow = false;
  app.Idle();
  EXPECT_FALSE(shown.IsCommandEnabled(301));
  EXPECT_TRUE(hidden.IsCommandEnabled(301));
}

TEST(Application, RunInitialisesThenDoesBackgroundWorkUntilQuit) {
  TestApp app;
  app.work = 3;
  EXPECT_EQ(app.Run(), 3);
  EXPECT_TRUE(app.initialised);
  EXPECT_EQ(app.work, 0);
  EXPECT_EQ(Application::Instance(), &app);
}

TEST(Application, WaitForMessageReturnsWithinItsLimit) {
  TestApp app;
  uint32_t start = NowMs();
  app.WaitForMessage(20);
  uint32_t waited = NowMs() - start;
  EXPECT_LT(waited, 1000u);
}

TEST(Application, NowMsIsMonotonicMilliseconds) {
  uint32_t a = NowMs();
  uint32_t prev = a;
  for (int i = 0; i < 1000; ++i) {
    uint32_t now = NowMs();
    EXPECT_LE(static_cast<uint32_t>(now - prev), 1000u);  // never steps back (mod 2^32)
    prev = now;
  }
  QTimer t;
  bool fired = false;
  QTimer::singleShot(15, [&fired]() { fired = true; });
  while (!fired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  uint32_t elapsed = NowMs() - a;
  EXPECT_GE(elapsed, 14u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
}  // namespace kova
