// kova-cli graph: NetGraph graphs without a window. Trains the network as the training window
// would (nothing is saved), or with --input recalls it as the recall window does, then opens
// the graphs the menu command would open, one after the other, and writes each one's data as a
// text block, or each one as a picture drawn by the graph window's code (one file per graph:
// FILE for the first, FILE with "-2", "-3" ... before its extension for the others). --node
// stands for the node prompt (without it every node is plotted, as a Yes to "Plot all ...
// nodes?" and to "Continue plotting inputs?"), --inputs for the two input prompts of a
// contour graph.
#include "cli/CliCommands.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/Recall.h"
#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "engine/TrainingRun.h"
#include "graph/Analyses.h"
#include "graph/GraphText.h"
#include "graph/SeriesBuilders.h"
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

PictureWriterFactory gPictureWriters = nullptr;

bool IsPicture(const std::string& ext) {
  return ext == ".png" || ext == ".bmp" || ext == ".pdf" || ext == ".svg";
}

// The kind of file the graphs become: --format, else --out's ending (".txt", ".png" ...).
std::string Format(const CliOptions& o) {
  return o.graphFormat.empty() ? LowerExtension(o.out) : "." + o.graphFormat;
}

// Why --out cannot be written; empty when it can.
std::string Unsupported(const CliOptions& o) {
  const std::string ext = Format(o);
  if (IsPicture(ext) && !gPictureWriters)
    return "graph pictures (" + ext + ") need kova-cli built with the desktop program " +
           "(KOVA_BUILD_GUI=ON); this kova-cli writes .txt only";
  if (!IsPicture(ext) && ext != ".txt" && !IsStandardOutput(o.out))
    return "graph --out needs a file ending in .png, .bmp, .pdf, .svg or .txt (or --format txt), "
           "not '" +
           o.out + "'";
  return "";
}

bool InRecallMenu(GraphKind kind) {
  return kind == GraphKind::OutputSequence || kind == GraphKind::Scatter ||
         kind == GraphKind::ErrorSequence || kind == GraphKind::InputSequence;
}

// Why the command that opens kind is disabled (the windows' rule, GraphEnabled), or nothing.
// Training has targets, so there the scatter and error commands need only 2 iterations; a
// recall has run its 5 iterations, and they need its target file.
std::optional<std::string> Disabled(const NetRecord& net, GraphKind kind) {
  if (GraphEnabled(net, kind)) return std::nullopt;
  if (GraphNeedsTargets(kind) && !net.HasTargets())
    return "a recall needs a target file (--targets) for it";
  const int32_t least = GraphIterationsNeeded(kind);
  if (net.Iteration < least) return "it needs at least " + std::to_string(least) + " iterations";
  return "it needs a test set";
}

// --node and --inputs must name nodes of the network (the window's prompts would clamp them):
// the reason with the valid range, or empty. Asked as soon as the header gives the sizes.
std::string NodeRangeError(const CliOptions& o, const NetRecord& net) {
  const GraphKind kind = GraphKind(o.graphKind);
  if (kind == GraphKind::HiddenStrengths && o.hasNode && (o.node < 1 || o.node > net.nLayers - 2))
    return "--node for hidden needs a hidden layer, 1 to " + std::to_string(net.nLayers - 2);
  const bool inputNode = kind == GraphKind::InputSequence;
  const bool outputNode = kind == GraphKind::OutputSequence || kind == GraphKind::ErrorSequence ||
                          kind == GraphKind::InputContributions || kind == GraphKind::Contours;
  const int32_t n = inputNode ? net.Layers[0].nUnits : net.Layers[net.nLayers - 1].nUnits;
  if (o.hasNode && (inputNode || outputNode) && (o.node < 1 || o.node > n))
    return std::string("--node for ") + GraphKindName(kind) + " needs " +
           (inputNode ? "an input" : "an output") + " node, 1 to " + std::to_string(n);
  const int32_t inputs = net.Layers[0].nUnits;
  if (kind == GraphKind::Contours && o.hasInputs)
    for (int32_t a : o.inputs)
      if (a < 1 || a > inputs)
        return "--inputs for contours needs two input nodes, 1 to " + std::to_string(inputs);
  return "";
}

// The refusal of NodeRangeError on err; true when there was one.
bool RefusedNodes(const CliOptions& o, const NetRecord& net, std::FILE* err) {
  const std::string why = NodeRangeError(o, net);
  if (why.empty()) return false;
  std::fprintf(err, "kova-cli: %s\n", why.c_str());
  return true;
}

