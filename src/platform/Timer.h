// A repeating timer of the message loop: while started it calls its action every interval, as
// the loop dispatches events (also from the training run's event dispatch and while it waits
// halted).
#pragma once

#include <functional>
#include <memory>

namespace kova {

class RepeatingTimer {
 public:
  RepeatingTimer(int intervalMs, std::function<void()> action);
  ~RepeatingTimer();
  RepeatingTimer(const RepeatingTimer&) = delete;
  RepeatingTimer& operator=(const RepeatingTimer&) = delete;
  void Start();
  void Stop();
  bool Active() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kova
