// A look at a data file before it is loaded: the labels of its comment lines and its first
// records split into fields, as the data dialogs show them while columns are chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kova {

struct DataPreview {
  // The quoted strings of the comment lines before the first record, numbered from 1 as the
  // label scan numbers them (string k names column k when the start column is 1).
  std::vector<std::string> labels;
  // The first records, each split into its fields (blanks and commas separate them).
  std::vector<std::vector<std::string>> records;
  int32_t columns = 0;  // the most fields of a shown record
};

// Reads the labels and the first maxRecords records of the data file at path. A record is a
// line that is not blank, does not start with "#" and ends with a line feed, as the data reader
// takes them. Returns false with why: "No data file chosen", "Cannot open <path>: <reason>",
// "<path> is a folder, not a data file", "<path> is not a plain file: no preview" (a pipe or a
// device, never opened), "Line <n> is longer than 999999 characters" or "No records in <path>:
// only comments and blank lines".
bool ReadDataPreview(const std::string& path, int32_t maxRecords, DataPreview* preview,
                     std::string* why);

}  // namespace kova
