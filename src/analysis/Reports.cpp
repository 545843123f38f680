// The report table, the enabling rules, the conversion of a prompt's answer and the parts the
// reports share.
#include "analysis/Reports.h"

#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "analysis/Classification.h"
#include "analysis/ReportParts.h"
#include "model/CFormat.h"
#include "model/Scan.h"

namespace kova {

namespace {

// Both lookups scan this table from the top. The first row doubles as the fallback of
// GetReportInfo, so a kind without a row here would be presented as the statistics report.
constexpr ReportInfo kReports[] = {
    {ReportKind::kStatistics, "statistics", "Network Statistics", 80},
    {ReportKind::kTolerance, "tolerance", "Network Tolerance Check", 80},
    {ReportKind::kThreshold, "threshold", "Network Threshold Check", 80},
    {ReportKind::kInformation, "information", "Network Information", 70},
    {ReportKind::kWeights, "weights", "Weight Information", 79},
    {ReportKind::kOutputs, "outputs", "Network Outputs and Targets", 79},
    {ReportKind::kClassification, "classification", "Classification Report", 80},
};

// The longest answer the one-value prompt takes.
constexpr size_t kMaxAnswer = 38;

// Resizes v to n zeros; false when memory runs out.
template <class T>
bool AssignZeros(std::vector<T>& v, size_t n) {
  try {
    // assign overwrites whatever v held, so a vector reused for a second section starts again from
    // zeros.
    v.assign(n, T(0));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

const ReportInfo& GetReportInfo(ReportKind kind) {
  for (const ReportInfo& info : kReports)
    if (info.kind == kind) return info;
  return kReports[0];
}

std::optional<ReportKind> FindReport(const std::string& word) {
  // The match is exact and case-sensitive: "weights" finds its report, "Weights" gives nothing.
  for (const ReportInfo& info : kReports)
    if (word == info.word) return info.kind;
  return std::nullopt;
}

bool ReportEnabled(const NetRecord& net, ReportKind kind) {
  // In training the kind plays no part: at Iteration 1 every report is still disabled, from 2 on
  // all are enabled.
  if (net.RunMode == kTrainingMode) return net.Iteration > 1;
  if (net.RunMode != kRecallMode) return false;
  switch (kind) {
    case ReportKind::kStatistics:
    case ReportKind::kTolerance:
    case ReportKind::kThreshold:
    case ReportKind::kClassification:
      return net.RecTargets == 1;
    case ReportKind::kWeights:
      return false;
    default:
      return true;
  }
}

std::optional<float> PromptNumber(const std::optional<std::string>& answer) {
  // The length is tested before blanks are skipped, so leading blanks count towards the 38
  // characters.
  if (!answer || answer->empty() || answer->size() > kMaxAnswer) return std::nullopt;
  const char* p = answer->c_str();
  while (IsBlank(*p)) ++p;
  // Only the prefix that NumberLength accepts is copied, because strtod by itself would also read
  // "inf", "nan" and hexadecimal.
  const std::string number(p, NumberLength(p, p + std::strlen(p)));
  // An answer of blanks alone ends here as 0, unlike an empty answer, which gives no value at all.
  if (number.empty()) return 0.0f;
  // strtod in the C locale, as atof converts: an overflow gives infinity, an underflow 0 or a
  // denormal, and the double then rounds to float.
  return float(strtod_l(number.c_str(), nullptr, CLocale()));
}

bool HasCheckValues(ReportKind kind, const CheckValues& values) {
  if (kind == ReportKind::kTolerance) return values.tolerance.has_value();
  // This tests whether a bound is present, not its value, so an upper or lower bound of 0 counts.
  if (kind == ReportKind::kThreshold) return values.upper || values.lower;
  return true;
}

bool ReportMemory::Zeros(std::vector<float>& v, size_t n) { return AssignZeros(v, n); }

bool ReportMemory::Zeros(std::vector<int32_t>& v, size_t n) { return AssignZeros(v, n); }

ReportStatus WriteReport(const NetRecord& net, ReportKind kind, const CheckValues& values,
                         ReportSink& sink, ReportMemory& memory) {
  // This guard is what makes dereferencing values.tolerance below valid; kDone here means that no
  // line was written.
  if (!HasCheckValues(kind, values)) return ReportStatus::kDone;
  switch (kind) {
    case ReportKind::kStatistics:
      return report::WriteStatistics(net, sink, memory);
    case ReportKind::kTolerance:
      return report::WriteToleranceCheck(net, *values.tolerance, sink, memory);
    case ReportKind::kThreshold:
      return report::WriteThresholdCheck(net, values, sink, memory);
    case ReportKind::kInformation:
      return report::WriteInformation(net, sink);
    case ReportKind::kWeights:
      return report::WriteWeights(net, sink);
    case ReportKind::kOutputs:
      return report::WriteOutputsReport(net, sink);
    case ReportKind::kClassification:
      // A given threshold wins even when it is 0; the midpoint is computed only when none was
      // given.
      return report::WriteClassification(
          net, values.threshold ? *values.threshold : MidpointThreshold(net), sink, memory);
  }
  return ReportStatus::kDone;
}

ReportStatus WriteReport(const NetRecord& net, ReportKind kind, const CheckValues& values,
                         ReportSink& sink) {
  ReportMemory memory;
  return WriteReport(net, kind, values, sink, memory);
}

namespace report {

// The sections point into net's own index lists, so they must not outlive net or a resize of those
// lists. With trainPats 80 and testPats 20, section 1 has count 20 and its Record(0) is
// TestIdx[0]. The order matters, as SectionHeader picks its heading by section number.
std::vector<Section> ReportSections(const NetRecord& net) {
  if (net.RunMode == kTrainingMode && net.testPats > 0)
    return {{net.TrainIdx.data(), net.trainPats}, {net.TestIdx.data(), net.testPats}};
  // A null index list makes Record return the position itself, so this one section runs through
  // records 0 to nPats-1.
  return {{nullptr, net.nPats}};
}

void NameAndIterations(const NetRecord& net, LineWriter& out) {
  out(CFormat(" Network Name:  %s", net.NetName.c_str()));
  // The cast makes the argument match %ld whatever integer type Iteration has.
  if (net.RunMode == kTrainingMode) out(CFormat(" Iterations:    %ld", long(net.Iteration)));
}

void SectionHeader(const NetRecord& net, size_t section, LineWriter& out) {
  if (section == 0) {
    out(net.RunMode == kRecallMode ? " RECALL DATA:" : " TRAINING DATA:");
  } else {
    out(" ");
    out(" TEST DATA:");
  }
}

}  // namespace report

}  // namespace kova
