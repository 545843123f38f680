// The history graphs (kinds 0, 1, 2, 9, 10, 12 and 13): one curve of a column of the history
// store against the iteration, thinned to at most 500 points.
#pragma once

#include <cstdio>
#include <string>

#include "graph/GraphModel.h"

namespace kova {

// Fills g's curve record for a history kind from the whole 32-byte records of store, read from
// its start (a partly written last record is not counted). With n records every s-th record is
// shown, s = n / 500 + 1: records s, 2s, 3s ... counting from 1. A null store gives a curve of
// no points. Kinds that are not histories leave g unchanged.
void BuildHistoryGraph(GraphState& g, GraphKind kind, std::FILE* store);
// The same from the store's file; a file that cannot be opened gives no points.
void BuildHistoryGraph(GraphState& g, GraphKind kind, const std::string& path);

}  // namespace kova
