// The tolerance and threshold checks: per output node and data set, how many records the
// network gets right ("Correct") and wrong ("Wrong"), comparing outputs with targets in data
// units in float arithmetic.
#include <cmath>

#include "analysis/ReportParts.h"
#include "model/CFormat.h"

namespace kova::report {

namespace {

// Counts one comparison of output x with target y of node i.
using CountRule = void (*)(const CheckValues& values, float x, float y, int32_t& correct,
                           int32_t& wrong);

// Wrong when |x - y| (a float subtraction) reaches the tolerance.
void CountTolerance(const CheckValues& values, float x, float y, int32_t& correct, int32_t& wrong) {
  const float d = std::fabs(x - y);
  if (d >= *values.tolerance)
    ++wrong;
  else
    ++correct;
}

// An output beyond a threshold is Wrong when output and target have opposite signs (their
// float product is negative; one that underflows to 0 counts as Correct). An output beyond
// both thresholds (lower above upper) counts twice.
void CountThreshold(const CheckValues& values, float x, float y, int32_t& correct, int32_t& wrong) {
  const float product = x * y;
  if (values.upper && x > *values.upper) ++(product < 0 ? wrong : correct);
  if (values.lower && x < *values.lower) ++(product < 0 ? wrong : correct);
}

std::string NodeLine(const NetRecord& net, int32_t i, int32_t correct, int32_t wrong) {
  if (HasOutLabel(net, i))
    return CFormat(" %-25s%8d    %8d", net.OutLabels[i].c_str(), correct, wrong);
  return CFormat(" %-25d%8d    %8d", i + 1, correct, wrong);
}

bool WriteSection(const NetRecord& net, size_t s, const Section& section, const CheckValues& values,
                  CountRule rule, LineWriter& out, ReportMemory& memory) {
  const int32_t O = net.nOutputs();
  std::vector<int32_t> correct, wrong;
  if (!memory.Zeros(correct, size_t(O)) || !memory.Zeros(wrong, size_t(O))) return false;
  SectionHeader(net, s, out);
  out(" Node                      Correct       Wrong");
  out(" ----                      -------       -----");
  const FloatMatrix& outs = net.OutputLayer().Out;
  for (int32_t p = 0; p < section.count; ++p) {
    const int32_t r = section.Record(p);
    for (int32_t i = 0; i < O; ++i)
      rule(values, OutputInDataUnits(net, outs[r][i], i),
           OutputInDataUnits(net, net.Targets[r][i], i), correct[i], wrong[i]);
  }
  for (int32_t i = 0; i < O; ++i) out(NodeLine(net, i, correct[i], wrong[i]));
  return true;
}

// The heading's last line names the values counted with.
ReportStatus WriteCheck(const NetRecord& net, const char* title, const std::string& valuesLine,
                        const CheckValues& values, CountRule rule, ReportSink& sink,
                        ReportMemory& memory) {
  LineWriter out(sink);
  out(title);
  out(" ");
  NameAndIterations(net, out);
  out(valuesLine);
  out(" ");
  const std::vector<Section> sections = ReportSections(net);
  for (size_t s = 0; s < sections.size(); ++s)
    if (!WriteSection(net, s, sections[s], values, rule, out, memory))
      return ReportStatus::kOutOfMemory;
  return out.ok() ? ReportStatus::kDone : ReportStatus::kWriteFailed;
}

std::string ThresholdsLine(const CheckValues& v) {
  if (v.upper && v.lower)
    return CFormat(" Thresholds:     %f, %f", double(*v.upper), double(*v.lower));
  if (v.lower) return CFormat(" Lower Threshold:     %f", double(*v.lower));
  return CFormat(" Upper Threshold:     %f", double(*v.upper));
}

}  // namespace

ReportStatus WriteToleranceCheck(const NetRecord& net, float tolerance, ReportSink& sink,
                                 ReportMemory& memory) {
  CheckValues values;
  values.tolerance = tolerance;
  return WriteCheck(net, " Tolerance Checking", CFormat(" Tolerance:     %f", double(tolerance)),
                    values, CountTolerance, sink, memory);
}

ReportStatus WriteThresholdCheck(const NetRecord& net, const CheckValues& values, ReportSink& sink,
                                 ReportMemory& memory) {
  return WriteCheck(net, " Threshold Checking", ThresholdsLine(values), values, CountThreshold,
                    sink, memory);
}

}  // namespace kova::report
