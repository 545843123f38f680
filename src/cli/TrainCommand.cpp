// kova-cli train: the training window without a window. Loads the network in training mode,
// runs the training run to its end, prints the panel and saves the trained network.
#include "cli/CliCommands.h"

#include <cerrno>

#include "analysis/Classification.h"
#include "analysis/TrainPanel.h"
#include "cli/CliHosts.h"
#include "cli/ProgressLine.h"
#include "engine/LoadSequence.h"
#include "engine/TrainingRun.h"
#include "engine/Workers.h"
#include "model/Paths.h"

namespace kova::cli {

bool LoadForTraining(const CliOptions& options, NetRecord& net, int32_t& fileMaxIterations,
                     std::FILE* err) {
  if (!ReadNetworkForTraining(AbsolutePath(options.net), net, err)) return false;
  fileMaxIterations = net.MaxIterations;
  if (options.hasIterations) net.MaxIterations = options.iterations;
  if (options.threads > 0) workers::SetThreadCount(options.threads);
  CliLoadHost loadHost(err);
  const bool loaded = Load(net, loadHost) != 0;
  if (InterruptGuard::Interrupted()) std::fputs("kova-cli: interrupted while loading\n", err);
  return loaded && !InterruptGuard::Interrupted();
}

namespace {

void PrintPanel(NetRecord& net, RunState& run, std::FILE* out) {
  PrintFields(out, DefinitionFields(net));
  PrintFields(out, ControlFields(net, run));
  PrintFields(out, ResultFields(net, run));
  std::fflush(out);
}

// --save must not overwrite a data file of the run.
bool RefusedSave(const CliOptions& options, const std::string& destination, const NetRecord& net,
                 std::FILE* err) {
  if (options.save.empty()) return false;
  return RefusedDestination(destination, "--save", TrainingDataFiles(net), err);
}

}  // namespace

bool SaveNetwork(NetRecord& net, RunState& run, const std::string& destination, std::FILE* err) {
  errno = 0;
  auto failed = SaveNetworkFileAs(net, destination);
  if (failed && IsLackOfSpace(errno) && FreeRunStores(run)) {
    std::fputs(
        "kova-cli: the disk was full; the AutoSave and history stores were removed to make "
        "room for the save\n",
        err);
    failed = SaveNetworkFileAs(net, destination);
  }
  if (failed) {
    ShowOnStream(err, failed->text, failed->caption);
    WriteRecoveryFile(net, destination, err);
  }
  return !failed;
}

bool SaveNetwork(NetRecord& net, const std::string& destination, std::FILE* err) {
  const auto failed = SaveNetworkFileAs(net, destination);
  if (failed) {
    ShowOnStream(err, failed->text, failed->caption);
    WriteRecoveryFile(net, destination, err);
  }
  return !failed;
}

int RunTrain(const CliOptions& options, const CliStreams& io) {
  NetRecord net;
  const std::string netPath = AbsolutePath(options.net);
  const std::string destination = AbsolutePath(options.save.empty() ? options.net : options.save);
  const std::string keepDir = AbsolutePath(options.keepAutoSave);
  // --iterations replaces the limit for this run only; the file keeps its own.
  int32_t fileMaxIterations = 0;
  const bool loaded = LoadForTraining(options, net, fileMaxIterations, io.err);
  if (InterruptGuard::Interrupted()) return kExitInterrupted;
  if (!loaded) return kExitFailed;

  RunState run;
  TrainingSession session(net, run);
  if (RefusedSave(options, destination, net, io.err)) return kExitUsage;
  // Random weights in place of stored ones that could not be read must not replace them.
  if (net.StoredWeightsLost && SameFile(destination, netPath)) {
    std::fputs(
        "kova-cli: the stored weights could not be read; training would replace them with "
        "random ones, so nothing was trained or saved (name another file with --save)\n",
        io.err);
    return kExitFailed;
  }
  OutputWatch watch(io.out);
  const bool classifier = IsClassifier(net);
  // --quiet: no line of figures per screen update, and not their column names either.
  CliTrainingHost host(net, run, options.quiet ? nullptr : io.out, io.err, &watch, classifier);
  ProgressLine progress(io.err, ProgressLine::Wanted(io.err, options.quiet));
  host.SetProgress(&progress);
  OpenTrainingSession(net, run, host);
  if (!options.quiet)
    std::fprintf(io.out, "%s%s\n", kResultColumns, classifier ? kAccuracyColumns : "");
  watch.Check();
  RunTraining(net, run, host);
  progress.Clear();
  host.SetProgress(nullptr);
  // The snapshots are kept whatever became of the run: they are what is left to choose from.
  const bool kept = keepDir.empty() || KeepAutoSave(run, keepDir, io.err);
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: training interrupted; the network was not saved\n", io.err);
    return kExitInterrupted;
  }
  if (run.WeightsNonFinite) {
    std::fputs("kova-cli: the weights are not finite numbers; the network was not saved\n", io.err);
    return watch.Finish(kExitFailed, io.err);
  }
  PrintPanel(net, run, io.out);
  watch.Check();
  net.MaxIterations = fileMaxIterations;
  const bool saved = SaveNetwork(net, run, destination, io.err);
  return watch.Finish(saved && kept ? kExitOk : kExitFailed, io.err);
}

}  // namespace kova::cli
