// A trained network as self-contained source code: a C99 file with NAME_predict and a Python
// module with NAME_predict (and predict), both taking inputs and giving outputs in data units,
// with the scaling and unscaling of the network built in. Every exported name carries the
// prefix NAME, so that one program can hold several exported networks.
//
// The C file reproduces the recall pass bit for bit when compiled without contraction of
// multiply-adds (-ffp-contract=off, never -ffast-math): the same float sums in the same order
// (s = -bias, then s -= w * x source by source, net input -s), the transfer functions in double
// rounded to float, the scaling with its float quotient and the unscaling in long double where
// that is the x87 80-bit type (x86-64; double elsewhere). The Python module does the sums in
// float32 in the same order with NumPy.
#pragma once

#include <string>
#include <vector>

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

// What the written code is called and how it names its inputs and outputs.
struct CodeNames {
  // Prefix of every exported name: the C functions and tables are NAME_predict, NAME_w1 ...,
  // the macros NAME in capitals (IRIS_NET_N_INPUTS), the Python function NAME_predict. A C and
  // Python identifier (IsCodeIdentifier).
  std::string name = "kova";
  // Labels of the input and output nodes in order; a missing or empty one is "input k" /
  // "output k" (k from 1).
  std::vector<std::string> inLabels, outLabels;
};

// True for a name made of ASCII letters, digits and '_' that does not begin with a digit.
bool IsCodeIdentifier(const std::string& name);
// A file's base name without its ending made into an identifier: every other character becomes
// '_', a leading digit gets "kova_" before it, an empty name is "kova" ("iris-net" ->
// "iris_net", "2024" -> "kova_2024").
std::string CodeIdentifierFrom(const std::string& baseName);
// True for a word Python reserves (class, def, import ...), which cannot name a module.
bool IsPythonKeyword(const std::string& word);

// The node labels the training data files give (the label scan of the data reader, from the
// first input and target columns), for a network whose header has been read; a file that does
// not open or gives no label for every node leaves that side empty. Relative file names are
// taken from the current directory (the network's, after the header reader).
void ReadCodeLabels(const NetRecord& net, CodeNames& names);

// The C99 source: needs <math.h> and <float.h> only, allocates nothing, defines NAME_N_INPUTS,
// NAME_N_OUTPUTS, NAME_N_LAYERS, NAME_MAX_NODES and int NAME_predict(const float *inputs,
// float *outputs), which returns 0, or k when inputs[k - 1] is the first input that is not a
// finite number (the outputs are written all the same). Weights are hexadecimal float literals
// with their decimal value beside them. Removed connections are left out of the sums (see the
// file's own comment). net is loaded.
std::string ExportC(const NetRecord& net, const CodeNames& names);

// The Python module: needs NumPy only; NAME_predict(inputs) (also called predict) takes one
// record of shape (N_INPUTS,), giving (N_OUTPUTS,), or a batch of shape (n, N_INPUTS), giving
// (n, N_OUTPUTS), as float32. INPUTS and OUTPUTS list (label, min, max) of each node. Weights
// are exact decimal literals of the float values.
std::string ExportPython(const NetRecord& net, const CodeNames& names);

}  // namespace kova
