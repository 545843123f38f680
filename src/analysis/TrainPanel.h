// The texts of the training and recall status panels: each field's id, label and formatted
// value, in the three refresh groups of the training panel.
#pragma once

#include <string>
#include <vector>

#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

struct PanelField {
  int id;             // control id of the value field
  std::string label;  // e.g. "Iteration:"; row and column names for the results table
  std::string text;   // the formatted value
};

// Fields 101, 102, 104, 105, 106, 130, 107, 108, 109, 111.
std::vector<PanelField> DefinitionFields(const NetRecord& net);
// Fields 112, 113, 115, 116, 117, 118, 110, 136, 129, 103; settles PatsPerUpdate first.
std::vector<PanelField> ControlFields(NetRecord& net, RunState& run);
// The fields a results refresh writes, in its order (fields it skips are not returned).
std::vector<PanelField> ResultFields(const NetRecord& net, const RunState& run);
// Recall panel: 101, 102, 104, 105, 106, 107, 108.
std::vector<PanelField> RecallFields(const NetRecord& net);

// The training window's caption while it is minimised: "Kova: Iteration - %d; Error %7.5f".
std::string MinimisedCaption(const NetRecord& net);

// Present connections (Mask != 0, bias column excluded) over layers 1 .. nLayers-1.
int32_t CountConnections(const NetRecord& net);
// Hidden nodes: sum of nUnits of layers 1 .. nLayers-2.
int32_t CountHiddenNodes(const NetRecord& net);

}  // namespace kova
