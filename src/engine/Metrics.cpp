// Training and test figures. All errors are in scaled units, e = target - output per output
// node. Training and test sums alike: squared errors in float, the five correlation sums in
// double (each product formed in double from the floats). The correlation of N outputs is
//   (N Sxy - Sx Sy) / (sqrt(B) sqrt(A)),  A = N Sxx - Sx^2,  B = N Syy - Sy^2,
// formed in double, and 0 when A or B is not above the rounding error of the sums (constant
// outputs or targets); never outside -1 ... 1.
#include "engine/Metrics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/ForwardPass.h"
#include "engine/RunLoop.h"
#include "model/Normalise.h"

namespace kova {

namespace {

// Each of the five double sums of n terms is off by up to about n DBL_EPSILON of itself, so A
// and B carry an error of up to 2 n DBL_EPSILON (n Sxx) and 2 n DBL_EPSILON (n Syy): a value
// within it is a section whose outputs or targets are all equal (a constant target column),
// whose spread the sums cannot tell from none, and gives 0, as a spread of exactly 0 does. What
// rounding leaves of the quotient is held to the range of a correlation, -1 ... 1.
float Correlation(double n, double sxy, double sx, double sy, double sxx, double syy) {
  const double a = n * sxx - sx * sx;
  const double b = n * syy - sy * sy;
  const double slack = 2 * n * DBL_EPSILON;
  if (a <= slack * n * sxx || b <= slack * n * syy) return 0.0f;
  return float(std::clamp((n * sxy - sx * sy) / (std::sqrt(b) * std::sqrt(a)), -1.0, 1.0));
}

// Hits as a percentage of n outputs: hits / n * 100 in double, rounded once to float.
float HitPercent(int32_t hits, int32_t n) { return float(double(hits) / double(n) * 100.0); }

bool IsHit(const RunState& run, float e) {
  return run.TolMonitor == 1 && std::fabs(e) < run.ScaledTolerance;
}

// The close of an iteration: its error sum, hits and correlation sums move aside for
// CloseTrainingFigures, and the running sums start again for the next iteration.
void CloseIteration(NetRecord& net, RunState& run) {
  TrainSums& s = run.Sums;
  s.ClosedSumSq = s.SumSq;
  s.ClosedSxy = s.Sxy;
  s.ClosedSx = s.Sx;
  s.ClosedSy = s.Sy;
  s.ClosedSxx = s.Sxx;
  s.ClosedSyy = s.Syy;
  net.TolTrain = HitPercent(s.Hits, net.trainPats * net.nOutputs());
  s.SumSq = 0;
  s.Hits = 0;
  s.Sxy = s.Sx = s.Sy = s.Sxx = s.Syy = 0;
  s.IterationClosed = true;
}

}  // namespace

void SetToleranceFigures(const NetRecord& net, RunState& run) {
  run.TolMonitor = net.Tolerance > 0 ? 1 : 0;
  if (net.targ_norm && !net.OutMin.Empty() && !net.OutMax.Empty())
    run.ScaledTolerance = float(kBandWidth / (net.OutMax[0] - net.OutMin[0]) * net.Tolerance);
  else
    run.ScaledTolerance = net.Tolerance;
}

void ResetRunFigures(NetRecord& net, RunState& run) {
  net.Iteration = 0;
  net.RmsTrain = net.RmsTest = 0;
  net.TolTrain = net.TolTest = 0;
  run.Sums = TrainSums{};
}

void AccumulateTrainingFigures(NetRecord& net, RunState& run, int32_t r, int32_t p) {
  const float* out = net.OutputLayer().Out[r];
  const float* target = net.Targets[r];
  TrainSums& s = run.Sums;
  for (int32_t j = 0; j < net.nOutputs(); ++j)
    AddTrainingTerms(s, run.TolMonitor, run.ScaledTolerance, out[j], target[j]);
  if (p == net.trainPats - 1) CloseIteration(net, run);
}

float CloseTrainingFigures(NetRecord& net, RunState& run) {
  TrainSums& s = run.Sums;
  const int32_t n = net.trainPats * net.nOutputs();
  const float m = s.ClosedSumSq / float(n);
  net.RmsTrain = float(std::sqrt(double(m)));
  net.CorrTrain = Correlation(n, s.ClosedSxy, s.ClosedSx, s.ClosedSy, s.ClosedSxx, s.ClosedSyy);
  s.IterationClosed = false;
  return m;
}

bool ComputeTestFigures(NetRecord& net, RunState& run, TrainingHost& host) {
  float sumSq = 0;
  double sxy = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
  int32_t hits = 0;
  for (int32_t i = 0; i < net.testPats; ++i) {
    const int32_t r = net.TestIdx[i];
    ForwardEval(net, r);
    if (!Yield(net, run, host, false)) return false;
    const float* out = net.OutputLayer().Out[r];
    const float* target = net.Targets[r];
    for (int32_t j = 0; j < net.nOutputs(); ++j) {
      const float e = target[j] - out[j];
      if (IsHit(run, e)) ++hits;
      sumSq += e * e;
      const double o = out[j], t = target[j];
      sxy += o * t;
      sx += o;
      sy += t;
      sxx += o * o;
      syy += t * t;
    }
  }
  const int32_t n = net.testPats * net.nOutputs();
  if (n <= 0) return true;
  net.TolTest = HitPercent(hits, n);
  net.CorrTest = Correlation(n, sxy, sx, sy, sxx, syy);
  net.RmsTest = float(std::sqrt(double(sumSq / float(n))));
  return true;
}

}  // namespace kova