// The nodes 1 .. count, or the one typed.
std::vector<int32_t> Nodes(const CliOptions& o, int32_t count) {
  if (o.hasNode) return {o.node};
  std::vector<int32_t> nodes;
  for (int32_t n = 1; n <= count; ++n) nodes.push_back(n);
  return nodes;
}

struct Planned {
  int32_t node = 0;
  GraphSource source;
};

// Builds every graph the command opens into graphs; an exit status when it opens none.
class GraphPlanner {
 public:
  GraphPlanner(const CliOptions& o, const NetRecord& net, const RunState& run, const CliStreams& io)
      : o_(o), net_(net), run_(run), io_(io), kind_(GraphKind(o.graphKind)) {}

  std::optional<int> Build(std::vector<GraphState>& graphs) {
    std::vector<Planned> planned;
    if (const auto status = Plan(planned)) return status;
    for (const Planned& p : planned) {
      GraphState g;
      BuildGraph(g, kind_, p.node, net_, p.source, 256);
      graphs.push_back(std::move(g));
    }
    return std::nullopt;
  }

 private:
  std::optional<int> Plan(std::vector<Planned>& planned) {
    switch (kind_) {
      case GraphKind::OutputSequence:
      case GraphKind::ErrorSequence:
        for (int32_t n : Nodes(o_, net_.nOutputs())) planned.push_back({n, {}});
        return std::nullopt;
      case GraphKind::InputSequence:
        for (int32_t n : Nodes(o_, net_.nInputs())) planned.push_back({n, {}});
        return std::nullopt;
      case GraphKind::Scatter:
        planned.push_back({0, {}});
        return std::nullopt;
      case GraphKind::HiddenStrengths:
        return PlanHidden(planned);
      case GraphKind::InputContributions:
        return PlanContributions(planned);
      case GraphKind::Contours:
        return PlanContours(planned);
      default:
        planned.push_back({0, {run_.HistoryName, {}, {}}});
        return std::nullopt;
    }
  }

  std::optional<int> OutOfMemory() {
    ShowOnStream(io_.err, "Kova has run out of memory!", "Kova Error");
    return kExitFailed;
  }

  std::optional<int> PlanHidden(std::vector<Planned>& planned) {
    const int32_t layers = net_.nLayers - 2;
    if (!HiddenNodeStrengths(net_, strengths_)) return OutOfMemory();
    for (int32_t l : Nodes(o_, layers)) {
      const std::vector<float>& v = strengths_[l - 1];
      for (size_t j = 0; j < v.size(); ++j)
        std::fprintf(io_.out, "hidden layer %d node %d: %.9g\n", l, int(j) + 1, double(v[j]));
      planned.push_back({l, {{}, v, {}}});
    }
    return std::nullopt;
  }

  std::optional<int> PlanContributions(std::vector<Planned>& planned) {
    InputContributionTable table;
    if (!InterrogateInputs(net_, table)) return OutOfMemory();
    const int32_t outputs = net_.nOutputs();
    std::vector<int32_t> nodes = Nodes(o_, outputs);
    if (o_.hasNode) nodes = {InterrogatorOutputNode(o_.node, outputs)};
    for (int32_t k : nodes) {
      figures_.push_back(table.Figures(k - 1));
      const std::vector<float>& v = figures_.back();
      for (size_t i = 0; i < v.size(); ++i)
        std::fprintf(io_.out, "output %d input %d: %.9g\n", k, int(i) + 1, double(v[i]));
    }
    for (size_t n = 0; n < nodes.size(); ++n) planned.push_back({nodes[n], {{}, figures_[n], {}}});
    return std::nullopt;
  }

  std::optional<int> PlanContours(std::vector<Planned>& planned) {
    const int32_t inputs = net_.nInputs(), outputs = net_.nOutputs();
    if (inputs < 2) {
      ShowOnStream(io_.err, "Requires at least two inputs - aborting!", "Kova Contour Plot");
      return kExitFailed;
    }
    int32_t a = 1, b = 2;
    if (inputs > 2 && o_.hasInputs) {
      a = std::clamp(o_.inputs[0], 1, inputs);
      b = std::clamp(o_.inputs[1], 1, inputs);
    }
    if (a == b) {
      ShowOnStream(io_.err, "Input node selection error - aborting!", "Kova Contour Plot");
      return kExitFailed;
    }
    const int32_t output = outputs == 1 || !o_.hasNode ? 1 : std::clamp(o_.node, 1, outputs);
    if (!SampleContourGrid(net_, a, b, output, block_)) return OutOfMemory();
    planned.push_back({output, {{}, {}, block_}});
    return std::nullopt;
  }

