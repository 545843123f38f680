// Text exports for spreadsheet programs: the outputs file (targets and outputs per record, in
// data units, tab-separated) and the error history (one comma-separated line per record of the
// history store).
#include "analysis/Exports.h"

#include "engine/HistoryStore.h"
#include "model/CFormat.h"
#include "model/Normalise.h"
#include "model/Paths.h"

namespace kova {

namespace {

// The arrays the writer reads exist for every record and output node.
bool OutputsReady(const NetRecord& net, bool targets) {
  if (net.nLayers < 2 || net.nLayers > kMaxLayers) return false;
  const int32_t O = net.nOutputs();
  const FloatMatrix& out = net.OutputLayer().Out;
  if (out.Rows() < net.nPats || out.Cols() < O) return false;
  if (targets && (net.Targets.Rows() < net.nPats || net.Targets.Cols() < O)) return false;
  if (net.targ_norm && (net.OutMin.Size() < O || net.OutMax.Size() < O)) return false;
  return true;
}

// Walks TrainIdx (ascending) beside the records: a record is a training record when it is the
// entry under the cursor, which then moves on unless it stands on the last entry.
class SetMarker {
 public:
  explicit SetMarker(const std::vector<int32_t>& trainIdx) : idx_(trainIdx) {}
  bool IsTraining(int32_t r) {
    if (idx_.empty() || r != idx_[cursor_]) return false;
    if (cursor_ + 1 < idx_.size()) ++cursor_;
    return true;
  }

 private:
  const std::vector<int32_t>& idx_;
  size_t cursor_ = 0;
};

bool WriteRecordLine(std::FILE* f, const NetRecord& net, int32_t r, bool targets,
                     SetMarker* marker) {
  if (CPrintf(f, "%d", r + 1) < 0) return false;
  if (marker && CPrintf(f, "\t%s", marker->IsTraining(r) ? "1" : "0") < 0) return false;
  const float* out = net.OutputLayer().Out[r];
  for (int32_t i = 0; i < net.nOutputs(); ++i) {
    if (targets && CPrintf(f, "\t%f", double(OutputInDataUnits(net, net.Targets[r][i], i))) < 0)
      return false;
    if (CPrintf(f, "\t%f", double(OutputInDataUnits(net, out[i], i))) < 0) return false;
  }
  return CPrintf(f, "\n") >= 0;
}

bool WriteHistoryLines(std::FILE* out, std::FILE* store) {
  for (const HistoryRecord& h : ReadHistory(store))
    if (CPrintf(out, "%ld,%f,%f,%f,%f,%f,%f\n", long(h.Iteration), double(h.RmsTrain),
                double(h.RmsTest), double(h.CorrTrain), double(h.CorrTest), double(h.TolTrain),
                double(h.TolTest)) < 0)
      return false;
  return true;
}

}  // namespace

bool WriteOutputs(std::FILE* f, const NetRecord& net) {
  const bool targets = net.HasTargets();
  if (!f || !OutputsReady(net, targets)) return false;
  SetMarker marker(net.TrainIdx);
  const bool marked = net.RunMode == kTrainingMode && net.testPats > 0;
  for (int32_t r = 0; r < net.nPats; ++r)
    if (!WriteRecordLine(f, net, r, targets, marked ? &marker : nullptr)) return false;
  // Buffered writes fail only when the buffer goes out.
  return std::fflush(f) == 0 && !std::ferror(f);
}

bool WriteOutputsFile(const std::string& path, const NetRecord& net) {
  SafeFileWriter writer(path);
  std::FILE* f = writer.Open();
  return f && WriteOutputs(f, net) && writer.Commit();
}

bool ExportErrorHistory(RunState& run, const std::string& path, std::string& msg) {
  msg.clear();
  if (run.HistoryName.empty()) return true;
  if (run.History) std::fclose(run.History);
  run.History = nullptr;
  // A file that cannot be created is skipped without a message; the store reopens as usual.
  if (std::FILE* store = std::fopen(run.HistoryName.c_str(), "rb")) {
    SafeFileWriter writer(path);
    std::FILE* out = writer.Open();
    if (out && !(WriteHistoryLines(out, store) && writer.Commit()))
      msg = "File Error Writing Error History";
    std::fclose(store);
  }
  run.History = std::fopen(run.HistoryName.c_str(), "ab");
  return msg.empty();
}

}  // namespace kova
