// Text exports: the outputs file (.out) and the error-history file (.err).
#pragma once

#include <cstdio>
#include <string>

#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

// One tab-separated line per record: number, set marker (training with a test set), then per
// output node target (when present) and output in data units, "%f". The file form writes a new
// file and renames it over path, so a failed save leaves an old file whole. Returns false when
// the file cannot be written; the caller shows "File Error Writing Outputs" / "Output/Target Save
// Aborted".
bool WriteOutputsFile(const std::string& path, const NetRecord& net);
bool WriteOutputs(std::FILE* f, const NetRecord& net);

// Error history: closes the history stream, reads the store, writes "%ld,%f,%f,%f,%f,%f,%f"
// lines, reopens the store for appending. Returns false with "File Error Writing Error
// History" (caption "Error History Save Aborted") in msg on a write error; true with an empty
// msg otherwise (also when the file cannot be created, which shows nothing).
bool ExportErrorHistory(RunState& run, const std::string& path, std::string& msg);

}  // namespace kova
