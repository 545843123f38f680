// The repeating timer over QTimer.
#include "platform/Timer.h"

#include <QTimer>

namespace kova {

struct RepeatingTimer::Impl {
  QTimer timer;
};

RepeatingTimer::RepeatingTimer(int intervalMs, std::function<void()> action)
    : impl_(std::make_unique<Impl>()) {
  impl_->timer.setInterval(intervalMs);
  // The connection belongs to the sending timer, so destroying impl_ ends the calls. An empty
  // action would throw at the first tick.
  QObject::connect(&impl_->timer, &QTimer::timeout, [action = std::move(action)] { action(); });
}

RepeatingTimer::~RepeatingTimer() = default;

// On a running timer this begins the interval afresh, so calling it again postpones the next tick.
void RepeatingTimer::Start() { impl_->timer.start(); }

void RepeatingTimer::Stop() { impl_->timer.stop(); }

bool RepeatingTimer::Active() const { return impl_->timer.isActive(); }

}  // namespace kova
