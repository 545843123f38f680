// The history store: a temporary binary file of 32-byte little-endian records, one per screen
// update, read by the error-history export and the history graphs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kova {

struct RunState;

struct HistoryRecord {
  int32_t Iteration = 0;
  float RmsTrain = 0, RmsTest = 0, Eta = 0, CorrTrain = 0, CorrTest = 0, TolTrain = 0, TolTest = 0;
};

bool AppendHistory(std::FILE* f, const HistoryRecord& rec);
// Reads whole records from the start of the stream; a partly written last record is ignored.
std::vector<HistoryRecord> ReadHistory(std::FILE* f);
// Appends to records the whole records from byte offset on (a multiple of 32) and returns the
// offset after the last whole record read: a reader that follows a growing store passes it
// back next time and reads only what was added. A stream that cannot seek there gives offset.
long ReadHistoryFrom(std::FILE* f, long offset, std::vector<HistoryRecord>& records);

// Closes the run's open stream of the store (History becomes null), so that a reader by name
// sees every record; then reopens it for appending, so that a run continued afterwards adds its
// records after the ones there. A store that cannot be reopened leaves History null (the run
// goes on without history records).
void CloseHistoryStore(RunState& run);
void ReopenHistoryStore(RunState& run);

}  // namespace kova
