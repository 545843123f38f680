// The text reports of both main windows and of kova-cli report: statistics, tolerance and
// threshold checks, network information, weights and deltas, outputs and targets, and the
// classification report. Each report
// writes its lines into a sink (the browser's report file); nothing here shows a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

enum class ReportKind {
  kStatistics,
  kTolerance,
  kThreshold,
  kInformation,
  kWeights,
  kOutputs,
  kClassification,
};

struct ReportInfo {
  ReportKind kind;
  const char* word;   // kova-cli's name for it: "statistics", "tolerance", ...
  const char* title;  // the browser's title, e.g. "Network Statistics"
  int width;          // bytes per report line: 80, 70 (information) or 79 (weights, outputs)
};

const ReportInfo& GetReportInfo(ReportKind kind);
// The report named word, or nothing.
std::optional<ReportKind> FindReport(const std::string& word);

// Whether the windows enable the report's command in this state, the information browser
// being closed. Training: Iteration > 1 for every report. Recall: statistics, the checks and
// the classification report need RecTargets; weights do not exist; information and outputs are
// always enabled.
bool ReportEnabled(const NetRecord& net, ReportKind kind);

// The value a tolerance or threshold prompt gives: nothing for no answer (Cancel), an empty
// answer or one over 38 characters; otherwise the leading decimal number after white space
// (sign, digits, point, exponent) read as atof reads it, then rounded to float. "inf", "nan",
// hexadecimal and text without a leading number give 0.
std::optional<float> PromptNumber(const std::optional<std::string>& answer);

// The values the checks count with, in data units. The tolerance check needs tolerance; the
// threshold check needs upper, lower or both. The classification report of a one-output network
// takes threshold as its class boundary, the midpoint of the targets without it
// (MidpointThreshold in analysis/Classification.h).
struct CheckValues {
  std::optional<float> tolerance;
  std::optional<float> upper, lower;
  std::optional<float> threshold = std::nullopt;
};

// True when the report has what it needs: a tolerance for the tolerance check, a threshold for
// the threshold check; the other reports need no value.
bool HasCheckValues(ReportKind kind, const CheckValues& values);

// Where a report's lines go. ReportFile cuts or pads each line to its width.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual bool Line(const std::string& text) = 0;
};

// Allocation of the per-section arrays (statistics accumulators, check counters). Tests
// substitute one that fails.
class ReportMemory {
 public:
  virtual ~ReportMemory() = default;
  // Resizes v to n zeros; false when memory runs out.
  virtual bool Zeros(std::vector<float>& v, size_t n);
  virtual bool Zeros(std::vector<int32_t>& v, size_t n);
};

enum class ReportStatus {
  kDone,
  kOutOfMemory,  // the caller deletes the partly written file, shows "Kova has run out of
                 // memory!" (caption "Kova Error") and shows no report
  kWriteFailed,  // a line could not be written
};

// Writes the report of kind over the record's current state (nothing is recomputed: outputs
// are those the last forward pass of each record left in Out). A check without its values
// writes nothing and returns kDone; callers test HasCheckValues first.
ReportStatus WriteReport(const NetRecord& net, ReportKind kind, const CheckValues& values,
                         ReportSink& sink, ReportMemory& memory);
ReportStatus WriteReport(const NetRecord& net, ReportKind kind, const CheckValues& values,
                         ReportSink& sink);

}  // namespace kova
