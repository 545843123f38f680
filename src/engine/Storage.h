// Run-time storage of the network record: its allocation (step 2 of the load sequence), its
// size in NetSize and its release.
#pragma once

#include <cstdint>

#include "model/NetRecord.h"

namespace kova {

// Allocates every array (zero-filled) and sets NetSize. Returns 0 when memory runs out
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
