// TKovaApp: construction and the configuration file, the splash, the start-up window, the
// change of main window at idle time (load, then the training or recall window), closing, the
// host interface of the main windows and the desktop host of the training run.
#include "app/TKovaApp.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/TMain.h"
#include "dialogs/StatusDlg.h"
#include "engine/LoadSequence.h"
#include "engine/TrainingRun.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"
#include "platform/Frame.h"
#include "platform/Interaction.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "windows/RecallWindow.h"
#include "windows/SaveCommands.h"
#include "windows/TrainWindow.h"

namespace kova {

namespace {

// The splash shows until the first idle pass more than 2.5 seconds after it appeared.
constexpr uint32_t kSplashMs = 2500;
// While the splash shows, each idle pass waits at most this long for input.
constexpr uint32_t kSplashPollMs = 20;

// The load sequence's host: the "Network Load Status" window above the main window while the
// load runs, and the core's messages as message boxes.
class DesktopLoadHost : public LoadHost {
 public:
  explicit DesktopLoadHost(TKovaApp& app) : app_(app) {}
  ~DesktopLoadHost() override { CloseStatus(); }

  void ShowStatus(const std::string& text) override {
    if (!status_) {
      status_ = std::make_unique<StatusDlg>(app_.MainWindow());
      status_->CreateModeless();
    }
    status_->SetStatus(text);
  }
  void CloseStatus() override { status_.reset(); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    kova::ShowMessage(app_.MainWindow(), text, caption, Icon::Exclamation, Buttons::Ok);
  }

 private:
  TKovaApp& app_;
  std::unique_ptr<StatusDlg> status_;
};

// The panel's run figures are redrawn at most this often: a small network reaches thousands
// of screen updates a second, far more than a screen shows, and redrawing every one of them
// would slow its training by a third. The history store still gets every screen update.
constexpr uint32_t kPanelRefreshMs = 40;
// While the run trains, idle passes that would find nothing new come at least this far apart.
constexpr uint32_t kRunIdleMs = 40;

// The training run's host: the application's loop primitives and the training window.
class DesktopTrainingHost : public TrainingHost {
 public:
  explicit DesktopTrainingHost(TKovaApp& app) : app_(app) {}

  uint32_t NowMs() override { return kova::NowMs(); }
  // Idle processing comes before a halt is waited out and at the run's rarer steps: the panel
  // shows the latest figures there. The run's first iterations end every batch with idle
  // processing, and trained one pattern per update a small network closes thousands of
  // batches a millisecond: while the run trains, an idle pass that would find what the last
  // one found (no message dispatched since, the same iteration and run flags, less than
  // kRunIdleMs later) is left out, and so is a dispatch in the same millisecond as the last.
  void Idle() override {
    FlushResults();
    const IdleState state = CurrentIdleState();
    if (!app_.Run.TrainingHalted && state == lastIdle_ && kova::NowMs() - lastIdleMs_ < kRunIdleMs)
      return;
    app_.Idle();
    lastIdle_ = CurrentIdleState();  // what the pass itself sent is not news for the next
    lastIdleMs_ = kova::NowMs();
  }
  void DispatchPending() override {
    const uint32_t now = kova::NowMs();
    if (!app_.Run.TrainingHalted && now == lastDispatchMs_ && dispatchedOnce_) return;
    lastDispatchMs_ = now;
    dispatchedOnce_ = true;
    app_.DispatchWaiting();
  }
  void WaitForEvents(int maxMs) override { app_.WaitForMessage(maxMs); }
  bool QuitRequested() override { return app_.QuitRequested(); }
  void SetStatusText(const std::string& text) override { app_.SetStatusText(text); }
  void RefreshResults() override {
    const uint32_t now = kova::NowMs();
    if (now - lastRefresh_ < kPanelRefreshMs) {
      pending_ = true;
      return;
    }
    lastRefresh_ = now;
    pending_ = false;
    app_.RefreshResults();
  }
  // The figures of a screen update that was not drawn yet.
  void FlushResults() {
    if (!pending_) return;
    pending_ = false;
    lastRefresh_ = kova::NowMs();
    app_.RefreshResults();
  }
  void SetWaitCursor(bool wait) override { kova::SetWaitCursor(wait); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    kova::ShowMessage(app_.MainWindow(), text, caption, Icon::Exclamation, Buttons::Ok);
  }

