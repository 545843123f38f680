// kova-cli train: the training window without a window. Loads the network in training mode,
// runs the training run to its end, prints the panel and saves the trained network.
#include "cli/CliCommands.h"

#include "analysis/TrainPanel.h"
#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "engine/TrainingRun.h"
#include "engine/Workers.h"
#include "model/NetFile.h"

namespace kova::cli {

namespace {

// Closes the network (stores deleted, storage released) however the command ends.
class TrainingSession {
 public:
  TrainingSession(NetRecord& net, RunState& run) : net_(net), run_(run) {}
  ~TrainingSession() { CloseNetwork(net_, run_); }
  TrainingSession(const TrainingSession&) = delete;
  TrainingSession& operator=(const TrainingSession&) = delete;

 private:
  NetRecord& net_;
  RunState& run_;
};

// Start-up check, training mode, the header (setup reads it and drops pending connection
// edits). Messages as the start-up and training setup dialogs show them.
bool ReadNetworkForTraining(const std::string& path, NetRecord& net, std::FILE* err) {
  bool trained = false;
  if (!OpenNetworkFile(path, net, trained, err)) return false;
  net.RunMode = kTrainingMode;
  net.RecTargets = 1;
  std::string msg;
  if (!ReadHeader(net, msg)) {
    ShowOnStream(err, msg, "Network Error");
    return false;
  }
  DeletePendingConnectionFiles(net);
  return true;
}

void PrintPanel(NetRecord& net, RunState& run, std::FILE* out) {
  PrintFields(out, DefinitionFields(net));
  PrintFields(out, ControlFields(net, run));
  PrintFields(out, ResultFields(net, run));
  std::fflush(out);
}

// Save Network: the writer replaces the file named by FileName safely, so FileName follows
// the destination first (as Save Network As does).
bool SaveNetwork(NetRecord& net, const std::string& destination, std::FILE* err) {
  net.FileName = destination;
  if (WriteNetwork(destination, net)) return true;
  ShowOnStream(err, "Cannot Write to Network File", "File Save Error - FILE NOT SAVED!");
  return false;
}

}  // namespace

int RunTrain(const CliOptions& options, const CliStreams& io) {
  NetRecord net;
  std::string destination = AbsolutePath(options.save.empty() ? options.net : options.save);
  if (!ReadNetworkForTraining(AbsolutePath(options.net), net, io.err)) return kExitFailed;
  // --iterations replaces the limit for this run only; the file keeps its own.
  const int32_t fileMaxIterations = net.MaxIterations;
  if (options.hasIterations) net.MaxIterations = options.iterations;
  if (options.threads > 0) workers::SetThreadCount(options.threads);
  CliLoadHost loadHost(io.err);
  if (!Load(net, loadHost)) return kExitFailed;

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
