// kova-cli recall: the recall window without a window. Loads a trained network in recall mode
// with the given data files, runs the recall pass, prints the recall panel and writes the
// outputs file.
#include "cli/CliCommands.h"

#include <memory>

#include "analysis/Exports.h"
#include "analysis/Recall.h"
#include "analysis/TrainPanel.h"
#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "engine/RunState.h"
#include "engine/TrainingRun.h"
#include "model/NetFile.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

constexpr const char* kRecallDataError = "Recall Data Error";

bool CanOpen(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenRegularFile(path, "r"), std::fclose);
  return f != nullptr;
}

// Start-up check (a recall needs stored weights), recall mode, the header.
bool ReadNetworkForRecall(const std::string& path, NetRecord& net, std::FILE* err) {
  bool trained = false;
  if (!OpenNetworkFile(path, net, trained, err)) return false;
  if (!trained) {
    ShowOnStream(err, "Untrained Networks Cannot be used for Recall!", "Selection Error");
    return false;
  }
  net.RunMode = kRecallMode;
  std::string msg;
  if (ReadHeader(net, msg)) return true;
  ShowOnStream(err, msg, "Network Error");
  return false;
}

// The recall setup's checks: the data files (absolute paths) and columns, and RecTargets.
bool SetRecallFiles(const CliOptions& o, const std::string& input, const std::string& targets,
                    NetRecord& net, std::FILE* err) {
  DataFiles& files = net.RecallFiles;
  files.PatName = input;
  files.TargName = targets;
  files.PatCol = o.inputCol;
  files.TargCol = o.hasTargetCol ? o.targetCol : 0;
  const char* problem = nullptr;
  if (files.PatCol < 1)
    problem = "Invalid start column specified for inputs";
  else if (!CanOpen(files.PatName))
    problem = "Input node data file not found";
  else if (!files.TargName.empty() && !CanOpen(files.TargName))
    problem = "Target node data file not found";
  else if (!files.TargName.empty() && files.TargCol < 1)
    problem = "Invalid start column specified for targets";
  if (problem) ShowOnStream(err, problem, kRecallDataError);
  net.RecTargets = !problem && !files.TargName.empty() ? 1 : 0;
  return problem == nullptr;
}

}  // namespace

int RunRecall(const CliOptions& options, const CliStreams& io) {
  NetRecord net;
  // Command-line paths are relative to the directory kova-cli started in; reading the network
  // makes the network's directory current, so they are resolved first.
  const std::string netPath = AbsolutePath(options.net);
  const std::string outPath = AbsolutePath(options.out);
  const std::string input = AbsolutePath(options.input);
  const std::string targets = AbsolutePath(options.targets);
  if (RefusedDestination(outPath, "--out",
                         {{"network file", netPath}, {"data file", input}, {"data file", targets}},
                         io.err))
    return kExitUsage;
  if (!ReadNetworkForRecall(netPath, net, io.err)) return kExitFailed;
  if (!SetRecallFiles(options, input, targets, net, io.err)) return kExitFailed;
  CliLoadHost loadHost(io.err);
  const bool loaded = Load(net, loadHost);
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: interrupted while loading; nothing was written\n", io.err);
    return kExitInterrupted;
  }
  if (!loaded) return kExitFailed;

  RunState run;
  if (net.StoredWeightsLost) {
    CloseNetwork(net, run);
    std::fputs("kova-cli: the stored weights could not be read; no outputs were written\n", io.err);
    return kExitFailed;
  }
  RecallPass(net);
  if (InterruptGuard::Interrupted()) {
    CloseNetwork(net, run);
    return kExitInterrupted;
  }
  OutputWatch watch(io.out);
  PrintFields(io.out, RecallFields(net));
  watch.Check();
  bool written = WriteOutputsFile(outPath, net);
  CloseNetwork(net, run);
  if (!written) ShowOnStream(io.err, "File Error Writting Outputs", "Output/Target Save Aborted");
  return watch.Finish(written ? kExitOk : kExitFailed, io.err);
}

}  // namespace kova::cli
