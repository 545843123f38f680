// The history store: a temporary binary file of 32-byte little-endian records, one per screen
// update, read by the error-history export and the history graphs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kova {

struct HistoryRecord {
  int32_t Iteration = 0;
  float RmsTrain = 0, RmsTest = 0, Eta = 0, CorrTrain = 0, CorrTest = 0, TolTrain = 0, TolTest = 0;
};

bool AppendHistory(std::FILE* f, const HistoryRecord& rec);
// Reads whole records from the start of the stream; a partly written last record is ignored.
std::vector<HistoryRecord> ReadHistory(std::FILE* f);

}  // namespace kova
