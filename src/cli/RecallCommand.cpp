// kova-cli recall: the recall window without a window. Loads a trained network in recall mode
// with the given data files, runs the recall pass, prints the recall panel and writes the
// outputs file.
#include "cli/CliCommands.h"

#include "analysis/Exports.h"
#include "analysis/Recall.h"
#include "analysis/TrainPanel.h"
#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "engine/RunState.h"
#include "engine/TrainingRun.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

// Start-up check (a recall needs stored weights), recall mode, the header.
bool ReadNetworkForRecall(const std::string& path, NetRecord& net, std::FILE* err) {
  bool trained = false;
  if (!OpenNetworkFile(path, net, trained, err)) return false;
  if (const auto refusal = RecallRefusal(trained)) {
    ShowOnStream(err, refusal->text, refusal->caption);
    return false;
  }
  net.RunMode = kRecallMode;
  if (const auto failed = ReadNetworkForRecall(net)) {
    ShowOnStream(err, failed->text, failed->caption);
    return false;
  }
  return true;
}

// The recall setup's checks on the data files (absolute paths) and columns; every problem is
// shown. No target column is stored before: without --target-col a target file is refused.
bool SetRecallFiles(const CliOptions& o, const std::string& input, const std::string& targets,
                    NetRecord& net, std::FILE* err) {
  DataFiles& files = net.RecallFiles;
  files.PatName = input;
  files.TargName = targets;
  files.PatCol = 0;
  files.TargCol = 0;
  RecallEntry entry;
  entry.patCol = o.inputCol;
  entry.targCol = o.hasTargetCol ? o.targetCol : 0;
  return ShowAll(CheckRecallFiles(net, entry), err);
}

}  // namespace

bool LoadForRecall(const CliOptions& options, NetRecord& net, std::FILE* err) {
  // Command-line paths are relative to the directory kova-cli started in; reading the network
  // makes the network's directory current, so they are resolved first.
  const std::string input = AbsolutePath(options.input);
  const std::string targets = AbsolutePath(options.targets);
  if (!ReadNetworkForRecall(AbsolutePath(options.net), net, err)) return false;
  if (!SetRecallFiles(options, input, targets, net, err)) return false;
  CliLoadHost loadHost(err);
  const bool loaded = Load(net, loadHost) != 0;
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: interrupted while loading\n", err);
    return false;
  }
  if (loaded && net.StoredWeightsLost) {
    // Outputs of random weights in place of the trained ones would be meaningless.
    std::fputs("kova-cli: the stored weights could not be read; nothing was recalled\n", err);
    RunState run;
    CloseNetwork(net, run);
    return false;
  }
  return loaded;
}

int RunRecall(const CliOptions& options, const CliStreams& io) {
  NetRecord net;
  const std::string outPath = AbsolutePath(options.out);
  if (RefusedDestination(outPath, "--out",
                         {{"network file", AbsolutePath(options.net)},
                          {"data file", AbsolutePath(options.input)},
                          {"data file", AbsolutePath(options.targets)}},
                         io.err))
    return kExitUsage;
  const bool loaded = LoadForRecall(options, net, io.err);
  if (InterruptGuard::Interrupted()) return kExitInterrupted;
  if (!loaded) return kExitFailed;

  RunState run;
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
  if (!written) ShowOnStream(io.err, "File Error Writing Outputs", "Output/Target Save Aborted");
  return watch.Finish(written ? kExitOk : kExitFailed, io.err);
}

}  // namespace kova::cli
