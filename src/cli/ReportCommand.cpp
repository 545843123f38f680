// kova-cli report: a report of the training or recall window without a window. Trains (or
// recalls) as train (or recall) does, then writes the report into a report file and from it
// the text that the browser's Save As writes, to standard output or --out.
#include <optional>
#include <utility>
#include <vector>

#include "analysis/Recall.h"
#include "analysis/ReportFile.h"
#include "analysis/Reports.h"
#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "engine/TrainingRun.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

// Why the window would not offer the report in this state.
std::string DisabledReason(const NetRecord& net, ReportKind kind) {
  const std::string word = GetReportInfo(kind).word;
  if (net.RunMode == kTrainingMode)
    return "the " + word + " report needs at least 2 completed iterations (the run left " +
           std::to_string(net.Iteration) + ")";
  if (kind == ReportKind::kWeights) return "the weights report exists in training mode only";
  return "the " + word + " report needs recall targets (--targets FILE --target-col N)";
}

// The check values as the prompts give them from the typed texts.
CheckValues Values(const CliOptions& o) {
  CheckValues v;
  v.tolerance = PromptNumber(o.tolerance);
  v.upper = PromptNumber(o.upper);
  v.lower = PromptNumber(o.lower);
  v.threshold = PromptNumber(o.threshold);
  return v;
}

// Writes the report file, then its text to out (an open stream or a path).
int WriteReportText(const NetRecord& net, ReportKind kind, const CheckValues& values,
                    const std::string& outPath, const CliStreams& io) {
  const ReportInfo& info = GetReportInfo(kind);
  ReportFile file(info.width);
  if (!file.ok()) {
    ShowOnStream(io.err, "File Creation Access Denied", "Kova Error");
    return kExitFailed;
  }
  const ReportStatus status = WriteReport(net, kind, values, file);
  const bool closed = file.Close();
  if (status == ReportStatus::kOutOfMemory) {
    file.Remove();
    ShowOnStream(io.err, "Kova has run out of memory!", "Kova Error");
    return kExitFailed;
  }
  std::FILE* report = std::fopen(file.Path().c_str(), "rb");
  bool written = status == ReportStatus::kDone && closed && report;
  if (written)
    written = outPath.empty() ? kova::WriteReportText(report, info.width, io.out)
                              : SaveReportAsText(report, info.width, outPath);
  if (report) std::fclose(report);
  file.Remove();
  if (written) return kExitOk;
  std::fprintf(io.err, "kova-cli: the report could not be written%s%s\n",
               outPath.empty() ? "" : " to ", outPath.c_str());
  return kExitFailed;
}

// The run's own files that --out (and, but for the network file, --save) must not name:
// the network file and the data files of the training or the recall.
std::vector<std::pair<std::string, std::string>> RunFiles(const CliOptions& o,
                                                          const NetRecord& net) {
  if (o.RecallReport())
    return {{"network file", AbsolutePath(o.net)},
            {"data file", AbsolutePath(o.input)},
            {"data file", AbsolutePath(o.targets)}};
  // The training files are relative to the network's directory, current once it was read.
  return {{"network file", AbsolutePath(o.net)},
          {"data file", AbsolutePath(net.TrainFiles.PatName)},
          {"data file", AbsolutePath(net.TrainFiles.TargName)}};
}

bool RefusedDestinations(const CliOptions& o, const std::string& outPath,
                         const std::string& savePath, const NetRecord& net, std::FILE* err) {
  const auto files = RunFiles(o, net);
  if (RefusedDestination(outPath, "--out", files, err)) return true;
  if (!savePath.empty() && RefusedDestination(savePath, "--save", {files[1], files[2]}, err))
    return true;
  if (savePath.empty() || outPath.empty() || (outPath != savePath && !SameFile(outPath, savePath)))
    return false;
  std::fputs("kova-cli: --out and --save name the same file; choose another file\n", err);
  return true;
}

// Training mode: trains until MaxIterations (or --iterations), saves only with --save; with
// --iterations 0 nothing is trained: the network as saved. An exit status when the report
// cannot follow.
std::optional<int> TrainForReport(const CliOptions& o, const std::string& outPath, NetRecord& net,
                                  RunState& run, const CliStreams& io) {
  const std::string savePath = o.save.empty() ? "" : AbsolutePath(o.save);
  const auto failed = [] { return InterruptGuard::Interrupted() ? kExitInterrupted : kExitFailed; };
  int32_t fileMaxIterations = 0;
  if (EvaluatesStoredNetwork(o)) {
    if (!LoadStoredNetwork(o, net, run, io.err)) return failed();
    fileMaxIterations = net.MaxIterations;
    if (RefusedDestinations(o, outPath, savePath, net, io.err)) return kExitUsage;
  } else {
    if (!LoadForTraining(o, net, fileMaxIterations, io.err)) return failed();
    if (RefusedDestinations(o, outPath, savePath, net, io.err)) return kExitUsage;
    TrainWithProgressLine(net, run, io.err, o.quiet);
  }
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: training interrupted; no report was written\n", io.err);
    return kExitInterrupted;
  }
  if (savePath.empty()) return std::nullopt;
  const int32_t runMaxIterations = net.MaxIterations;
  net.MaxIterations = fileMaxIterations;
  const bool saved = SaveNetwork(net, run, savePath, io.err);
  net.MaxIterations = runMaxIterations;
  if (!saved) return kExitFailed;
  return std::nullopt;
}

}  // namespace

int RunReport(const CliOptions& options, const CliStreams& io) {
  const ReportKind kind = *FindReport(options.report);
  const std::string outPath = options.out.empty() ? "" : AbsolutePath(options.out);
  NetRecord net;
  RunState run;
  TrainingSession session(net, run);
  if (options.RecallReport()) {
    if (RefusedDestinations(options, outPath, "", net, io.err)) return kExitUsage;
    if (!LoadForRecall(options, net, io.err))
      return InterruptGuard::Interrupted() ? kExitInterrupted : kExitFailed;
    RecallPass(net);
  } else if (const auto status = TrainForReport(options, outPath, net, run, io)) {
    return *status;
  }
  if (InterruptGuard::Interrupted()) return kExitInterrupted;
  if (EvaluatesStoredNetwork(options) && kind == ReportKind::kWeights) {
    std::fputs(
        "kova-cli: the weights report shows each weight's last change; --iterations 0 trains "
        "nothing, so there is none (report weights needs at least 2 iterations)\n",
        io.err);
    return kExitFailed;
  }
  if (!EvaluatesStoredNetwork(options) && !ReportEnabled(net, kind)) {
    std::fprintf(io.err, "kova-cli: %s\n", DisabledReason(net, kind).c_str());
    return kExitFailed;
  }
  // A check without a value makes no report, as in the window.
  const CheckValues values = Values(options);
  if (values.threshold && net.nOutputs() > 1)
    std::fprintf(io.err,
                 "kova-cli: --threshold is for a network with one output node; this one has %d, "
                 "classed by the largest output\n",
                 net.nOutputs());
  if (!HasCheckValues(kind, values)) return kExitOk;
  return WriteReportText(net, kind, values, outPath, io);
}

}  // namespace kova::cli
