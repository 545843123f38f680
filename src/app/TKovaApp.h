// TKovaApp, the one application object: it owns the network record and the run state, shows
// the splash, the start-up dialog and the training or recall window in turn, and drives the
// training run from the message loop. The main windows reach it through MainWindowHost, the
// start-up dialog through StartupHost.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/StartupHost.h"
#include "engine/Hosts.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "platform/Application.h"
#include "windows/MainWindowHost.h"

namespace kova {

class FrameWindow;
class RecallWindow;
class TMain;
class TrainWindow;
class Window;

class TKovaApp : public Application, private MainWindowHost, private StartupHost {
 public:
  TKovaApp(int& argc, char** argv);
  ~TKovaApp() override;  // writes kova.cfg

  NetRecord Net;  // the network record (its FileName starts as the command-line network)
  RunState Run;   // RunActive, TrainingHalted, LrcOn, NetSaved, ..., GraphOpen, BrowserOpen

  void InitMainWindow() override;  // splash
  bool IdleAction(long idleCount) override;
  bool WantsBackgroundWork() override;  // RunActive and the training window is up
  void BackgroundWork() override;       // RunTraining with the desktop host
  void StartUp();                       // the start-up dialog as main window
  void BuildTrainingWindow();           // the training window as main window
  void BuildRecallWindow();             // the recall window as main window, after its pass
  void CloseMainWindow();               // takes the current main window out of service
  bool CanClose();                      // the save prompt, then close network
  void OutOfMemory(bool fatal) override;
  // A termination signal: training halts, an unsaved trained network is written to its
  // recovery file (RecoveryFileName, never over the network file), the standard error stream
  // says what was written, and the program ends (the destructor closes the network, writes
  // kova.cfg and says so).
  void Terminated(int signal) override;
  // Logout: the training window's save question, as Exit asks it; false when cancelled.
  bool SessionEnding() override;
  // A session manager's save request (no questions allowed): the recovery file, as on a signal;
  // the training goes on.
  void SessionSaving() override;
  // The display is gone: the training halts, the recovery file is written as on a signal, the
  // network is closed and the temporary directory removed before Qt ends the process.
  void DisplayLost() override;
  void CloseNetworkOp();  // close network (both modes)
  // The training run's host: the loop primitives and the training window.
  TrainingHost& DesktopHost();
  // True once more than 2.5 s have passed since splashStart (the clock wraps modulo 2^32).
  static bool SplashExpired(uint32_t splashStart, uint32_t now);

  // The windows (owned here once created; null when absent).
  FrameWindow* SplashFrame() const { return splashFrame_; }
  FrameWindow* StartupFrame() const { return startupFrame_; }
  TMain* StartupDlg() const { return startupDlg_; }
  TrainWindow* TrainFrame() const { return trainFrame_; }
  RecallWindow* RecallFrame() const { return recallFrame_; }
  bool SplashShowing() const { return splashShowing_; }
  bool StartupShown() const { return startupShown_; }
  // Moves the splash's start time (for tests of its expiry).
  void SetSplashStart(uint32_t ms) { splashStart_ = ms; }

  // The main window's message bar.
  void SetStatusText(const std::string& text);
  // The training window's run figures, when it is up.
  void RefreshResults();

 private:
  // MainWindowHost
  void Restart() override;
  void Exit() override;
  void Help(int context) override;
  void PassIdleTime() override;
  Rect Screen() const override;
  // StartupHost
  void ExitProgram() override;

  void ShowMainWindow(std::unique_ptr<Window> window);

  std::unique_ptr<TrainingHost> host_;
  int terminatedBy_ = 0;  // the signal that ends the program, or 0
  // An unsaved trained network to its recovery file (RecoveryFileName); says so on stderr.
  void WriteRecoveryFile();
  bool splashShowing_ = false;
  uint32_t splashStart_ = 0;
  bool splashDismissed_ = false;  // clicked or a key pressed: the splash ends at once
  bool startupShown_ = false;
  FrameWindow* splashFrame_ = nullptr;
  FrameWindow* startupFrame_ = nullptr;
  TMain* startupDlg_ = nullptr;
  TrainWindow* trainFrame_ = nullptr;
  RecallWindow* recallFrame_ = nullptr;
  std::unique_ptr<Window> mainOwner_;  // the current main window, owned here
  // Main windows taken out by CloseMainWindow: hidden at once, deleted at the next idle pass
  // (the window may be running the command that replaced it).
  std::vector<std::unique_ptr<Window>> retired_;
};

}  // namespace kova
