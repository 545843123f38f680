// The statistics report: per output node and data set, the RMS error ("Std Dev"), the mean
// error ("Bias"), the largest absolute error and the correlation of outputs with targets, all
// in data units.
//
// Notation: x is a node's output and y its target for one record, n the section's record count
// as a float. Every accumulator update is formed in long double from its float operands (x - y
// included) and rounded once to float.
#include <cmath>

#include "analysis/ReportParts.h"
#include "model/CFormat.h"

namespace kova::report {

namespace {

using LD = long double;

// The eight accumulators of one output node, in one block of 8 x nOutputs floats.
enum Accumulator { kSumXY, kSumX, kSumY, kSumXX, kSumYY, kSumSq, kSumDiff, kMaxErr, kCount };

void Accumulate(float* a, float x, float y) {
  const LD X = x, Y = y, d = X - Y;
  a[kSumXY] = float(a[kSumXY] + X * Y);
  a[kSumX] = float(a[kSumX] + X);
  a[kSumY] = float(a[kSumY] + Y);
  a[kSumXX] = float(a[kSumXX] + X * X);
  a[kSumYY] = float(a[kSumYY] + Y * Y);
  a[kSumSq] = float(a[kSumSq] + d * d);
  a[kSumDiff] = float(a[kSumDiff] + d);
  if (std::fabs(d) > LD(a[kMaxErr])) a[kMaxErr] = float(std::fabs(d));
}

// Whether every output (or every target) of the section has one value: the float sums would
// otherwise give a correlation such as 2.44 for constant data.
struct Spread {
  float firstX = 0, firstY = 0;
  bool constX = true, constY = true;
  void Add(bool first, float x, float y) {
    if (first) {
      firstX = x;
      firstY = y;
      return;
    }
    constX = constX && x == firstX;
    constY = constY && y == firstY;
  }
};

// a = n sumXX - sumX^2 and b = n sumYY - sumY^2 from long double, kept as double; the
// numerator in float arithmetic; the roots and the quotient in double.
float Correlation(float n, const float* s, const Spread& spread) {
  if (spread.constX || spread.constY) return 0;
  const double a = double(LD(n) * s[kSumXX] - LD(s[kSumX]) * s[kSumX]);
  const double b = double(LD(n) * s[kSumYY] - LD(s[kSumY]) * s[kSumY]);
  if (a <= 0 || b <= 0) return 0;
  const float product = n * s[kSumXY];
  const float sums = s[kSumX] * s[kSumY];
  const float numerator = product - sums;
  return float(double(numerator) / (std::sqrt(b) * std::sqrt(a)));
}

// "   %12.4e" for a magnitude of 100000 or more or of 0.0001 or less, else "   %12.5f".
std::string Figure(float value) {
  const double m = std::fabs(double(value));
  return m >= 100000.0 || m <= 0.0001 ? CFormat("   %12.4e", double(value))
                                      : CFormat("   %12.5f", double(value));
}

std::string NodeLine(const NetRecord& net, int32_t i, float n, const float* s,
                     const Spread& spread) {
  std::string line = HasOutLabel(net, i) ? CFormat(" %-13.13s", net.OutLabels[i].c_str())
                                         : CFormat(" %-13d", i + 1);
  float meanSq = s[kSumSq] / n;
  if (meanSq < 0) meanSq = 0;
  line += Figure(std::sqrt(meanSq));
  line += Figure(s[kSumDiff] / n);
  line += Figure(s[kMaxErr]);
  line += Figure(Correlation(n, s, spread));
  return line;
}

bool WriteSection(const NetRecord& net, const Section& section, LineWriter& out,
                  ReportMemory& memory) {
  const int32_t O = net.nOutputs();
  std::vector<float> sums;
  if (!memory.Zeros(sums, size_t(kCount) * size_t(O))) return false;
  std::vector<Spread> spread(static_cast<size_t>(O));
  const FloatMatrix& outs = net.OutputLayer().Out;
  for (int32_t p = 0; p < section.count; ++p) {
    const int32_t r = section.Record(p);
    for (int32_t i = 0; i < O; ++i) {
      const float x = OutputInDataUnits(net, outs[r][i], i);
      const float y = OutputInDataUnits(net, net.Targets[r][i], i);
      Accumulate(&sums[size_t(i) * kCount], x, y);
      spread[i].Add(p == 0, x, y);
    }
  }
  const float n = float(section.count);
  for (int32_t i = 0; i < O; ++i) out(NodeLine(net, i, n, &sums[size_t(i) * kCount], spread[i]));
  return true;
}

}  // namespace

ReportStatus WriteStatistics(const NetRecord& net, ReportSink& sink, ReportMemory& memory) {
  LineWriter out(sink);
  out(" Network Statistics");
  out(" ");
  NameAndIterations(net, out);
  out(" ");
  const std::vector<Section> sections = ReportSections(net);
  for (size_t s = 0; s < sections.size(); ++s) {
    SectionHeader(net, s, out);
    out(CFormat(" %-13s%15s%15s%15s%15s", "Node", "Std Dev", "Bias", "Max Error", "Correlation"));
    out(CFormat(" %-13s%15s%15s%15s%15s", "----", "-------", "----", "---------", "-----------"));
    if (!WriteSection(net, sections[s], out, memory)) return ReportStatus::kOutOfMemory;
  }
  return out.ok() ? ReportStatus::kDone : ReportStatus::kWriteFailed;
}

}  // namespace kova::report
