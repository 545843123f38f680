// The classification report: per data set the accuracy, the confusion matrix (true class by
// predicted class) and each class's precision, recall, F1 and record count, classes read from
// outputs and targets by the rule of analysis/Classification.h.
#include <algorithm>

#include "analysis/Classification.h"
#include "analysis/ReportParts.h"
#include "model/CFormat.h"

namespace kova::report {

namespace {

// The matrix shows at most this many predicted-class columns side by side: 15 + 5 x 12 = 75
// characters fit the report's 80.
constexpr int32_t kMatrixBlock = 5;

// The section header followed by its record count: " TRAINING DATA:  120 records".
void SectionLine(const NetRecord& net, size_t s, int32_t records, LineWriter& out) {
  const char* name =
      s == 0 ? (net.RunMode == kRecallMode ? " RECALL DATA:" : " TRAINING DATA:") : " TEST DATA:";
  if (s > 0) out(" ");
  out(CFormat("%s  %d records", name, records));
}

// The columns first .. first+kMatrixBlock-1 of the matrix: a row of class names (cut to 11),
// then one row per true class.
void MatrixBlock(const NetRecord& net, const ClassRule& rule, const Confusion& conf, int32_t first,
                 LineWriter& out) {
  const int32_t last = std::min(conf.classes, first + kMatrixBlock);
  std::string head = CFormat("%15s", "");
  for (int32_t p = first; p < last; ++p)
    head += CFormat("%12.11s", ClassName(net, rule, p).c_str());
  out(head);
  for (int32_t t = 0; t < conf.classes; ++t) {
    std::string row = CFormat(" %-14.11s", ClassName(net, rule, t).c_str());
    for (int32_t p = first; p < last; ++p) row += CFormat("%12d", conf.At(t, p));
    out(row);
  }
}

void ClassTable(const NetRecord& net, const ClassRule& rule, const Confusion& conf,
                LineWriter& out) {
  out(CFormat(" %-16s %11s %11s %11s %11s", "Class", "Precision", "Recall", "F1", "Records"));
  for (int32_t c = 0; c < conf.classes; ++c) {
    const ClassFigures f = FiguresOf(conf, c);
    out(CFormat(" %-16.13s %11.5f %11.5f %11.5f %11d", ClassName(net, rule, c).c_str(), f.precision,
                f.recall, f.f1, conf.TrueCount(c)));
  }
}

bool WriteSection(const NetRecord& net, const ClassRule& rule, size_t s, const Section& section,
                  LineWriter& out, ReportMemory& memory) {
  Confusion conf;
  const size_t classes = size_t(rule.classes);
  if (!memory.Zeros(conf.counts, classes * classes)) return false;
  Tally(net, rule, section.idx, section.count, conf);
  SectionLine(net, s, section.count, out);
  out(CFormat(" Accuracy:       %.2f%%  (%d of %d)", AccuracyPercent(conf), conf.Correct(),
              conf.Records()));
  out(" ");
  out(" Confusion matrix (rows: true class, columns: predicted class)");
  for (int32_t first = 0; first < conf.classes; first += kMatrixBlock) {
    if (first > 0) out(" ");
    MatrixBlock(net, rule, conf, first, out);
  }
  out(" ");
  ClassTable(net, rule, conf, out);
  return true;
}

}  // namespace

ReportStatus WriteClassification(const NetRecord& net, float threshold, ReportSink& sink,
                                 ReportMemory& memory) {
  const ClassRule rule = MakeClassRule(net, threshold);
  LineWriter out(sink);
  out(" Classification Report");
  out(" ");
  NameAndIterations(net, out);
  out(rule.oneOutput ? CFormat(" Rule:          output above %f", double(threshold))
                     : std::string(" Rule:          largest output"));
  out(" ");
  const std::vector<Section> sections = ReportSections(net);
  for (size_t s = 0; s < sections.size(); ++s)
    if (!WriteSection(net, rule, s, sections[s], out, memory)) return ReportStatus::kOutOfMemory;
  return out.ok() ? ReportStatus::kDone : ReportStatus::kWriteFailed;
}

}  // namespace kova::report
