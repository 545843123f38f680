// The texts of the training and recall status panels: each field's key, label and formatted
// value, in the three refresh groups of the training panel.
#pragma once

#include <string>
#include <vector>

#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

// The value fields of the status panels; the windows map each to its control.
enum class PanelKey {
  // Definition (the recall panel: the name, layers, node counts, connections and patterns)
  NetName,
  Layers,
  InputNodes,
  OutputNodes,
  HiddenNodes,
  Transfer,
  Connections,
  Patterns,
  TestPatterns,
  NetSize,
  // Controls
  MaxIterations,
  LrcStart,
  LearnRateMax,
  LearnRateMin,
  Momentum,
  DoraZodu,
  ScreenRate,
  SaveRate,
  Tolerance,
  PatsPerUpdate,
  // Results
  Iteration,
  TrainRms,
  TestRms,
  LearnRate,
  Percent,
  Speed,
  TrainTolCorrect,
  TestTolCorrect,
  TrainCorrelation,
  TestCorrelation,
  TimeLeft,
};

struct PanelField {
  PanelKey key;       // which value field
  std::string label;  // e.g. "Iteration:"; row and column names for the results table
  std::string text;   // the formatted value
};

// Name, layers, input, output and hidden nodes, transfer functions, connections, training and
// test patterns, network size.
std::vector<PanelField> DefinitionFields(const NetRecord& net);
// Max iterations, learn control start, learn rate max and min, momentum, DORA-Zodu, screen
// update, AutoSave rate, tolerance, patterns per update; settles PatsPerUpdate first.
std::vector<PanelField> ControlFields(NetRecord& net, RunState& run);
// The fields a results refresh writes, in its order (fields it skips are not returned).
std::vector<PanelField> ResultFields(const NetRecord& net, const RunState& run);
// Recall panel: name, layers, input, output and hidden nodes, connections, recall patterns.
std::vector<PanelField> RecallFields(const NetRecord& net);

// The training window's caption while it is minimised: "Kova: Iteration - %d; Error %7.5f".
std::string MinimisedCaption(const NetRecord& net);

// Present connections (Mask != 0, bias column excluded) over layers 1 .. nLayers-1.
int32_t CountConnections(const NetRecord& net);
// Hidden nodes: sum of nUnits of layers 1 .. nLayers-2.
int32_t CountHiddenNodes(const NetRecord& net);

}  // namespace kova
