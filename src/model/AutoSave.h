// The AutoSave store: a temporary text file of "ITERATION %ld" lines, each followed by a whole
// network file. Snapshots are appended during training; one can be written out later.
#pragma once

#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

// Appends a snapshot of net at net.Iteration to the store. Returns false (and writes nothing
// more) when the store does not open for appending or a write fails; errno then says why, and a
// partly written snapshot has been cut off again.
bool AppendSnapshot(const std::string& storePath, const NetRecord& net);

// The iteration texts of the store's "ITERATION " lines, in file order. Returns false with
// "AutoSave File Not Found" in msg when the store does not open.
bool ListSnapshots(const std::string& storePath, std::vector<std::string>& iterations,
                   std::string& msg);

// Copies the snapshot of iteration n (the lines after "ITERATION n" up to the next line that
// begins with "ITERATION" or the end) to outPath, written safely. Returns true when a snapshot
// was copied. On failure msg holds "AutoSave File Not Found", "Error Writing Network File" or,
// for a snapshot cut short (its last line is not the normalisation section's last), "The
// AutoSave snapshot of iteration N is not complete (the store was cut short) - nothing was
// written" (caption "AutoSave Error"), or is empty when the store has no such iteration or
// n <= 0; outPath is then left as it was. The 14 header lines after an "ITERATION" line always belong to that
// snapshot (a network or data-file name may begin with "ITERATION").
bool CopySnapshot(const std::string& storePath, int32_t n, const std::string& outPath,
                  std::string& msg);

}  // namespace kova
