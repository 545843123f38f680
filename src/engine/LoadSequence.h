// The load sequence: settles the record counts and the test-set size, allocates the run-time
// storage, sets weights, connections and the pattern order, and reads and scales the data.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Hosts.h"
#include "model/NetRecord.h"

namespace kova {

// Runs the six steps with status texts and messages through host. Returns 1 on success; on
// failure the user has been told, and no storage is left behind.
int Load(NetRecord& net, LoadHost& host);

// Step 1: LayerType from position, nPats from the data files, trainPats/testPats settled.
int SettleSizes(NetRecord& net, std::string& msg);
// Step 2: allocates every array (zero-filled) and sets NetSize. Returns 0 when memory runs out
// or NetSize would not fit in int32 (nothing is left allocated then).
int AllocateStorage(NetRecord& net);
// Frees every array that exists (safe after a partial allocation).
void ReleaseStorage(NetRecord& net);
// NetSize: 4, then 4 per pattern index, 30 per input and output label (its pointer and its 26
// bytes), each n x m matrix as n x m floats and n row pointers of 4 bytes (Out of every layer;
// dW, W, Mask and Grad above the input; Targets), 4 per float of Deriv, Delta, BiasGrad and the
// four scaling ranges. Worked in 64 bits (no overflow for any header values).
int64_t ComputeNetSize(const NetRecord& net);

}  // namespace kova
