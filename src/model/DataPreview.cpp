// The data preview: one pass over the start of the file for the records, one label scan.
#include "model/DataPreview.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/DataFile.h"
#include "model/FileCloser.h"
#include "model/Scan.h"

namespace kova {

namespace {

// The fields of one record line: commas count as blanks.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ',' || IsBlank(c) || c == '\r') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

bool IsRecordLine(const std::string& line) {
  for (char c : line) {
    if (IsBlank(c) || c == '\r') continue;
    return c != '#' && c != '\n';
  }
  return false;
}

bool Fail(std::string* why, const std::string& text) {
  *why = text;
  return false;
}

}  // namespace

bool ReadDataPreview(const std::string& path, int32_t maxRecords, DataPreview* preview,
                     std::string* why) {
  *preview = DataPreview();
  if (path.empty()) return Fail(why, "No data file chosen");
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Fail(why, path + " is a folder, not a data file");
  // A pipe or a device would block or lose what it holds: only plain files are looked at.
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return Fail(why, path + " is not a plain file: no preview");
  const UniqueFile f = OpenFile(path, "r");
  if (!f) return Fail(why, "Cannot open " + path + ": " + std::strerror(errno));
  std::string line;
  int64_t lineNo = 0;
  while (int32_t(preview->records.size()) < maxRecords) {
    line.clear();
    int c;
    while ((c = std::getc(f.get())) != EOF && c != '\n') {
      line += char(c);
      if (line.size() > size_t(kMaxDataLine) + 1) {
        *preview = DataPreview();
        return Fail(why,
                    "Line " + std::to_string(lineNo + 1) + " is longer than 999999 characters");
      }
    }
    if (c == EOF) break;  // a last line without a line feed is no record
    ++lineNo;
    if (!IsRecordLine(line)) continue;
    preview->records.push_back(Fields(line));
    preview->columns = std::max(preview->columns, int32_t(preview->records.back().size()));
  }
  if (preview->records.empty())
    return Fail(why, "No records in " + path + ": only comments and blank lines");
  std::rewind(f.get());
  constexpr int32_t kMostLabels = 1000;  // labels looked for (the widest preview shown)
  const int found = ScanLabels(f.get(), 1, kMostLabels, preview->labels);
  preview->labels.resize(size_t(found));
  return true;
}

}  // namespace kova