  const CliOptions& o_;
  const NetRecord& net_;
  const RunState& run_;
  const CliStreams& io_;
  GraphKind kind_;
  // The analyses' figures, which the planned graphs' sources point into.
  std::vector<std::vector<float>> strengths_;
  std::vector<std::vector<float>> figures_;
  std::vector<float> block_;
};

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileSafely(path, text.data(), text.size());
}

// The file of graph index (counted from 1): path itself for the first graph, the name with
// "-index" before its extension for the others (g.png, g-2.png, g-3.png ...).
std::string NumberedPath(const std::string& path, int index) {
  if (index == 1) return path;
  const size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(index) + path.substr(dot);
}

// "Wrote FILE: WHAT of kind K (name) of NET", WHAT being "3 graphs" or "graph 2 of 3".
void SayWritten(const CliOptions& o, const CliStreams& io, const std::string& shown,
                const std::string& what) {
  const GraphKind kind = GraphKind(o.graphKind);
  std::fprintf(io.out, "Wrote %s: %s of kind %d (%s) of %s\n", shown.c_str(), what.c_str(),
               int(kind), GraphKindName(kind), o.net.c_str());
}

std::string GraphCount(size_t count) {
  return std::to_string(count) + (count == 1 ? " graph" : " graphs");
}

// Writes each graph as a picture of --size, one file per graph; stops at the first failure.
int WritePictures(const CliOptions& o, const CliStreams& io, std::vector<GraphState>& graphs,
                  const std::string& outPath) {
  const std::unique_ptr<PictureWriter> writer = gPictureWriters();
  const int count = int(graphs.size());
  for (int i = 1; i <= count; ++i) {
    const std::string shown = NumberedPath(o.out, i);
    switch (
        writer->Write(graphs[i - 1], NumberedPath(outPath, i), Size{o.width, o.height}, o.dpi)) {
      case PictureResult::Written:
        SayWritten(o, io, shown,
                   count == 1 ? GraphCount(1)
                              : "graph " + std::to_string(i) + " of " + std::to_string(count));
        break;
      case PictureResult::TooSmall:
        std::fprintf(io.err,
                     "kova-cli: --size %dx%d leaves no room for the plotting area inside the "
                     "graph's margins; %s was not written\n",
                     o.width, o.height, shown.c_str());
        return kExitUsage;
      case PictureResult::ContourFailed:
        ShowOnStream(io.err, "Memory Error generating Contours", "NetGraph Error");
        return kExitFailed;
      case PictureResult::WriteFailed:
        ShowOnStream(io.err, CannotWrite(shown), "NetGraph Error");
        return kExitFailed;
    }
  }
  return kExitOk;
}

// The run's own files, which no graph file may name: the network file and the data files of
// the training (relative to the network's directory, current once it was read) or the recall.
std::vector<std::pair<std::string, std::string>> RunFiles(const CliOptions& o,
                                                          const NetRecord& net) {
  const bool recall = !o.input.empty();
  return {{"network file", AbsolutePath(o.net)},
          {"data file", AbsolutePath(recall ? o.input : net.TrainFiles.PatName)},
          {"data file", AbsolutePath(recall ? o.targets : net.TrainFiles.TargName)}};
}

// Builds the graphs of an enabled command and writes them to outPath.
int WriteGraphs(const CliOptions& options, const CliStreams& io, const NetRecord& net,
                const RunState& run, const std::string& outPath) {
  const GraphKind kind = GraphKind(options.graphKind);
  // The network as saved (--iterations 0) has outputs for every record without a run.
  const auto why = EvaluatesStoredNetwork(options) ? std::nullopt : Disabled(net, kind);
  if (why) {
    std::fprintf(io.err, "kova-cli: graph %s is not enabled: %s\n", GraphKindName(kind),
                 why->c_str());
    return kExitFailed;
  }
  std::vector<GraphState> graphs;
  if (const auto status = GraphPlanner(options, net, run, io).Build(graphs)) return *status;
  const bool pictures = IsPicture(Format(options));
  for (int i = 1; i <= (pictures ? int(graphs.size()) : 1); ++i)
    if (RefusedDestination(NumberedPath(outPath, i), "--out", RunFiles(options, net), io.err))
      return kExitUsage;
  if (pictures) return WritePictures(options, io, graphs, outPath);
  std::string text;
  for (size_t i = 0; i < graphs.size(); ++i)
    text += GraphText(graphs[i], int(i) + 1, int(graphs.size()));
  if (!WriteText(outPath, text)) {
    ShowOnStream(io.err, CannotWrite(options.out), "NetGraph Error");
    return kExitFailed;
  }
  SayWritten(options, io, options.out, GraphCount(graphs.size()));
  return kExitOk;
}

