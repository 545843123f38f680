// kova-cli graph: a NetGraph history graph without a window. Trains the network as the
// training window would (nothing is saved), then writes the graph's data as text.
#include "cli/CliCommands.h"

#include <algorithm>
#include <cctype>

#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "engine/TrainingRun.h"
#include "graph/GraphText.h"
#include "graph/HistoryGraph.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return char(std::tolower(ch)); });
  return ext;
}

// Refuses what kova-cli cannot write: pictures (they need the desktop program's drawing
// device) and the graph kinds that are not histories. Empty when the request can be met.
std::string Unsupported(const CliOptions& o) {
  const std::string ext = LowerExtension(o.out);
  if (ext == ".png" || ext == ".bmp" || ext == ".pdf")
    return "graph pictures (" + ext + ") are drawn by the desktop program; kova-cli writes .txt";
  if (ext != ".txt") return "graph --out needs a file ending in .txt, not '" + o.out + "'";
  if (HistoryColumn(GraphKind(o.graphKind)) < 0)
    return std::string("graph kind '") + GraphKindName(GraphKind(o.graphKind)) +
           "' is not available in kova-cli; it writes the history kinds 0 rms, 1 test-rms, "
           "2 eta, 9 corr, 10 test-corr, 12 tol, 13 test-tol";
  return "";
}

// The enabling rule of the history commands: at least 3 iterations, and a test set for the
// test histories.
bool HistoryEnabled(const NetRecord& net, GraphKind kind) {
  const bool test = kind == GraphKind::RmsTestHistory || kind == GraphKind::CorrTestHistory ||
                    kind == GraphKind::TolTestHistory;
  return net.Iteration >= 3 && (!test || net.testPats > 0);
}

bool WriteText(const std::string& path, const std::string& text) {
  SafeFileWriter writer(path);
  std::FILE* f = writer.Open();
  return f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && writer.Commit();
}

}  // namespace

int RunGraph(const CliOptions& options, const CliStreams& io) {
  if (const std::string why = Unsupported(options); !why.empty()) {
    std::fprintf(io.err, "kova-cli: %s\n", why.c_str());
    return kExitUsage;
  }
  const GraphKind kind = GraphKind(options.graphKind);
  const std::string outPath = AbsolutePath(options.out);
  NetRecord net;
  if (!ReadNetworkForTraining(AbsolutePath(options.net), net, io.err)) return kExitFailed;
  if (options.hasIterations) net.MaxIterations = options.iterations;
  CliLoadHost loadHost(io.err);
  if (!Load(net, loadHost)) return kExitFailed;

  RunState run;
  TrainingSession session(net, run);
  CliTrainingHost host(net, run, nullptr, io.err);
  OpenTrainingSession(net, run, host);
  RunTraining(net, run, host);
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: training interrupted; no graph was written\n", io.err);
    return kExitInterrupted;
  }
  if (!HistoryEnabled(net, kind)) {
    std::fprintf(io.err, "kova-cli: graph %s is not enabled: it needs %s\n", GraphKindName(kind),
                 net.Iteration < 3 ? "at least 3 iterations" : "a test set");
    return kExitFailed;
  }
  // The builder reads the whole store: the run's stream is flushed first.
  if (run.History) std::fflush(run.History);
  GraphState graph;
  BuildHistoryGraph(graph, kind, run.HistoryName);
  if (!WriteText(outPath, GraphText(graph, 1, 1))) {
    ShowOnStream(io.err, "Cannot write " + options.out, "NetGraph Error");
    return kExitFailed;
  }
  std::fprintf(io.out, "Wrote %s: graph %d (%s) of %s\n", options.out.c_str(), int(kind),
               GraphKindName(kind), options.net.c_str());
  return kExitOk;
}

}  // namespace kova::cli
