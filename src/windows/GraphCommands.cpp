// The graph commands: their prompts, the plot-all loops and the three analyses.
#include "windows/GraphCommands.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/DataEntDlg.h"
#include "dialogs/ProgressDlg.h"
#include "engine/HistoryStore.h"
#include "graph/Analyses.h"
#include "model/Scan.h"
#include "platform/Application.h"
#include "platform/Frame.h"
#include "platform/Interaction.h"
#include "windows/MainWindowHost.h"
#include "windows/NetGraphDlg.h"

namespace kova {

namespace {

constexpr const char* kSelectOutput = "Select Output Node";
constexpr const char* kOutputPrompt = "Output node number to plot:";

}  // namespace

GraphCommands::GraphCommands(DecoratedFrame& window, NetRecord& net, RunState& run,
                             MainWindowHost& host, std::function<void()> halt)
    : window_(window), net_(net), run_(run), host_(host), halt_(std::move(halt)) {
  // The default opener reads the store and network names at each call, so a graph gets the names
  // in force when it opens. Without an application object it opens nothing. The closure holds this
  // object's address, so a copy of the object would carry an opener that still points at the first
  // one.
  open_ = [this](GraphKind kind, int32_t node, const GraphSource& source) {
    if (Application* app = Application::Instance())
      OpenGraph(*app, run_.GraphOpen, net_, kind, node, source,
                SnapshotLink{run_.AutoSaveName, net_.FileName});
  };
}

// Without an application object this answers false, so the plot loops run to their end.
bool GraphCommands::Ending() const {
  const Application* app = Application::Instance();
  return app && app->QuitRequested();
}

std::optional<int32_t> GraphCommands::PromptNumber(const char* caption, const char* label,
                                                   int32_t start, int32_t last) {
  // The start value is only the first proposal; what is accepted is decided by the range check in
  // the loop, from 1 to last.
  std::string proposed = std::to_string(start);
  for (;;) {
    const std::optional<std::string> text = PromptValue(&window_, caption, label, proposed);
    if (!text) return std::nullopt;
    if (const std::optional<int32_t> node = ReadWholeNumber(*text, 1, last)) return node;
    ShowMessage(&window_, WholeNumberRefusal("", *text, 1, last), caption);
    // The refused text becomes the next proposal, so the user corrects it instead of typing it
    // anew. Only a valid number or a cancel leaves the loop.
    proposed = *text;
  }
}

std::optional<GraphCommands::NodeRange> GraphCommands::ChooseNodes(int32_t count, bool inputs,
                                                                   const char* caption) {
  // One or two nodes are plotted without a question. A count of 0 gives the range 1 to 0, which a
  // loop from first to last runs zero times.
  if (count < 3) return NodeRange{1, count};
  const int answer =
      ShowMessage(&window_, inputs ? "Plot all input nodes?" : "Plot all output nodes?", caption,
                  Icon::Question, Buttons::YesNoCancel);
  if (answer == IDYES) return NodeRange{1, count};
  // Any answer but Yes and No counts as Cancel, and the caller then opens nothing.
  if (answer != IDNO) return std::nullopt;
  const std::optional<int32_t> node =
      inputs ? PromptNumber("Select Input Node", "Input node number to plot:", 1, count)
             : PromptNumber(kSelectOutput, kOutputPrompt, 1, count);
  if (!node) return std::nullopt;
  return NodeRange{*node, *node};
}

void GraphCommands::History(GraphKind kind) {
  halt_();
  CloseHistoryStore(run_);
  // The source carries just the store's name. The opener returns once the graph is closed, so the
  // reopening below cannot come while the graph is still on screen.
  open_(kind, 0, GraphSource{run_.HistoryName, {}, {}});
  ReopenHistoryStore(run_);
}

void GraphCommands::Scatter() {
  halt_();
  open_(GraphKind::Scatter, 0, GraphSource{});
}

void GraphCommands::Sequence(GraphKind kind) {
  halt_();
  const bool inputs = kind == GraphKind::InputSequence;
  const char* caption = inputs                              ? "Input Node Plots"
                        : kind == GraphKind::OutputSequence ? "Output/Target Comparison Plots"
                                                            : "Output/Target Error Plots";
  const std::optional<NodeRange> nodes =
      ChooseNodes(inputs ? net_.nInputs() : net_.nOutputs(), inputs, caption);
  if (!nodes) return;
  // The node number names the graph, while shown counts graphs from 0 and times the question. With
  // 12 inputs, shown is 4 before the 5th graph and 9 before the 10th, so the user is asked twice.
  for (int32_t node = nodes->first, shown = 0; node <= nodes->last; ++node, ++shown) {
    // Checked before each graph, because the user may have quit the program while the last one was
    // open.
    if (Ending()) return;
    // Before the 5th, 10th, 15th ... input graph.
    if (inputs && (shown + 1) % 5 == 0 &&
        ShowMessage(&window_, "Continue plotting inputs?", "Kova", Icon::Question,
                    Buttons::YesNo) != IDYES)
      return;
    open_(kind, node, GraphSource{});
  }
}

void GraphCommands::HiddenNodeAnalyzer() {
  halt_();
  std::vector<std::vector<float>> strengths;
  const int ok = RunWithProgress(&window_, "Hidden Node Analyzer", HiddenNodeProgressText,
                                 [&](const ProgressFn& progress, const CancelFn& cancelled) {
                                   return HiddenNodeStrengths(net_, strengths, progress, cancelled);
                                 });
  // A cancel has its own result, tested ahead of the zero check so that it is not reported as a
  // lack of memory.
  if (ok == kAnalysisCancelled) return;  // Cancel opens no graph
  if (!ok) {
    host_.OutOfMemory(false);
    return;
  }
  // One graph opens for each entry of strengths. Its number counts from 1 and the vector from 0,
  // so graph 1 shows strengths[0].
  for (int32_t l = 1; l <= int32_t(strengths.size()) && !Ending(); ++l)
    open_(GraphKind::HiddenStrengths, l, GraphSource{{}, strengths[size_t(l - 1)], {}});
}

void GraphCommands::InputInterrogator() {
  halt_();
  const int32_t outputs = net_.nOutputs();
  NodeRange nodes{1, outputs};
  if (outputs >= 3) {
    const int answer = ShowMessage(&window_, "Plot all output nodes?", "Output/Target Error Plots",
                                   Icon::Question, Buttons::YesNoCancel);
    // Yes needs no branch: the range already covers every output.
    if (answer == IDCANCEL) return;
    if (answer == IDNO) {
      const std::optional<int32_t> typed = PromptNumber(kSelectOutput, kOutputPrompt, 1, outputs);
      if (!typed) return;
      nodes.first = nodes.last = *typed;
    }
  }
  // The analysis runs once, after the questions, and its table serves every output plotted below.
  InputContributionTable table;
  const int ok = RunWithProgress(&window_, "Input Node Interrogator", InterrogatorProgressText,
                                 [&](const ProgressFn& progress, const CancelFn& cancelled) {
                                   return InterrogateInputs(net_, table, progress, cancelled);
                                 });
  if (ok == kAnalysisCancelled) return;  // Cancel opens no graph
  if (!ok) {
    host_.OutOfMemory(false);
    return;
  }
  for (int32_t k = nodes.first; k <= nodes.last && !Ending(); ++k) {
    // The table counts outputs from 0 and the graphs from 1, so graph 3 takes Figures(2).
    const std::vector<float> figures = table.Figures(k - 1);
    open_(GraphKind::InputContributions, k, GraphSource{{}, figures, {}});
  }
}

void GraphCommands::ColorContours() {
  halt_();
  const int32_t inputs = net_.nInputs(), outputs = net_.nOutputs();
  if (inputs < 2) {
    ShowMessage(&window_, "Requires at least two inputs - aborting!", "Kova Contour Plot");
    return;
  }
  // A network with exactly two inputs leaves no choice, so this pair stands and neither input
  // prompt appears.
  int32_t a = 1, b = 2;
  if (inputs > 2) {
    const std::optional<int32_t> first =
        PromptNumber("Select First Input Node", "First input node to investigate:", 1, inputs);
    if (!first) return;
    a = *first;
    // The second prompt proposes the input after the first, wrapping at the end: with 4 inputs, 2
    // proposes 3 and 4 proposes 1.
    const std::optional<int32_t> second = PromptNumber(
        "Select Second Input Node", "Second input node to investigate:", a % inputs + 1, inputs);
    if (!second) return;
    b = *second;
  }
  // The prompts check each number's range but not that the two differ, so typing the same input
  // twice is caught here and ends the command.
  if (a == b) {
    ShowMessage(&window_, "Input node selection error - aborting!", "Kova Contour Plot");
    return;
  }
  int32_t output = 1;
  if (outputs > 1) {
    const std::optional<int32_t> typed = PromptNumber(kSelectOutput, kOutputPrompt, 1, outputs);
    if (!typed) return;
    output = *typed;
  }
  std::vector<float> block;
  const int ok =
      RunWithProgress(&window_, "Color Contours", ContourProgressText,
                      [&](const ProgressFn& progress, const CancelFn& cancelled) {
                        return SampleContourGrid(net_, a, b, output, block, progress, cancelled);
                      });
  if (ok == kAnalysisCancelled) return;  // Cancel opens no graph
  if (!ok) {
    host_.OutOfMemory(false);
    return;
  }
  open_(GraphKind::Contours, output, GraphSource{{}, {}, block});
}

}  // namespace kova
