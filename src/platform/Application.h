// The application object: the message loop with idle processing, the main window, and the
// primitives the training run's host and the local loops of the browser and graph windows are
// built from. One per process; it makes the QApplication unless one exists already (test mains
// make their own offscreen one).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Types.h"

namespace kova {

class Window;

class Application {
 public:
  Application(int& argc, char** argv, const std::string& name);
  virtual ~Application();
  static Application* Instance();

  // InitMainWindow, then the message loop until Quit; returns the process result.
  int Run();

  virtual void InitMainWindow() = 0;
  // Idle processing; return true to be called again before waiting for messages.
  virtual bool IdleAction(long idleCount);
  // Called by the loop instead of waiting whenever it returns true for WantsBackgroundWork
  // (the training run while RunActive). It may run for long and yield through the primitives.
  virtual bool WantsBackgroundWork() { return false; }
  virtual void BackgroundWork() {}

  // Main window switching. SetMainWindow does not destroy the previous one.
  void SetMainWindow(Window* window);
  Window* MainWindow() const { return main_; }

  // Primitives.
  void DispatchWaiting();          // dispatch every waiting message, never blocks
  void WaitForMessage(int maxMs);  // block until a message arrives or maxMs pass
  // One idle pass: IdleAction(idleCount) and the command enablers of every decorated frame.
  bool Idle(long idleCount = 0);
  // A local loop (browser, graph windows): idle, wait, dispatch until closed becomes true.
  void RunLocalLoop(const bool& closed);
  // Posts a harmless event so that the loop wakes up and idle processing goes on.
  void NudgeIdle();
  // Messages dispatched so far (sent or posted, the wake-up timer of WaitForMessage not
  // counted): unchanged between two moments when no message reached any window in between.
  unsigned long DispatchedCount() const;

  // SIGTERM, SIGHUP and SIGINT no longer end the process at once: each is handed to Terminated
  // on this thread by the message loop (or a training run's dispatch), after every modal dialog
  // has been told to close. Called once, at program entry.
  void CatchTerminationSignals();
  // Default: Quit(128 + signal).
  virtual void Terminated(int signal);
  // The desktop session is ending (logout): return false to ask the session manager to cancel
  // it. Only called when the session manager lets the program ask the user.
  virtual bool SessionEnding() { return true; }
  // The session manager asks the program to save its state without asking the user (a
  // checkpoint, or a shutdown that allows no questions). Default: nothing.
  virtual void SessionSaving() {}
  // The connection to the display is lost (the X server went away): Qt ends the process with
  // exit status 1 as soon as this returns, so nothing may be asked. Default: nothing.
  virtual void DisplayLost() {}

  void Quit(int result = 0);
  bool QuitRequested() const { return quit_; }

  Rect ScreenRect() const;  // the desktop's rectangle
  int ScreenDepth() const;  // bits per pixel of the display

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Window* main_ = nullptr;
  bool quit_ = false;
  int result_ = 0;
};

// The termination signal that was caught (0: none).
int TerminationSignal();

// Monotonic millisecond clock; differences are taken modulo 2^32.
uint32_t NowMs();

// Opens the help viewer on the help file at the section of context (our own format: see
// HelpFile.h). A missing file shows the viewer with a short notice, no message box.
void ShowHelp(const std::string& helpPath, int context);

// Plays a WAV file when the system can; silently does nothing otherwise.
void PlaySoundFile(const std::string& path);

}  // namespace kova
