// RFC 4180 CSV records, read character by character. A lone carriage return (not before a line
// feed) and a double quote inside an unquoted field are kept as text, as most writers mean them.
#include "model/Csv.h"

namespace kova {

int CsvReader::Get() {
  const int c = getc_unlocked(f_);
  if (c == '\n') ++line_;
  return c;
}

CsvStatus CsvReader::Fail(const std::string& reason) {
  error_ = "line " + std::to_string(line_) + ": " + reason;
  return CsvStatus::kError;
}

namespace {

int Peek(std::FILE* f) {
  const int c = getc_unlocked(f);
  if (c != EOF) ungetc(c, f);
  return c;
}

}  // namespace

void CsvReader::SkipByteOrderMark() {
  started_ = true;
  static const unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  int read[3];
  int n = 0;
  while (n < 3 && (read[n] = getc_unlocked(f_)) == kMark[n]) ++n;
  if (n == 3) return;
  // Not a mark: what was read goes back (ungetc keeps one character, so the stream is reopened
  // at its start when more were read).
  if (n == 0) {
    if (read[0] != EOF) ungetc(read[0], f_);
  } else {
    std::rewind(f_);
  }
}

CsvStatus CsvReader::Next(std::vector<std::string>& fields) {
  if (!started_) SkipByteOrderMark();
  fields.clear();
  int c = Get();
  // Empty lines (LF or CRLF) hold no record.
  while (c == '\n' || (c == '\r' && Peek(f_) == '\n')) c = c == '\r' ? (Get(), Get()) : Get();
  if (c == EOF) return std::ferror(f_) ? Fail("the file could not be read") : CsvStatus::kEnd;
  recordLine_ = line_;
  std::string field;
  for (;;) {
    field.clear();
    if (c == '"') {
      const int64_t opened = line_;
      for (;;) {
        c = Get();
        if (c == EOF) {
          line_ = opened;  // the message names the line where the quote opened
          return Fail("the quote of field " + std::to_string(fields.size() + 1) +
                      " is never closed");
        }
        if (c == '"' && Peek(f_) != '"') break;
        if (c == '"') Get();  // a doubled quote stands for one
        field.push_back(char(c));
      }
      c = Get();
      if (c == '\r' && Peek(f_) == '\n') c = Get();
      if (c != ',' && c != '\n' && c != EOF)
        return Fail("text after the closing quote of field " + std::to_string(fields.size() + 1));
    } else {
      while (c != ',' && c != '\n' && c != EOF) {
        if (c == '\r' && Peek(f_) == '\n') {
          c = Get();
          break;
        }
        field.push_back(char(c));
        c = Get();
      }
    }
    fields.push_back(field);
    if (c != ',') break;
    c = Get();
  }
  if (c == EOF && std::ferror(f_)) return Fail("the file could not be read");
  return CsvStatus::kRecord;
}

}  // namespace kova