 private:
  // What the command enablers and the idle work depend on besides the windows' own state.
  struct IdleState {
    unsigned long dispatched = 0;
    int32_t iteration = -1;
    int32_t lrcOn = 0, snapshotTaken = 0, runActive = 0, runComplete = 0, views = 0;
    bool operator==(const IdleState&) const = default;
  };
  IdleState CurrentIdleState() const {
    const RunState& run = app_.Run;
    return {app_.DispatchedCount(),
            app_.Net.Iteration,
            run.LrcOn,
            run.SnapshotTaken,
            run.RunActive,
            run.RunComplete,
            run.GraphOpen * 2 + run.BrowserOpen};
  }

  TKovaApp& app_;
  uint32_t lastRefresh_ = kova::NowMs() - kPanelRefreshMs;
  bool pending_ = false;
  IdleState lastIdle_;
  uint32_t lastIdleMs_ = 0;
  uint32_t lastDispatchMs_ = 0;
  bool dispatchedOnce_ = false;
};

// The start-up frame: its close box is the dialog's Exit button.
class StartupFrameWindow : public FrameWindow {
 public:
  explicit StartupFrameWindow(std::unique_ptr<TMain> dlg)
      : FrameWindow(nullptr, "", std::move(dlg), true) {}
  void CloseRequested() override { static_cast<TMain*>(Client())->Cancel(); }
};

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TKovaApp::TKovaApp(int& argc, char** argv) : Application(argc, argv, "KOVA") {
  res::RegisterAll();
  Net.FileName = ThisProgram().CmdLineNet;
  Net.RecallFiles = DataFiles{"", "", 1, 1};
  Net.RunMode = kNoMode;
  Net.StorageReady = 0;
  Run.NetSaved = 1;
  host_ = std::make_unique<DesktopTrainingHost>(*this);
  // File dialogs start where the user's files are, never in the program's own folders.
  SetFileDialogDirectory([this] { return FileDialogStartDir(Net.FileName); });
}

TKovaApp::~TKovaApp() {
  // Stores and storage of a network still open (the program was told to end mid-session).
  CloseNetworkOp();
  retired_.clear();
  mainOwner_.reset();
  WriteConfig();
  SetFileDialogDirectory(nullptr);
  if (terminatedBy_)
    std::fprintf(stderr, "kova: wrote %s/kova.cfg\n", ThisProgram().ConfigDir.c_str());
}

bool TKovaApp::SplashExpired(uint32_t splashStart, uint32_t now) {
  return now - splashStart > kSplashMs;
}

void TKovaApp::InitMainWindow() {
  auto splash = std::make_unique<TSplashWindow>();
  const int pw = splash->PictureWidth();
  const int ph = splash->PictureHeight();
  auto frame = std::make_unique<FrameWindow>(nullptr, "", std::move(splash), true);
  frame->SetIcon("KOVA");
  // A click on the splash or a key ends it at the next idle pass.
  frame->SetBare([this] { splashDismissed_ = true; });
  // The picture, not the window with its margin, is centred; on a small screen the position
  // is negative and the screen edges clip the picture.
  const Rect screen = ScreenRect();
  frame->Create();
  frame->MoveTo(screen.x + (screen.w - pw) / 2, screen.y + (screen.h - ph) / 2);
  frame->Show();
  splashFrame_ = frame.get();
  SetMainWindow(frame.get());
  mainOwner_ = std::move(frame);
  splashShowing_ = true;
  splashDismissed_ = false;
  splashStart_ = NowMs();
}

bool TKovaApp::IdleAction(long idleCount) {
  // Windows taken out of service by CloseMainWindow are deleted here, outside their handlers.
  retired_.clear();
  bool more = false;
  if (splashShowing_) {
    const uint32_t shown = NowMs() - splashStart_;
    if (!splashDismissed_ && !SplashExpired(splashStart_, splashStart_ + shown)) {
      // Idle processing must go on until the splash time is up; waiting for input meanwhile
      // (a few milliseconds at a time) keeps the loop from spinning.
      WaitForMessage(int(std::min<uint32_t>(kSplashMs + 1 - shown, kSplashPollMs)));
      more = true;
    } else {
      splashShowing_ = false;
      StartUp();
    }
  } else if (startupShown_ && startupDlg_ && startupDlg_->RunRequested) {
    startupDlg_->RunRequested = 0;
    const int32_t mode = Net.RunMode;
    if (mode == kTrainingMode || mode == kRecallMode) {
      DesktopLoadHost loadHost(*this);
      const int loaded = Load(Net, loadHost);
      loadHost.CloseStatus();
      if (loaded) {
        if (mode == kTrainingMode) {
          BuildTrainingWindow();
        } else {
          BuildRecallWindow();
        }
        startupShown_ = false;
      }
    }
  }
  retired_.clear();  // the splash or start-up window this pass replaced
  return Application::IdleAction(idleCount) || more;
}

bool TKovaApp::WantsBackgroundWork() {
  return Run.RunActive && !Run.QuitLoop && trainFrame_ && Net.RunMode == kTrainingMode &&
         Net.StorageReady == 1 && !QuitRequested();
}

void TKovaApp::BackgroundWork() {
  RunTraining(Net, Run, *host_);
  // The run has ended or handed back: the panel shows where it stopped.
  static_cast<DesktopTrainingHost&>(*host_).FlushResults();
}

void TKovaApp::StartUp() {
  auto dlg = std::make_unique<TMain>(&Net, static_cast<StartupHost*>(this));
  TMain* startup = dlg.get();
  auto frame = std::make_unique<StartupFrameWindow>(std::move(dlg));
  startup->AttachFrame(frame.get());
  FrameWindow* f = frame.get();
  ShowMainWindow(std::move(frame));
  f->SetIcon("KOVA");
  const Rect screen = ScreenRect();
  f->Create();
  f->MoveTo(screen.x + screen.w / 8, screen.y + screen.h / 8);
  f->Show();
  f->FixSize();  // the dialog is laid out for one size
  startupFrame_ = f;
  startupDlg_ = startup;
  startupShown_ = true;

  const std::string sound = ThisProgram().ProgramDir + "/KOWELC.WAV";
  if (FileExists(sound)) PlaySoundFile(sound);

  if (const char* smoke = std::getenv("KOVA_SMOKE_TEST"); smoke && *smoke) {
    DispatchWaiting();
    std::printf("kova: start-up window shown: %s\n", startupFrame_->Caption().c_str());
    std::fflush(stdout);
    Quit(0);
  }
}

void TKovaApp::BuildTrainingWindow() {
  auto window = std::make_unique<TrainWindow>(static_cast<MainWindowHost&>(*this), Net, Run);
  TrainWindow* w = window.get();
  ShowMainWindow(std::move(window));
  trainFrame_ = w;
  w->Open();
}

void TKovaApp::BuildRecallWindow() {
  auto window = std::make_unique<RecallWindow>(static_cast<MainWindowHost&>(*this), Net, Run);
  RecallWindow* w = window.get();
  ShowMainWindow(std::move(window));
  recallFrame_ = w;
  w->Open();
}

// The current main window is retired and window takes its place.
void TKovaApp::ShowMainWindow(std::unique_ptr<Window> window) {
  CloseMainWindow();
  SetMainWindow(window.get());
  mainOwner_ = std::move(window);
}

void TKovaApp::CloseMainWindow() {
  SetMainWindow(nullptr);
  splashFrame_ = nullptr;
  startupFrame_ = nullptr;
  startupDlg_ = nullptr;
  trainFrame_ = nullptr;
  recallFrame_ = nullptr;
  if (!mainOwner_) return;
  // The window may be running the handler that closes it (Restart from its menu): hide it now
  // and delete it at the next idle pass.
  mainOwner_->Hide();
  retired_.push_back(std::move(mainOwner_));
}

bool TKovaApp::CanClose() {
  const bool asked = OfferToSave(
      MainWindow(), Net, Run, [this] { return trainFrame_ ? trainFrame_->SaveNetwork() : false; });
  if (!asked) return false;
  CloseNetworkOp();
  return true;
}

void TKovaApp::OutOfMemory(bool fatal) {
  ShowMessage(MainWindow(), "Kova has run out of memory!", "Kova Error");
  if (!fatal) return;
  ShowMessage(MainWindow(), "FATAL - Aborting Session!", "Kova Error");
  Quit(1);
}

void TKovaApp::WriteRecoveryFile() {
  if (HasUnsavedTraining(Net, Run) && Net.StorageReady == 1) {
    const std::string path = RecoveryFileName(AbsolutePath(Net.FileName));
    if (WriteNetwork(path, Net))
      std::fprintf(stderr, "kova: wrote the unsaved trained network to %s\n", path.c_str());
    else
      std::fprintf(stderr, "kova: could not write the unsaved trained network to %s\n",
                   path.c_str());
  }
  std::fflush(stderr);
}

void TKovaApp::Terminated(int signal) {
  terminatedBy_ = signal;
  std::fprintf(stderr, "kova: ending on signal %d (%s)\n", signal, strsignal(signal));
  if (Net.RunMode == kTrainingMode) Run.TrainingHalted = 1;
  WriteRecoveryFile();
  // The run returns at its next step; the loop ends and the destructor closes the network.
  Quit(128 + signal);
}

void TKovaApp::DisplayLost() {
  std::fputs("kova: the connection to the display was lost\n", stderr);
  if (Net.RunMode == kTrainingMode) Run.TrainingHalted = 1;
  WriteRecoveryFile();
  // The process ends at once (exit status 1): the temporary files go now.
  CloseNetworkOp();
  RemovePrivateTempDir();
}

void TKovaApp::SessionSaving() { WriteRecoveryFile(); }

bool TKovaApp::SessionEnding() {
  if (!trainFrame_) return true;
  trainFrame_->Halt();
  return trainFrame_->OfferToSave();
}

void TKovaApp::CloseNetworkOp() {
  // Both modes: the training stores are closed and deleted, the run-time storage released,
  // RunMode back to 3 and Iteration to 0; nothing happens when no network is loaded.
  CloseNetwork(Net, Run);
}

void TKovaApp::Restart() {
  CloseNetworkOp();
  StartUp();
}

void TKovaApp::Exit() {
  CloseNetworkOp();
  CloseMainWindow();
  Quit(0);
}

void TKovaApp::Help(int context) { ShowHelp(ThisProgram().HelpPath, context); }

void TKovaApp::PassIdleTime() { Application::Idle(); }

Rect TKovaApp::Screen() const { return ScreenRect(); }

void TKovaApp::ExitProgram() {
  if (CanClose()) Quit(0);
}

TrainingHost& TKovaApp::DesktopHost() { return *host_; }

void TKovaApp::SetStatusText(const std::string& text) {
  if (trainFrame_)
    trainFrame_->SetStatusText(text);
  else if (recallFrame_)
    recallFrame_->SetStatusText(text);
}

void TKovaApp::RefreshResults() {
  if (trainFrame_) trainFrame_->RefreshResults();
}

}  // namespace kova
