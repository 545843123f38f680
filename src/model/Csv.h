// A reader of RFC 4180 CSV text: records of comma-separated fields; a field in double quotes
// may hold commas, line breaks and doubled quotes (""), which stand for one quote. Records end
// with LF or CRLF; the last may end without one. Empty lines are skipped, and so is a UTF-8 byte
// order mark at the start (as spreadsheets write it).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kova {

enum class CsvStatus { kRecord, kEnd, kError };

// Reads records one by one from an open stream; the stream stays the caller's.
class CsvReader {
 public:
  explicit CsvReader(std::FILE* f) : f_(f) {}

  // The next record's fields into fields. kEnd at the end of the text; kError with the reason
  // in Error() for a quote that is never closed, text after a closing quote, or a read error.
  CsvStatus Next(std::vector<std::string>& fields);
  // The line on which the last record began, counted from 1 (a quoted line break counts).
  int64_t Line() const { return recordLine_; }
  const std::string& Error() const { return error_; }

 private:
  int Get();
  CsvStatus Fail(const std::string& reason);

  void SkipByteOrderMark();

  std::FILE* f_;
  bool started_ = false;
  int64_t line_ = 1, recordLine_ = 0;
  std::string error_;
};

}  // namespace kova
