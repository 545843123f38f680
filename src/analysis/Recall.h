// The recall pass: every node of every layer for every record of the recall data, kept in Out.
#pragma once

#include "model/NetRecord.h"

namespace kova {

// Runs the pass over records 0 .. trainPats-1, then Iteration 5, RmsTest and CorrTest 0,
// StorageReady 1.
void RecallPass(NetRecord& net);

}  // namespace kova
