// Training figures (accumulated as patterns are trained), their close at the end of an
// iteration, the test-set figures of each screen update, and the tolerance settings.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Hosts.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

// TolMonitor and ScaledTolerance from Tolerance (first output's range when targ_norm is set).
void SetToleranceFigures(const NetRecord& net, RunState& run);
// Start of a run: Iteration, RmsTrain, RmsTest, TolTrain, TolTest to 0; sums cleared.
void ResetRunFigures(NetRecord& net, RunState& run);
// After BackPropagate for record r at position p of the training order.
void AccumulateTrainingFigures(NetRecord& net, RunState& run, int32_t r, int32_t p);
// One output's terms of the training figures, as AccumulateTrainingFigures adds them output by
// output: e = target - out, a hit when tolerance is monitored and |e| < ScaledTolerance, e^2
// in float, the five correlation sums in double.
inline void AddTrainingTerms(TrainSums& s, int32_t tolMonitor, float tolerance, float out,
                             float target) {
  const float e = target - out;
  if (tolMonitor == 1 && std::fabs(e) < tolerance) ++s.Hits;
  s.SumSq += e * e;
  const double o = out, t = target;
  s.Sxy += o * t;
  s.Sx += o;
  s.Sy += t;
  s.Sxx += o * o;
  s.Syy += t * t;
}
// After the batch that closed an iteration: RmsTrain, CorrTrain; returns the mean squared
// error m (float).
float CloseTrainingFigures(NetRecord& net, RunState& run);
// Test figures over TestIdx (forward passes without derivatives); yields to the host after
// each record. Returns false when a Yield reported that the run must end.
bool ComputeTestFigures(NetRecord& net, RunState& run, TrainingHost& host);

}  // namespace kova
