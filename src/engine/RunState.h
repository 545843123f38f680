// The state of a training run that the application object keeps beside the network record:
// window flags, timing and speed figures, training-figure sums and the two temporary stores.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kova {

// Running sums of the training figures of the current iteration (Metrics.h).
struct TrainSums {
  float SumSq = 0;                                   // squared errors, single precision
  int32_t Hits = 0;                                  // outputs within tolerance
  double Sxy = 0, Sx = 0, Sy = 0, Sxx = 0, Syy = 0;  // output*target, output, target, ...
  // The figures of the last closed iteration, kept until the batch that closed it ends.
  float ClosedSumSq = 0;
  double ClosedSxy = 0, ClosedSx = 0, ClosedSy = 0, ClosedSxx = 0, ClosedSyy = 0;
  bool IterationClosed = false;
};

// The run's figures when an AutoSave snapshot was taken: the training RMS error of that
// iteration and the test RMS error of the latest screen update.
struct SnapshotFigures {
  int32_t Iteration = 0;
  float RmsTrain = 0, RmsTest = 0;
};

struct RunState {
  int32_t RunActive = 0;  // the message loop drives the run while 1
  // The run reached MaxIterations ("Training Run Complete!"); ContinueRun goes on from there
  // once MaxIterations is raised. CompletedAt: the millisecond clock then; NextPattern: the
  // position in the training order the next batch starts at (zero-based).
  int32_t RunComplete = 0;
  uint32_t CompletedAt = 0;
  int32_t NextPattern = 0;
  bool Continuing = false;     // the next RunTraining goes on with the completed run's stores
  int32_t TrainingHalted = 0;  // the user (or a command) halted the run
  int32_t LrcOn = 0;           // learn-rate control on (check mark)
  int32_t NetSaved = 1;        // no unsaved training result
  int32_t SnapshotTaken = 0;   // at least one AutoSave snapshot exists
  int32_t GraphOpen = 0;
  int32_t BrowserOpen = 0;
  int32_t PatsPerUpdate = 0;  // patterns per batch (SettlePatsPerUpdate)
  int32_t WeightCount = 0;    // weights including biases
  uint32_t RunStart = 0;      // millisecond clock at the start of the run
  double PumpTime = 0;        // seconds handed to the user interface, pauses included
  double PausedTime = 0;      // seconds halted
  float FractionDone = 0;     // Iteration / MaxIterations at the last screen update
  double TimeLeft = 0;        // seconds, never negative
  std::string TimeLeftText;   // "%ld:%ld:%ld"
  double SpeedK = 0;          // thousands of connection updates per second
  float CurMse = 0, PrevMse = 0;
  int32_t TolMonitor = 0;     // 1 when Tolerance > 0
  float ScaledTolerance = 0;  // Tolerance in scaled output units
  int32_t RoundedPats = 0;    // R = PatsPerUpdate * ceil(trainPats / PatsPerUpdate) at run start
  TrainSums Sums;
  bool QuitLoop = false;  // the application is ending
  int32_t Halts = 0;  // times the run went into its halted loop (work computed ahead is dropped)
  // The weights stopped being finite numbers at the last screen update; the run was halted
  // there, and saving such a network needs the user's consent.
  int32_t WeightsNonFinite = 0;

  std::string HistoryName;       // history store path (empty when it could not be made)
  std::FILE* History = nullptr;  // its open stream, owned here
  std::string AutoSaveName;      // AutoSave store path (empty when it could not be made)
  // A store that ran out of space stops growing for the rest of the run (one message each).
  bool HistoryFull = false;
  bool AutoSaveFull = false;
  std::vector<SnapshotFigures> Snapshots;  // one per snapshot in the AutoSave store

  // Yield bookkeeping: countdown to the next clock read and the time of the last dispatch.
  int32_t YieldCountdown = 0;
  int32_t YieldStride = 1;
  uint32_t LastDispatch = 0;
  uint32_t LastClockRead = 0;  // the clock at the last countdown read (adapts YieldStride)
};

}  // namespace kova
