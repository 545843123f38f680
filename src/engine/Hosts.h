// What the core asks of whoever runs it: the desktop program, kova-cli or a test. The core
// never prints or shows anything itself; every text goes through one of these.
#pragma once

#include <cstdint>
#include <string>

namespace kova {

// Message boxes of the core: one OK button and the exclamation icon.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

// The load sequence's status window (one text line) and its messages.
class LoadHost : public MessageSink {
 public:
  virtual void ShowStatus(const std::string& text) { (void)text; }  // opens the window first time
  virtual void CloseStatus() {}
  // Asked between the steps and (through SetDataReadInterrupt) while the data is read: true
  // ends the load at once, without a message and without storage.
  virtual bool Cancelled() { return false; }
};

// The user interface as the training run sees it. All calls come from the one thread.
class TrainingHost : public MessageSink {
 public:
  virtual uint32_t NowMs() = 0;      // millisecond clock; differences are taken mod 2^32
  virtual void Idle() {}             // one pass of idle processing (command enablers ...)
  virtual void DispatchPending() {}  // dispatch every waiting event; user commands run here
  virtual void WaitForEvents(int maxMs) { (void)maxMs; }  // halted: block until an event or maxMs
  virtual bool QuitRequested() { return false; }          // the message loop was told to end
  virtual void SetStatusText(const std::string& text) { (void)text; }
  virtual void RefreshResults() {}  // the panel's results refresh, at every screen update
  virtual void SetWaitCursor(bool wait) { (void)wait; }
  // True: every Yield dispatches (tests). False: dispatch at most every few milliseconds, so a
  // Yield with nothing to do costs a counter decrement.
  virtual bool DispatchEveryYield() const { return false; }
};

}  // namespace kova
