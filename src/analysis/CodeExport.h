// A trained network as self-contained source code: a C99 file with kova_predict and a Python
// module with predict, both taking inputs and giving outputs in data units, with the scaling
// and unscaling of the network built in.
//
// The C file reproduces the recall pass bit for bit when compiled without contraction of
// multiply-adds (-ffp-contract=off, never -ffast-math): the same float sums in the same order
// (s = -bias, then s -= w * x source by source, net input -s), the transfer functions in double
// rounded to float, the scaling with its float quotient and the unscaling in long double.
// The Python module does the sums in float32 in the same order with NumPy.
#pragma once

#include <string>

#include "model/NetRecord.h"

namespace kova {

// Makes a network whose header has been read (net.FileName, net.RunMode) ready for export:
// allocates storage for no records, reads the weights, the removed connections and, where
// pat_norm or targ_norm is set, the scaling ranges. Returns 1; or 0 with a message and its
// caption (nothing is exported then): "Untrained Networks Cannot be Exported!" (no stored
// weights), "Error reading weights - network not exported", "Error Reading Connections -
// network not exported", "Bad or missing pattern normalization data" / "Bad or missing target
// normalization data", or the out-of-memory message.
int LoadForExport(NetRecord& net, std::string& msg, std::string& caption);

// The C99 source: needs <math.h> only, allocates nothing, defines KOVA_N_INPUTS,
// KOVA_N_OUTPUTS, KOVA_N_LAYERS, KOVA_MAX_NODES and int kova_predict(const float *inputs,
// float *outputs), which returns 0. Weights are hexadecimal float literals. Removed
// connections are left out of the sums (see the file's own comment). net is loaded.
std::string ExportC(const NetRecord& net);

// The Python module: needs NumPy only; predict(inputs) takes an (n, N_INPUTS) array and returns
// an (n, N_OUTPUTS) float32 array. Weights are exact decimal literals of the float values.
std::string ExportPython(const NetRecord& net);

}  // namespace kova
