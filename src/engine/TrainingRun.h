// The cooperative training run: batches of patterns, learn-rate control, screen updates with
// timing figures, history records and AutoSave snapshots, driven from the message loop and
// handing control back to the user interface after every forward pass and every pattern.
#pragma once

#include <string>

#include "engine/Hosts.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

// Opens a training session on a loaded network (what building the training window does in the
// core): figures and flags reset, TolMonitor, ScaledTolerance, WeightCount, PatsPerUpdate,
// history store and AutoSave store created (messages "Cannot Create Temporary File Storage" /
// "Cannot Create AutoSave File Storage", caption "Kova Error"), StorageReady 1, RunActive 1.
void OpenTrainingSession(NetRecord& net, RunState& run, MessageSink& messages);
// Close network: closes and deletes the stores, releases storage, RunMode 3, Iteration 0.
void CloseNetwork(NetRecord& net, RunState& run);

// True for the errors of a write that found no room: ENOSPC, EDQUOT, EFBIG.
bool IsLackOfSpace(int err);

// Closes and deletes the run's history and AutoSave stores to make room on a full disk (no
// AutoSave restore, no history graphs from then on). False when there were none.
bool FreeRunStores(RunState& run);

// Saves the trained network to path (WriteNetwork). When that fails for lack of space and the
// run has temporary stores, both stores are closed and deleted (no AutoSave restore, no history
// graphs from then on) and the save is tried once more. Returns 1 on success.
int SaveTrainedNetwork(const std::string& path, NetRecord& net, RunState& run);

// Shown (caption "Kova Error") when a screen update finds weights that are not finite numbers;
// the run is then halted and RunState::WeightsNonFinite set.
constexpr const char* kNonFiniteWeightsMessage =
    "Network weights are no longer finite numbers - Training Halted";

// The question the desktop program asks before it saves such a network.
constexpr const char* kSaveNonFiniteQuestion =
    "The network's weights are not finite numbers. Save it anyway?";

// And before it saves over a file whose stored weights could not be read (NetRecord::
// StoredWeightsLost), which would replace them by weights trained from random ones.
constexpr const char* kSaveOverLostWeightsQuestion =
    "The stored weights of this file could not be read, and saving replaces them with weights "
    "trained from random ones. Save it anyway?";

// Runs training until the run completes ("Training Run Complete!", RunActive 0, RunComplete 1)
// or a Yield reports that the run must end.
void RunTraining(NetRecord& net, RunState& run, TrainingHost& host);

// Whether a completed run can go on: RunComplete and Iteration below MaxIterations.
bool CanContinueRun(const NetRecord& net, const RunState& run);
// Makes a completed run active again (RunActive 1, not halted), so that the next RunTraining
// continues it from the current iteration and pattern: the history store is appended to, the
// AutoSave snapshots go on, and the time since completion counts as paused. False (nothing
// changed) when CanContinueRun is false.
bool ContinueRun(const NetRecord& net, RunState& run);

// Learn-rate control's factor for rho, the relative improvement (PrevMse - CurMse) / CurMse
// of the mean squared error (thresholds compared in double).
double LearnRateFactor(float rho);

}  // namespace kova
