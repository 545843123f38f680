// Weights and connections: random initialisation, the weight readers for current and
// version-1.0 files, the connection reader with pending editor changes, and the layer mask.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

// Seeds the generator with the time, then draws every weight of layers 1.. (node by node, index
// 0 to nPrev, bias last): float((1 - 2 * r / 32767) * 0.3) in double. Clears dW.
void RandomiseWeights(NetRecord& net);
// Draws without seeding (the caller seeded TheRandom()).
void DrawRandomWeights(NetRecord& net);
// Reset Network: RandomiseWeights, then, when FullConnect is 0, every removed connection (Mask
// 0.0) gets weight 0 and dW 0 again, so that it stays out of the outputs as it does after a
// reload. (The load sequence randomises before the connections are read, and so calls
// RandomiseWeights.)
void ResetToUntrained(NetRecord& net);

// For Version 1 to 3. Returns 1, or 0 with "Error reading weights - Random initialization"
// (weights then random and RandomWeights 1). A file that opens (other than one that is not
// there) or reads with a system error gives "Cannot read the network file (REASON) - Random
// initialization" instead. StoredWeightsLost is set when a WEIGHTS:READ section could not be
// read whole, or when the file could not be read at all.
int ReadWeights(NetRecord& net, std::string& msg);
int ReadWeights(NetRecord& net, std::FILE* f, std::string& msg);
// For Version 0. Returns 1, or 0 with "Error Reading Version 1.0 Weights - Randomize" (or the
// system error as above); StoredWeightsLost once the start marker of the weights was read.
int ReadV10Weights(NetRecord& net, std::string& msg);
int ReadV10Weights(NetRecord& net, std::FILE* f, std::string& msg);

// True when every weight of layers 1.. (bias included) is a finite number.
bool WeightsFinite(const NetRecord& net);

// Every Mask entry 1.0, FullConnect 1.
void ConnectFully(NetRecord& net);
// Removed connections from the CONNECTIONS section, then pending "~kova%d.cnx" edits (a pending
// file read completely is deleted and its layer's CnxFile cleared).
// Returns 1, or 0 with "Error Reading Connections - Fully Connecting Network" (or "Cannot read
// the network file (REASON) - Fully Connecting Network" for a system error).
int ReadConnections(NetRecord& net, std::string& msg);
int ReadConnections(NetRecord& net, std::FILE* f, std::string& msg);

// Fills grid (nUnits(p+1) x nUnits(p), node then source; 1 present, 0 removed) for layer p+1,
// from the pending file when pending is set, else from net.FileName. The grid is left empty when
// the layer has no nodes or more cells than an int32 byte count can hold (or memory runs out).
void LoadLayerMask(const NetRecord& net, bool pending, std::vector<int32_t>& grid, int p);

}  // namespace kova
