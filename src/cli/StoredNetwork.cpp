// --iterations 0 for report and graph: the network as saved. Nothing is trained; one forward
// pass over every training and test record with the stored weights gives the outputs, and the
// training and test figures of those passes are those a run would show before its first
// weight update.
#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "engine/ForwardPass.h"
#include "engine/Metrics.h"
#include "engine/TrainingRun.h"
#include "model/Paths.h"

namespace kova::cli {

bool EvaluatesStoredNetwork(const CliOptions& options) {
  return options.hasIterations && options.iterations == 0 && options.input.empty();
}

bool LoadStoredNetwork(const CliOptions& options, NetRecord& net, RunState& run, std::FILE* err) {
  // The header tells whether there are stored weights, before any are drawn.
  NetRecord header;
  if (!ReadNetworkForTraining(AbsolutePath(options.net), header, err)) return false;
  int32_t fileMaxIterations = 0;
  const bool untrained =
      header.RandomWeights || !LoadForTraining(options, net, fileMaxIterations, err);
  if (untrained && !header.RandomWeights) return false;  // the load said why
  if (untrained || net.StoredWeightsLost) {
    std::fprintf(err,
                 "kova-cli: --iterations 0 describes a trained network as saved; %s has no "
                 "%sstored weights\n",
                 options.net.c_str(), untrained ? "" : "readable ");
    return false;
  }
  net.MaxIterations = fileMaxIterations;  // no run: the network keeps its own limit
  CliTrainingHost host(net, run, nullptr, err);
  OpenTrainingSession(net, run, host);
  for (int32_t p = 0; p < net.trainPats; ++p) {
    const int32_t r = net.TrainIdx[size_t(p)];
    ForwardEval(net, r);
    AccumulateTrainingFigures(net, run, r, p);
  }
  if (net.trainPats > 0) CloseTrainingFigures(net, run);
  return ComputeTestFigures(net, run, host) && !InterruptGuard::Interrupted();
}

}  // namespace kova::cli
