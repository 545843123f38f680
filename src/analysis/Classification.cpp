// The class rule and the figures of a confusion matrix.
#include "analysis/Classification.h"

#include <algorithm>
#include <numeric>

#include "analysis/ReportParts.h"
#include "model/Normalise.h"

namespace kova {

namespace {

// The node of row (the output layer's Out or Targets) with the largest value in data units, the
// first on ties.
int32_t LargestNode(const NetRecord& net, const float* row) {
  // A NaN in row[0] stays the best, because no comparison with NaN is true, so such a record gets
  // class 0. A NaN at a later node is passed over for the same reason.
  int32_t best = 0;
  float bestValue = OutputInDataUnits(net, row[0], 0);
  for (int32_t i = 1; i < net.nOutputs(); ++i) {
    // Each node may have its own scaling range, so scaled values of different nodes can't be
    // ranked directly: 0.5 on a range of 0 to 10 is 5 in data units and beats 0.8 on a range of 0
    // to 1, which is about 0.93.
    const float v = OutputInDataUnits(net, row[i], i);
    if (v > bestValue) best = i, bestValue = v;
  }
  return best;
}

// Targets and outputs both pass through here, so true and predicted classes follow one rule. With
// one output node, a value exactly at the threshold is class 0.
int32_t ClassOf(const NetRecord& net, const ClassRule& rule, const float* row) {
  if (!rule.oneOutput) return LargestNode(net, row);
  return OutputInDataUnits(net, row[0], 0) > rule.threshold ? 1 : 0;
}

double Ratio(int32_t a, int32_t b) { return b == 0 ? 0.0 : double(a) / double(b); }

}  // namespace

ClassRule MakeClassRule(const NetRecord& net, float threshold) {
  ClassRule rule;
  rule.oneOutput = net.nOutputs() == 1;
  rule.classes = rule.oneOutput ? 2 : net.nOutputs();
  rule.threshold = threshold;
  return rule;
}

float MidpointThreshold(const NetRecord& net) {
  const report::Section section = report::ReportSections(net).front();
  if (section.count <= 0) return 0;
  float lo = 0, hi = 0;
  for (int32_t p = 0; p < section.count; ++p) {
    const float y = OutputInDataUnits(net, net.Targets[section.Record(p)][0], 0);
    lo = p == 0 ? y : std::min(lo, y);
    hi = p == 0 ? y : std::max(hi, y);
  }
  // The sum is formed in double because two large floats can overflow float: 3e38 + 3e38 has no
  // finite float value, though its half does.
  return float((double(lo) + double(hi)) / 2);
}

std::string ClassName(const NetRecord& net, const ClassRule& rule, int32_t c) {
  if (rule.oneOutput) return c == 1 ? "above" : "below";
  if (report::HasOutLabel(net, c)) return net.OutLabels[c];
  return "Output " + std::to_string(c + 1);
}

int32_t TrueClass(const NetRecord& net, const ClassRule& rule, int32_t r) {
  return ClassOf(net, rule, net.Targets[r]);
}

int32_t PredictedClass(const NetRecord& net, const ClassRule& rule, int32_t r) {
  return ClassOf(net, rule, net.OutputLayer().Out[r]);
}

int32_t Confusion::Records() const { return std::accumulate(counts.begin(), counts.end(), 0); }

int32_t Confusion::Correct() const {
  int32_t n = 0;
  for (int32_t c = 0; c < classes; ++c) n += At(c, c);
  return n;
}

int32_t Confusion::TrueCount(int32_t t) const {
  int32_t n = 0;
  for (int32_t p = 0; p < classes; ++p) n += At(t, p);
  return n;
}

int32_t Confusion::PredictedCount(int32_t p) const {
  int32_t n = 0;
  for (int32_t t = 0; t < classes; ++t) n += At(t, p);
  return n;
}

void Tally(const NetRecord& net, const ClassRule& rule, const int32_t* idx, int32_t count,
           Confusion& conf) {
  conf.classes = rule.classes;
  for (int32_t p = 0; p < count; ++p) {
    const int32_t r = idx ? idx[p] : p;
    const size_t t = size_t(TrueClass(net, rule, r));
    // Counts are added to what conf already holds, so the caller must zero them first. With 3
    // classes, true class 1 and predicted class 2 raise entry 1 * 3 + 2 = 5.
    ++conf.counts[t * size_t(rule.classes) + size_t(PredictedClass(net, rule, r))];
  }
}

double AccuracyPercent(const Confusion& conf) {
  const int32_t n = conf.Records();
  return n == 0 ? 0.0 : 100.0 * conf.Correct() / n;
}

ClassFigures FiguresOf(const Confusion& conf, int32_t c) {
  ClassFigures f;
  const int32_t tp = conf.At(c, c);
  f.precision = Ratio(tp, conf.PredictedCount(c));
  f.recall = Ratio(tp, conf.TrueCount(c));
  const double sum = f.precision + f.recall;
  // The guard covers a class with no correct record, where precision and recall are both 0.
  // Precision 0.5 with recall 1 gives 2 * 0.5 * 1 / 1.5, about 0.667.
  f.f1 = sum == 0 ? 0.0 : 2 * f.precision * f.recall / sum;
  return f;
}

bool IsClassifier(const NetRecord& net) {
  if (net.nOutputs() < 2) return false;
  for (int32_t i = 0; i < net.nOutputs(); ++i) {
    // Scaled targets are compared with 0 and 1 as the reader scaled them: unscaled again they
    // may miss 0 by a rounding (0.15f gives 8.5e-7).
    float zero = 0, one = 1;
    if (net.targ_norm) {
      zero = ScaleValue(0, net.OutMin[i], net.OutMax[i]);
      one = ScaleValue(1, net.OutMin[i], net.OutMax[i]);
    }
    for (int32_t r = 0; r < net.nPats; ++r)
      if (net.Targets[r][i] != zero && net.Targets[r][i] != one) return false;
  }
  return true;
}

double LargestOutputAccuracy(const NetRecord& net, const int32_t* idx, int32_t count) {
  if (count <= 0) return 0;
  // The threshold of 0 has no effect with two or more output nodes; with one node it would be the
  // class boundary.
  const ClassRule rule = MakeClassRule(net, 0);
  int32_t correct = 0;
  for (int32_t p = 0; p < count; ++p) {
    const int32_t r = idx ? idx[p] : p;
    // Correct records are counted directly, without the classes x classes matrix that Tally needs.
    if (TrueClass(net, rule, r) == PredictedClass(net, rule, r)) ++correct;
  }
  return 100.0 * correct / count;
}

}  // namespace kova
