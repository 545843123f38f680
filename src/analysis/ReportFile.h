// Report files: fixed-width records of W bytes without line terminators, written by every text
// report and shown by the information browser; and their conversion to plain text.
#pragma once

#include <cstdio>
#include <string>

#include "analysis/Reports.h"

namespace kova {

class ReportFile : public ReportSink {
 public:
  // Creates a unique temporary file ("Kova" prefix) in TempDir(). ok() is false when it could
  // not be created (the caller shows "File Creation Access Denied", caption "Kova Error").
  explicit ReportFile(int width);
  ~ReportFile() override;  // closes (the file stays for the browser)
  bool ok() const { return f_ != nullptr; }
  // Writes one line: cut at W or padded with spaces to W, exactly W bytes.
  bool Line(const std::string& text) override;
  bool Close();
  // Closes and deletes the file (a report that ends without being shown).
  void Remove();
  const std::string& Path() const { return path_; }
  int Width() const { return width_; }

 private:
  std::string path_;
  std::FILE* f_ = nullptr;
  int width_;
};

// Number of records of the file: its size / width.
long ReportLineCount(std::FILE* f, int width);
// Reads record `line` into text (at most maxChars characters of it).
bool ReadReportLine(std::FILE* f, int width, long line, int maxChars, std::string* text);
// Writes every record as a text line without trailing spaces (a line of spaces keeps its first
// space), each followed by a newline. False when the output cannot be written.
bool SaveReportAsText(std::FILE* report, int width, const std::string& outPath);
// The same text onto an open stream (kova-cli writes it to standard output).
bool WriteReportText(std::FILE* report, int width, std::FILE* out);

}  // namespace kova
