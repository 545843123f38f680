// The training run's host on a fake millisecond clock, for tests that drive a real run: the
// clock moves 1 ms per dispatch and by the whole wait when the halted run waits, and steps
// (what a user's commands would do) run at the first dispatch once the clock has reached their
// time. Status texts and result refreshes go to a window (any type with SetStatusText and
// RefreshResults); a message from the run fails the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Hosts.h"

namespace kova::test {

template <class Window>
class SteppedHost : public TrainingHost {
 public:
  explicit SteppedHost(Window& window) : window_(window) {}
  // Runs step at the first dispatch at or after ms on the fake clock.
  void At(uint32_t ms, std::function<void()> step) { steps_.emplace(ms, std::move(step)); }
  uint32_t Now() const { return now_; }

  uint32_t NowMs() override { return now_; }
  void DispatchPending() override {
    ++now_;
    while (!steps_.empty() && steps_.begin()->first <= now_) {
      auto step = std::move(steps_.begin()->second);
      steps_.erase(steps_.begin());
      step();
    }
  }
  void WaitForEvents(int maxMs) override { now_ += uint32_t(std::max(maxMs, 0)); }
  void SetStatusText(const std::string& text) override { window_.SetStatusText(text); }
  void RefreshResults() override { window_.RefreshResults(); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    ADD_FAILURE() << caption << ": " << text;
  }
  bool DispatchEveryYield() const override { return true; }

 private:
  Window& window_;
  uint32_t now_ = 0;
  std::multimap<uint32_t, std::function<void()>> steps_;
};

}  // namespace kova::test
