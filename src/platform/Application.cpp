// The application object over QApplication: the message loop with idle processing, the
// primitives the training run and the local loops use, and the process-wide services (clock,
// wait cursor, help viewer, sound).
#include "platform/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/Frame.h"
#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"
#include "platform/PlatformImpl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

namespace kova {

namespace {

Application* instance = nullptr;

// The self-pipe of the termination signals: the handler writes the signal's number, the
// message loop reads it.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t caughtSignal = 0;

void OnTerminationSignal(int signal) {
  caughtSignal = signal;
  const unsigned char byte = static_cast<unsigned char>(signal);
  const int saved = errno;
  if (signalPipe[1] >= 0) (void)!::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// Qt's X11 platform ends the process with exit(1) right after this warning when the display
// connection is lost (the server died or the session ended); the application hears of it first.
QtMessageHandler previousMessageHandler = nullptr;
bool displayLost = false;

void WatchForLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && !displayLost && instance &&
      text.startsWith(QStringLiteral("The X11 connection broke"))) {
    displayLost = true;
    instance->DisplayLost();
  }
  if (previousMessageHandler)
    previousMessageHandler(type, context, text);
  else
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Every modal dialog and message box is rejected, so that the loops they run return.
void RejectModalDialogs() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<QDialog*>(w);
    if (d && d->isVisible() && d->isModal()) d->reject();
  }
}

// Counts the messages dispatched, so that the loops know when to restart their idle count.
// The wake-up timer of WaitForMessage is not a message.
class DispatchCounter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != wakeTimer && e->type() != QEvent::DeferredDelete) ++count;
    return false;
  }
  unsigned long count = 0;
  QObject* wakeTimer = nullptr;
};

}  // namespace

struct Application::Impl {
  std::unique_ptr<QApplication> ownApp;
  std::unique_ptr<QSocketNotifier> signalNotifier;
  DispatchCounter counter;
  QTimer wakeTimer;
  QObject nudgeTarget;

  // Dispatches what is waiting; true when any message was dispatched.
  bool Dispatch(Application& app) {
    unsigned long before = counter.count;
    app.DispatchWaiting();
    return counter.count != before;
  }
};

Application::Application(int& argc, char** argv, const std::string& name)
    : impl_(std::make_unique<Impl>()) {
  if (!QApplication::instance()) impl_->ownApp = std::make_unique<QApplication>(argc, argv);
  instance = this;
  QCoreApplication::setApplicationName(ToQ(name));
  // Closing a window never ends the program behind the application's back.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt takes the process locale from the environment; numbers in files stay in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  impl_->wakeTimer.setSingleShot(true);
  impl_->counter.wakeTimer = &impl_->wakeTimer;
  QCoreApplication::instance()->installEventFilter(&impl_->counter);
#ifndef QT_NO_SESSIONMANAGER
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &impl_->nudgeTarget,
                   [this](QSessionManager& manager) {
                     if (manager.allowsInteraction()) {
                       if (!SessionEnding()) manager.cancel();
                       manager.release();
                     } else {
                       SessionSaving();
                     }
                   });
  QObject::connect(qApp, &QGuiApplication::saveStateRequest, &impl_->nudgeTarget,
                   [this](QSessionManager&) { SessionSaving(); });
#endif
  previousMessageHandler = qInstallMessageHandler(WatchForLostDisplay);
}

void Application::CatchTerminationSignals() {
  if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  impl_->signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, &impl_->nudgeTarget,
                   [this]() {
                     unsigned char byte = 0;
                     int signal = 0;
                     while (::read(signalPipe[0], &byte, 1) == 1) signal = byte;
                     if (signal == 0) return;
                     RejectModalDialogs();
                     Terminated(signal);
                   });
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

void Application::Terminated(int signal) { Quit(128 + signal); }

int TerminationSignal() { return caughtSignal; }

Application::~Application() {
  qInstallMessageHandler(previousMessageHandler);
  previousMessageHandler = nullptr;
  impl_->signalNotifier.reset();
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(&impl_->counter);
  if (instance == this) instance = nullptr;
}

Application* Application::Instance() { return instance; }

bool Application::IdleAction(long idleCount) {
  (void)idleCount;
  return false;
}

void Application::SetMainWindow(Window* window) { main_ = window; }

int Application::Run() {
  InitMainWindow();
  long idleCount = 0;
  while (!quit_) {
    if (WantsBackgroundWork()) {
      BackgroundWork();
      idleCount = 0;
      continue;
    }
    // At the top of the loop no handler is running: windows destroyed meanwhile can go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool more = Idle(idleCount++);
    if (impl_->Dispatch(*this)) {
      idleCount = 0;
      continue;
    }
    if (more || quit_ || WantsBackgroundWork()) continue;
    WaitForMessage(-1);
    idleCount = 0;
  }
  return result_;
}

void Application::DispatchWaiting() {
  // Everything waiting now, and what its handlers post, bounded to a few milliseconds so a
  // stream of repaints cannot hold the caller.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Application::WaitForMessage(int maxMs) {
  if (quit_) return;
  if (maxMs >= 0) impl_->wakeTimer.start(maxMs);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  impl_->wakeTimer.stop();
}

bool Application::Idle(long idleCount) {
  bool more = IdleAction(idleCount);
  // The enablers of every visible decorated frame (the list may change while they run).
  std::vector<DecoratedFrame*> frames = DecoratedFrame::All();
  for (DecoratedFrame* f : frames) {
    const auto& all = DecoratedFrame::All();
    if (std::find(all.begin(), all.end(), f) != all.end() && f->IsVisible()) f->UpdateCommands();
  }
  return more;
}

void Application::RunLocalLoop(const bool& closed) {
  long idleCount = 0;
  while (!closed && !quit_) {
    bool more = Idle(idleCount++);
    if (impl_->Dispatch(*this)) {
      idleCount = 0;
      continue;
    }
    if (closed || quit_) break;
    if (more) continue;
    WaitForMessage(-1);
    idleCount = 0;
  }
}

unsigned long Application::DispatchedCount() const { return impl_->counter.count; }

void Application::NudgeIdle() {
  QCoreApplication::postEvent(&impl_->nudgeTarget, new QEvent(QEvent::User));
}

void Application::Quit(int result) {
  quit_ = true;
  result_ = result;
  NudgeIdle();  // wakes a loop that waits for a message
}

Rect Application::ScreenRect() const {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return Rect{0, 0, 1024, 768};
  QRect r = s->availableGeometry();
  return Rect{r.x(), r.y(), r.width(), r.height()};
}

int Application::ScreenDepth() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->depth() : 24;
}

// ---------------------------------------------------------------------------------------------

uint32_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms =
      static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

void PlaySoundFile(const std::string& path) {
  // No sound output without a multimedia library; the welcome sound is optional.
  (void)path;
}

void ShowHelp(const std::string& helpPath, int context) {
  HelpViewer* viewer = HelpViewerForRequest();
  HelpFile file;
  if (!ReadHelpFile(helpPath, &file))
    viewer->SetFile(HelpFile(), ToQ("The help file " + helpPath + " could not be opened."));
  else
    viewer->SetFile(std::move(file), QString());
  viewer->ShowContext(context);
}

}  // namespace kova