// --iterations 0: the graphs of the network as saved; history graphs are refused.
int GraphStoredNetwork(const CliOptions& options, const CliStreams& io,
                       const std::string& outPath) {
  const GraphKind kind = GraphKind(options.graphKind);
  if (HistoryColumn(kind) >= 0) {
    std::fprintf(io.err,
                 "kova-cli: graph %s draws the history of a training run; --iterations 0 "
                 "trains nothing, so there is none (it needs at least 3 iterations)\n",
                 GraphKindName(kind));
    return kExitFailed;
  }
  NetRecord net;
  RunState run;
  TrainingSession session(net, run);
  if (!LoadStoredNetwork(options, net, run, io.err))
    return InterruptGuard::Interrupted() ? kExitInterrupted : kExitFailed;
  if (RefusedNodes(options, net, io.err)) return kExitUsage;
  return WriteGraphs(options, io, net, run, outPath);
}

// Trains the network (nothing printed, nothing saved) and writes its graphs.
int TrainAndGraph(const CliOptions& options, const CliStreams& io, const std::string& outPath) {
  if (EvaluatesStoredNetwork(options)) return GraphStoredNetwork(options, io, outPath);
  NetRecord net;
  if (!ReadNetworkForTraining(AbsolutePath(options.net), net, io.err)) return kExitFailed;
  if (RefusedDestination(outPath, "--out", RunFiles(options, net), io.err)) return kExitUsage;
  if (RefusedNodes(options, net, io.err)) return kExitUsage;
  if (options.hasIterations) net.MaxIterations = options.iterations;
  CliLoadHost loadHost(io.err);
  const bool loaded = Load(net, loadHost) != 0;
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: interrupted while loading; no graph was written\n", io.err);
    return kExitInterrupted;
  }
  if (!loaded) return kExitFailed;
  RunState run;
  TrainingSession session(net, run);
  TrainWithProgressLine(net, run, io.err, options.quiet);
  if (InterruptGuard::Interrupted()) {
    std::fputs("kova-cli: training interrupted; no graph was written\n", io.err);
    return kExitInterrupted;
  }
  // The history builder reads the whole store: the run's stream is flushed first.
  if (run.History) std::fflush(run.History);
  return WriteGraphs(options, io, net, run, outPath);
}

// Recalls the network over --input (and --targets) and writes its graphs.
int RecallAndGraph(const CliOptions& options, const CliStreams& io, const std::string& outPath) {
  const GraphKind kind = GraphKind(options.graphKind);
  if (!InRecallMenu(kind)) {
    std::fprintf(io.err,
                 "kova-cli: graph %s is not in the recall window's NetGraph menu (a recall "
                 "has outputs 3, scatter 4, errors 5 and inputs 6)\n",
                 GraphKindName(kind));
    return kExitUsage;
  }
  NetRecord net;
  RunState run;
  if (RefusedDestination(outPath, "--out", RunFiles(options, net), io.err)) return kExitUsage;
  if (!LoadForRecall(options, net, io.err))
    return InterruptGuard::Interrupted() ? kExitInterrupted : kExitFailed;
  TrainingSession session(net, run);
  if (RefusedNodes(options, net, io.err)) return kExitUsage;
  RecallPass(net);
  if (InterruptGuard::Interrupted()) return kExitInterrupted;
  return WriteGraphs(options, io, net, run, outPath);
}

}  // namespace

void SetPictureWriterFactory(PictureWriterFactory factory) { gPictureWriters = factory; }

int RunGraph(const CliOptions& options, const CliStreams& io) {
  if (const std::string why = Unsupported(options); !why.empty()) {
    std::fprintf(io.err, "kova-cli: %s\n", why.c_str());
    return kExitUsage;
  }
  const std::string outPath = AbsolutePath(options.out);
  return options.input.empty() ? TrainAndGraph(options, io, outPath)
                               : RecallAndGraph(options, io, outPath);
}

}  // namespace kova::cli
