// kova-cli train: the training window without a window. Loads the network in training mode,
// runs the training run to its end, prints the panel and saves the trained network.
#include "cli/CliCommands.h"

#include "analysis/TrainPanel.h"
#include "cli/CliHosts.h"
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
  return Load(net, loadHost) != 0;
}

namespace {

void PrintPanel(NetRecord& net, RunState& run, std::FILE* out) {
  PrintFields(out, DefinitionFields(net));
  PrintFields(out, ControlFields(net, run));
  PrintFields(out, ResultFields(net, run));
  std::fflush(out);
}

}  // namespace

bool SaveNetwork(NetRecord& net, const std::string& destination, std::FILE* err) {
  const auto failed = SaveNetworkFileAs(net, destination);
  if (failed) ShowOnStream(err, failed->text, failed->caption);
  return !failed;
}

int RunTrain(const CliOptions& options, const CliStreams& io) {
  NetRecord net;
  std::string destination = AbsolutePath(options.save.empty() ? options.net : options.save);
  // --iterations replaces the limit for this run only; the file keeps its own.
  int32_t fileMaxIterations = 0;
  if (!LoadForTraining(options, net, fileMaxIterations, io.err)) return kExitFailed;

  RunState run;
  TrainingSession session(net, run);
  CliTrainingHost host(net, run, io.out, io.err);
  OpenTrainingSession(net, run, host);
  std::fprintf(io.out, "%s\n", kResultColumns);
  RunTraining(net, run, host);
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: training interrupted; the network was not saved\n", io.err);
    return kExitInterrupted;
  }
  PrintPanel(net, run, io.out);
  net.MaxIterations = fileMaxIterations;
  return SaveNetwork(net, destination, io.err) ? kExitOk : kExitFailed;
}

}  // namespace kova::cli
