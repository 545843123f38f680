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
// Step 2 allocates the storage (AllocateStorage, engine/Storage.h).

}  // namespace kova
