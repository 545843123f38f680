// Report files: every text report writes fixed-width records of W bytes into a unique temporary
// file, which the information browser reads record by record (line n starts at byte n * W).
#include "analysis/ReportFile.h"

#include <cstring>
#include <vector>

#include "model/Paths.h"

namespace kova {

ReportFile::ReportFile(int width) : width_(width) {
  if (width_ <= 0) return;
  path_ = MakeUniqueTempFile("Kova");
  if (path_.empty()) return;
  f_ = std::fopen(path_.c_str(), "wb");
}

ReportFile::~ReportFile() { Close(); }

bool ReportFile::Line(const std::string& text) {
  if (!f_) return false;
  std::string record = text.substr(0, static_cast<size_t>(width_));
  record.resize(static_cast<size_t>(width_), ' ');
  return std::fwrite(record.data(), 1, record.size(), f_) == record.size();
}

bool ReportFile::Close() {
  if (!f_) return false;
  const bool ok = std::ferror(f_) == 0;
  const bool closed = std::fclose(f_) == 0;
  f_ = nullptr;
  return ok && closed;
}

void ReportFile::Remove() {
  Close();
  if (!path_.empty()) std::remove(path_.c_str());
}

long ReportLineCount(std::FILE* f, int width) {
  if (!f || width <= 0) return 0;
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(f);
  return size > 0 ? size / width : 0;
}

// Reports are C strings: a record is its bytes up to the first NUL, if any.
static void CutAtNul(std::string* text) {
  const size_t nul = text->find('\0');
  if (nul != std::string::npos) text->resize(nul);
}

bool ReadReportLine(std::FILE* f, int width, long line, int maxChars, std::string* text) {
  text->clear();
  if (!f || width <= 0 || line < 0 || maxChars <= 0) return false;
  const int n = maxChars < width ? maxChars : width;
  if (std::fseek(f, line * width, SEEK_SET) != 0) return false;
  text->resize(static_cast<size_t>(n));
  const size_t got = std::fread(text->data(), 1, static_cast<size_t>(n), f);
  text->resize(got);
  CutAtNul(text);
  return got == static_cast<size_t>(n);
}

// Length of the record's text: up to its first NUL, without trailing spaces; a record of
// nothing but spaces keeps the first one.
static size_t TrimmedLength(const char* data, int width) {
  const void* nul = std::memchr(data, '\0', static_cast<size_t>(width));
  size_t n =
      nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : static_cast<size_t>(width);
  const size_t text = n;
  while (n > 0 && data[n - 1] == ' ') --n;
  return n == 0 && text > 0 ? 1 : n;
}

bool WriteReportText(std::FILE* report, int width, std::FILE* out) {
  if (!report || !out || width <= 0) return false;
  const long count = ReportLineCount(report, width);
  if (std::fseek(report, 0, SEEK_SET) != 0) return false;
  std::vector<char> record(static_cast<size_t>(width));
  for (long i = 0; i < count; ++i) {
    if (std::fread(record.data(), 1, record.size(), report) != record.size()) return false;
    const size_t n = TrimmedLength(record.data(), width);
    if (std::fwrite(record.data(), 1, n, out) != n || std::fputc('\n', out) == EOF) return false;
  }
  return std::fflush(out) == 0 && !std::ferror(out);
}

bool SaveReportAsText(std::FILE* report, int width, const std::string& outPath) {
  SafeFileWriter writer(outPath);
  std::FILE* out = writer.Open();
  return out && WriteReportText(report, width, out) && writer.Commit();
}

}  // namespace kova
