// The run loop's hand-over to the user interface: Yield (cheap unless an event may be waiting;
// it loops while the run is halted) and the batch size the run trains with.
#include "engine/RunLoop.h"

namespace kova {

namespace {

constexpr uint32_t kDispatchIntervalMs = 2;   // a cheap Yield dispatches after this long
constexpr int32_t kMaxYieldStride = 1 << 20;  // calls between two clock reads, at most
constexpr uint32_t kHaltTextMs = 1500;        // halted: the status text alternates this often

double Seconds(uint32_t ms) { return ms * 0.001; }

bool RunMustEnd(const RunState& run, TrainingHost& host) {
  return run.RunActive == 0 || run.QuitLoop || host.QuitRequested();
}

// The halted loop. Returns true when the run was resumed (the halted time then counts into
// PausedTime) and false when it must end.
bool WaitWhileHalted(RunState& run, TrainingHost& host) {
  ++run.Halts;
  const uint32_t haltStart = host.NowMs();
  uint32_t lastSwitch = haltStart;
  bool noticeNext = true;
  for (;;) {
    host.Idle();
    host.DispatchPending();
    if (RunMustEnd(run, host)) return false;
    const uint32_t now = host.NowMs();
    if (!run.TrainingHalted) {
      run.PausedTime += Seconds(now - haltStart);
      return true;
    }
    if (now - lastSwitch >= kHaltTextMs) {
      host.SetStatusText(noticeNext ? "NOTICE!" : "Network Training Halted");
      noticeNext = !noticeNext;
      lastSwitch = now;
    }
    host.WaitForEvents(int(kHaltTextMs - (now - lastSwitch)));
  }
}

}  // namespace

bool DispatchDue(RunState& run, TrainingHost& host) {
  if (--run.YieldCountdown > 0) return false;
  const uint32_t now = host.NowMs();
  const uint32_t sinceRead = now - run.LastClockRead;
  if (sinceRead == 0 && run.YieldStride < kMaxYieldStride)
    run.YieldStride *= 2;
  else if (sinceRead >= 2 && run.YieldStride > 1)
    run.YieldStride /= 2;
  run.LastClockRead = now;
  run.YieldCountdown = run.YieldStride;
  return now - run.LastDispatch >= kDispatchIntervalMs;
}

bool FullYield(RunState& run, TrainingHost& host, bool withIdle) {
  const uint32_t start = host.NowMs();
  if (withIdle) host.Idle();
  host.DispatchPending();
  run.LastDispatch = start;
  // A command that closed the network has released the storage the run works on, whether or
  // not it halted the run first.
  if (RunMustEnd(run, host)) return false;
  if (run.TrainingHalted && !WaitWhileHalted(run, host)) return false;
  run.PumpTime += Seconds(host.NowMs() - start);
  return true;
}

bool Yield(NetRecord& net, RunState& run, TrainingHost& host, bool withIdle) {
  (void)net;
  if (!withIdle && !run.TrainingHalted && !host.DispatchEveryYield() && !DispatchDue(run, host))
    return true;
  return FullYield(run, host, withIdle);
}

void SettlePatsPerUpdate(NetRecord& net, RunState& run) {
  if (net.WeightRate < 1) {
    net.WeightRate = 0;
    run.PatsPerUpdate = net.trainPats;
  } else if (net.WeightRate < net.trainPats) {
    run.PatsPerUpdate = net.WeightRate;
  } else {
    net.WeightRate = net.trainPats;
    run.PatsPerUpdate = net.trainPats;
  }
}

}  // namespace kova
