// The NetGraph commands of the training and recall windows: each halts a running training,
// decides which graphs to open (asking for a node, or offering to plot every node), computes
// what an analysis needs, and opens the graphs one after the other, each once the one before
// has been closed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/RunState.h"
#include "graph/GraphModel.h"
#include "graph/SeriesBuilders.h"
#include "model/NetRecord.h"

namespace kova {

class DecoratedFrame;
class MainWindowHost;

class GraphCommands {
 public:
  // Opens one graph and returns once it has been closed.
  using Opener = std::function<void(GraphKind kind, int32_t node, const GraphSource& source)>;

  // window: the main window (prompts, progress texts in its message bar); halt: halts the
  // training run (nothing in recall).
  GraphCommands(DecoratedFrame& window, NetRecord& net, RunState& run, MainWindowHost& host,
                std::function<void()> halt);
  // Replaces OpenGraph (tests record the graphs instead of showing them).
  void SetOpener(Opener open) { open_ = std::move(open); }

  // History kinds: the history store is closed while the graph reads it and reopened for
  // appending afterwards.
  void History(GraphKind kind);
  void Scatter();
  // Kinds 3 and 5 over output nodes, kind 6 over input nodes.
  void Sequence(GraphKind kind);
  // The three analyses run on a thread of their own (with the engine's worker threads) while a
  // progress dialog shows their percent and the windows stay responsive; Cancel or Escape
  // there stops the analysis and opens no graph.
  void HiddenNodeAnalyzer();
  void InputInterrogator();
  void ColorContours();

 private:
  // The first and last node to plot of a layer of `count` nodes: every node below 3 nodes or
  // after Yes to "Plot all ... nodes?"; after No the one number typed (1 to count); nothing after
  // Cancel of either question.
  struct NodeRange {
    int32_t first = 1, last = 1;
  };
  std::optional<NodeRange> ChooseNodes(int32_t count, bool inputs, const char* caption);
  // The one-value prompt for a node number from 1 to last: a whole number in that range, or
  // nothing when the prompt was cancelled. Any other answer is refused (the typed text and the
  // range, under the prompt's caption) and the prompt asks again with the typed text.
  std::optional<int32_t> PromptNumber(const char* caption, const char* label, int32_t start,
                                      int32_t last);
  bool Ending() const;  // the program is ending: no more graphs

  DecoratedFrame& window_;
  NetRecord& net_;
  RunState& run_;
  MainWindowHost& host_;
  std::function<void()> halt_;
  Opener open_;
};

}  // namespace kova
