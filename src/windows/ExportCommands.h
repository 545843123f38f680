// Export Network: the trained network of a main window written as a C file, a Python module or
// an ONNX model, the kind chosen by the name's ending in the save dialog.
#pragma once

#include <string>

#include "model/NetRecord.h"

namespace kova {

class Window;

// What a file name's ending asks for: "c" (.c), "python" (.py), "onnx" (.onnx), compared
// without regard to case; "" for any other ending.
std::string ExportLanguageOf(const std::string& path);

// The save dialog "Export Network..." (C, Python and ONNX filters; a name typed without an
// ending gets the chosen filter's), then the network as loaded (weights, removed connections,
// scaling ranges) written under the chosen name, safely (a failed
// write leaves an old file whole). The names in the code take the file's name made into an
// identifier; the labels come from the training data files as kova-cli export reads them, else
// from the window's data. Refusals, each in a message box: a name without one of the three
// endings, a .py name Python cannot import, weights that are not finite numbers, an ONNX
// export this build lacks, and "Cannot write NAME" ("Export Aborted"). True when written.
bool ExportNetwork(Window* owner, const NetRecord& net);

}  // namespace kova
