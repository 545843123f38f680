// The run loop's hand-over to the user interface and the batch size it trains with: used by the
// training run, the test figures and the training-parameter commands.
#pragma once

#include "engine/Hosts.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

// Hands control to the user interface; loops while halted. Returns false when the run must end
// (RunActive cleared or the application ending). Cheap unless an event may be waiting: without
// withIdle (idle processing first) the clock is read about once a millisecond and events are
// dispatched at most every few milliseconds.
bool Yield(NetRecord& net, RunState& run, TrainingHost& host, bool withIdle);

// The two halves of Yield, for a caller with work to do before and after the hand-over.
// DispatchDue counts down the calls between two clock reads (the stride doubles while reads
// come within the same millisecond and halves when two or more milliseconds pass between reads,
// so the clock is read about once a millisecond); true when a dispatch is due. FullYield
// dispatches the user interface's events (after idle processing with withIdle), waits while
// the run is halted, and counts the time into PumpTime; false when the run must end.
bool DispatchDue(RunState& run, TrainingHost& host);
bool FullYield(RunState& run, TrainingHost& host, bool withIdle);

// PatsPerUpdate from WeightRate (the panel's refresh of the training controls does this).
void SettlePatsPerUpdate(NetRecord& net, RunState& run);

}  // namespace kova
