// Pieces the text reports share: the label test, the sections of a report, the heading lines
// and a line writer that remembers a failed write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Reports.h"
#include "model/NetRecord.h"
#include "model/Normalise.h"

namespace kova::report {

// Whether output node i has a label: the target file labelled every node.
inline bool HasOutLabel(const NetRecord& net, int32_t i) {
  return net.OutLabelsOK == 1 && size_t(i) < net.OutLabels.size();
}

// One data set of a report: the records at positions 0 .. count-1 of an index list (none: the
// identity order).
struct Section {
  const int32_t* idx;
  int32_t count;
  int32_t Record(int32_t position) const { return idx ? idx[position] : position; }
};

// Training with a test set: the training set, then the test set. Otherwise every record.
std::vector<Section> ReportSections(const NetRecord& net);

// Counts a report's write failures; every line after one is still offered (and fails too).
class LineWriter {
 public:
  explicit LineWriter(ReportSink& sink) : sink_(sink) {}
  void operator()(const std::string& text) { ok_ = sink_.Line(text) && ok_; }
  bool ok() const { return ok_; }

 private:
  ReportSink& sink_;
  bool ok_ = true;
};

// " Network Name:  %s", then in training " Iterations:    %ld".
void NameAndIterations(const NetRecord& net, LineWriter& out);
// Section 0: " RECALL DATA:" in recall, else " TRAINING DATA:"; section 1: " ", " TEST DATA:".
void SectionHeader(const NetRecord& net, size_t section, LineWriter& out);

ReportStatus WriteStatistics(const NetRecord& net, ReportSink& sink, ReportMemory& memory);
ReportStatus WriteToleranceCheck(const NetRecord& net, float tolerance, ReportSink& sink,
                                 ReportMemory& memory);
ReportStatus WriteThresholdCheck(const NetRecord& net, const CheckValues& values, ReportSink& sink,
                                 ReportMemory& memory);
ReportStatus WriteInformation(const NetRecord& net, ReportSink& sink);
ReportStatus WriteWeights(const NetRecord& net, ReportSink& sink);
ReportStatus WriteOutputsReport(const NetRecord& net, ReportSink& sink);
// threshold: the class boundary of a one-output network, in data units.
ReportStatus WriteClassification(const NetRecord& net, float threshold, ReportSink& sink,
                                 ReportMemory& memory);

}  // namespace kova::report
