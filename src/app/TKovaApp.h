// TKovaApp, the one application object: it owns the network record and the run state, shows
// the splash, the start-up dialog and the training or recall window in turn, drives the
// training run from the message loop, and is the command target of both main windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Hosts.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "platform/Application.h"
#include "platform/Commands.h"

namespace kova {

class DecoratedFrame;
class FrameWindow;
class TMain;
class TrainRunDlg;
class RecallRunDlg;
class Window;

class TKovaApp : public Application, public CommandTarget {
 public:
  TKovaApp(int& argc, char** argv);
  ~TKovaApp() override;  // writes kova.cfg
  static TKovaApp* App() { return static_cast<TKovaApp*>(Application::Instance()); }

  NetRecord Net;  // the network record (its FileName starts as the command-line network)
  RunState Run;   // RunActive, TrainingHalted, LrcOn, NetSaved, ..., GraphOpen, BrowserOpen

  // --- application shell (app/TKovaApp.cpp) ---
  void InitMainWindow() override;  // splash
  bool IdleAction(long idleCount) override;
  bool WantsBackgroundWork() override;  // RunActive and the training window is up
  void BackgroundWork() override;       // RunTraining with the desktop host
  void StartUp();                       // the start-up dialog as main window
  void CloseMainWindow();               // destroys the current main window
  bool CanClose();                      // the save prompt, then close network
  void HaltTraining();                  // RunMode 1: TrainingHalted, "Network Training Halted"
  void OutOfMemory(bool fatal);
  void CloseNetworkOp();  // close network (both modes)
  void OpenHelp(int context);
  TrainingHost& DesktopHost();
  // True once more than 2.5 s have passed since splashStart (the clock wraps modulo 2^32).
  static bool SplashExpired(uint32_t splashStart, uint32_t now);

  bool SplashShowing = false;
  uint32_t SplashStart = 0;
  bool StartupShown = false;
  std::string TransSummaryText;
  bool IconCaption = false;

  // --- training and recall windows (windows/TrainWindow.cpp, windows/RecallWindow.cpp) ---
  void BuildTrainingWindow();
  void BuildRecallWindow();
  void Command(int id) override;
  void EnableCommand(CommandEnabler& ce) override;
  bool SaveNetwork();  // false when not saved
  bool SaveNetworkAs();
  void ExitCommand();
  void RestartCommand();
  void RefreshDefinition();
  void RefreshControls();
  void RefreshResults();
  void SetStatusText(const std::string& text);  // the main window's message bar

  // --- information browser (windows/InfoBrowser.cpp) ---
  // Shows the report file in the browser and returns when the browser closes (the file is
  // deleted then).
  void ShowReport(const std::string& fileName, const std::string& title, int width);

  // The windows (owned by the platform's window tree once created; null when absent).
  FrameWindow* SplashFrame = nullptr;
  FrameWindow* StartupFrame = nullptr;
  TMain* StartupDlg = nullptr;
  DecoratedFrame* TrainFrame = nullptr;
  TrainRunDlg* TrainPanel = nullptr;
  DecoratedFrame* RecallFrame = nullptr;
  RecallRunDlg* RecallPanel = nullptr;

 private:
  std::unique_ptr<TrainingHost> host_;
  std::unique_ptr<Window> mainOwner_;  // the current main window, owned here
  // Main windows taken out by CloseMainWindow: hidden at once, deleted at the next idle pass
  // (the window may be running the command that replaced it).
  std::vector<std::unique_ptr<Window>> retired_;
  friend class TMain;
};

}  // namespace kova
