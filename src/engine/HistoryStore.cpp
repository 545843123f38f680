// The history store's record format: an int32 iteration and seven floats, each written as four
// little-endian bytes whatever the host's byte order, 32 bytes a record, no header.
#include "engine/HistoryStore.h"

#include "engine/RunState.h"

#include <array>
#include <cstring>

namespace kova {

namespace {

constexpr size_t kRecordBytes = 32;
constexpr int kFields = 8;  // the iteration and seven figures

using RecordBytes = std::array<unsigned char, kRecordBytes>;

void PutWord(unsigned char* at, uint32_t v) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<unsigned char>(v >> (8 * b));
}

uint32_t GetWord(const unsigned char* at) {
  uint32_t v = 0;
  for (int b = 0; b < 4; ++b) v |= uint32_t(at[b]) << (8 * b);
  return v;
}

uint32_t FloatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

float BitsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

// The seven figures in file order, after the iteration.
std::array<float*, kFields - 1> Figures(HistoryRecord& r) {
  return {&r.RmsTrain, &r.RmsTest, &r.Eta, &r.CorrTrain, &r.CorrTest, &r.TolTrain, &r.TolTest};
}

RecordBytes Encode(HistoryRecord rec) {
  RecordBytes bytes{};
  PutWord(bytes.data(), static_cast<uint32_t>(rec.Iteration));
  int i = 1;
  for (float* f : Figures(rec)) PutWord(bytes.data() + 4 * i++, FloatBits(*f));
  return bytes;
}

HistoryRecord Decode(const RecordBytes& bytes) {
  HistoryRecord rec;
  rec.Iteration = static_cast<int32_t>(GetWord(bytes.data()));
  int i = 1;
  for (float* f : Figures(rec)) *f = BitsFloat(GetWord(bytes.data() + 4 * i++));
  return rec;
}

}  // namespace

// Flushed at once, so that a graph reading the store by name sees every record written.
bool AppendHistory(std::FILE* f, const HistoryRecord& rec) {
  if (!f) return false;
  const RecordBytes bytes = Encode(rec);
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
  return std::fflush(f) == 0;
}

long ReadHistoryFrom(std::FILE* f, long offset, std::vector<HistoryRecord>& records) {
  if (!f || std::fseek(f, offset, SEEK_SET) != 0) return offset;
  RecordBytes bytes;
  while (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size()) {
    records.push_back(Decode(bytes));
    offset += long(kRecordBytes);
  }
  return offset;
}

std::vector<HistoryRecord> ReadHistory(std::FILE* f) {
  std::vector<HistoryRecord> records;
  if (!f || std::fseek(f, 0, SEEK_SET) != 0) return records;
  RecordBytes bytes;
  while (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size())
    records.push_back(Decode(bytes));
  return records;
}

void CloseHistoryStore(RunState& run) {
  if (run.History) std::fclose(run.History);
  run.History = nullptr;
}

void ReopenHistoryStore(RunState& run) {
  CloseHistoryStore(run);
  if (!run.HistoryName.empty()) run.History = std::fopen(run.HistoryName.c_str(), "ab");
}

}  // namespace kova
