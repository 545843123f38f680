// Training and recall data files. The measuring pass counts records and settles the line-buffer
// size; the reading pass fills the input layer's Out and Targets with that buffer, scans the
// labels and applies scaling. Files are read through stdio with a large private buffer and
// unlocked getc, so tens of megabytes read in a fraction of a second.
#include "model/DataFile.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "model/CFormat.h"
#include "model/Normalise.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova {

namespace {

// Longest line of the last measuring pass, its line end included, plus 5; 0 before any pass.
int32_t g_lineBufferSize = 0;

// Asked every kInterruptLines lines whether the user interrupted the load.
bool (*g_interrupted)() = nullptr;
constexpr uint32_t kInterruptLines = 4096;

bool InterruptDue(uint32_t& lines) {
  return ++lines % kInterruptLines == 0 && g_interrupted && g_interrupted();
}

// Warnings of the last measuring and reading passes, in the order they were found.
std::vector<std::string> g_warnings;

constexpr size_t kStdioBuffer = size_t(1) << 20;  // bytes of stdio buffering per data file
constexpr int32_t kLineBufferSlack = 5;           // the buffer holds the longest line plus 5

// A data file opened for reading with its own stdio buffer (freed after the stream closes).
class DataStream {
 public:
  explicit DataStream(const std::string& path) : buffer_(new (std::nothrow) char[kStdioBuffer]) {
    file_ = OpenUnlessSpecial(path, "rb");  // a FIFO or a device is refused at once
    if (file_ && buffer_) std::setvbuf(file_, buffer_.get(), _IOFBF, kStdioBuffer);
  }
  DataStream(const DataStream&) = delete;
  DataStream& operator=(const DataStream&) = delete;
  ~DataStream() {
    if (file_) std::fclose(file_);
  }
  bool IsOpen() const { return file_ != nullptr; }
  std::FILE* File() const { return file_; }
  int Get() { return getc_unlocked(file_); }
  bool Failed() const { return std::ferror(file_) != 0; }

 private:
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
};

// --- Header rows --------------------------------------------------------------------------

// The fields of a header row: separated by blanks or commas; a double-quoted field runs to its
// closing quote (a doubled quote inside stands for one) and may hold blanks and commas. In a
// line that holds a comma, a comma first on the line or two commas with only blanks between
// them give an empty field. quoted[k] tells whether field k was quoted.
void SplitHeader(const char* p, const char* end, std::vector<std::string>& fields,
                 std::vector<bool>* quoted) {
  fields.clear();
  if (quoted) quoted->clear();
  bool fieldSinceComma = false;
  while (p < end) {
    const char c = *p;
    if (c == ',') {
      if (!fieldSinceComma) {
        fields.emplace_back();
        if (quoted) quoted->push_back(false);
      }
      fieldSinceComma = false;
      ++p;
      continue;
    }
    if (IsBlank(c)) {
      ++p;
      continue;
    }
    std::string text;
    const bool isQuoted = c == '"';
    if (isQuoted) {
      for (++p; p < end; ++p) {
        if (*p != '"') {
          text.push_back(*p);
        } else if (p + 1 < end && p[1] == '"') {
          text.push_back('"');
          ++p;
        } else {
          ++p;
          break;
        }
      }
    }
    while (p < end && *p != ',' && !IsBlank(*p)) text.push_back(*p++);
    fields.push_back(std::move(text));
    if (quoted) quoted->push_back(isQuoted);
    fieldSinceComma = true;
  }
}

// A record line in which no field is a number (no unquoted field starts with one) is a
// header row. Such a line was never a readable record, so no older file changes meaning.
bool IsHeaderLine(const char* begin, const char* end) {
  std::vector<std::string> fields;
  std::vector<bool> quoted;
  SplitHeader(begin, end, fields, &quoted);
  for (size_t k = 0; k < fields.size(); ++k)
    if (!quoted[k] && NumberLength(fields[k].data(), fields[k].data() + fields[k].size()) > 0)
      return false;
  return true;
}

void Warn(std::string text) { g_warnings.push_back(std::move(text)); }

// --- Measuring pass -----------------------------------------------------------------------

enum class MeasureStatus { kOk, kCannotOpen, kTooLong };

struct Measure {
  int64_t records = 0;
  int64_t longestLine = 0;  // characters, line end included
};

// Whether a finished line of `chars` characters (line feed excluded) breaks the length limit.
// A carriage return right before the line feed belongs to the line end, so a CRLF file
// measures like its LF form.
bool TooLong(int64_t chars, bool endsWithCr) { return chars - (endsWithCr ? 1 : 0) > kMaxDataLine; }

// Reads the whole file once: counts record lines ended by a line feed and notes the longest
// line. A header row (the first record line when no field in it is a number) is no record.
// Stops at the first over-long line. A last record line without a line feed is warned about.
MeasureStatus MeasureFile(const std::string& path, Measure& m) {
  DataStream in(path);
  if (!in.IsOpen()) return MeasureStatus::kCannotOpen;
  int64_t chars = 0;
  int first = 0;  // first non-blank character of the line, 0 while none
  int last = 0;
  uint32_t lines = 0;
  bool firstRecordSeen = false;  // the header question is settled by the first record line
  std::string firstLine;         // that line while it is read
  for (int c = in.Get(); c != EOF; c = in.Get()) {
    if (c == '\n') {
      if (InterruptDue(lines)) return MeasureStatus::kCannotOpen;
      if (TooLong(chars, last == '\r')) return MeasureStatus::kTooLong;
      if (chars + 1 > m.longestLine) m.longestLine = chars + 1;
      if (first != 0 && first != '#') {
        const bool header =
            !firstRecordSeen && IsHeaderLine(firstLine.data(), firstLine.data() + firstLine.size());
        firstRecordSeen = true;
        if (!header) ++m.records;
      }
      firstLine.clear();
      chars = first = last = 0;
      continue;
    }
    // One more than the limit leaves room for a carriage return before the line feed.
    if (++chars > int64_t(kMaxDataLine) + 1) return MeasureStatus::kTooLong;
    if (first == 0 && !IsBlank(c)) first = c == 0 ? -1 : c;
    if (!firstRecordSeen) firstLine.push_back(char(c));
    last = c;
  }
  if (in.Failed()) return MeasureStatus::kCannotOpen;
  if (TooLong(chars, last == '\r')) return MeasureStatus::kTooLong;
  if (chars > m.longestLine) m.longestLine = chars;
  if (first != 0 && first != '#') Warn(path + ": the last line has no line feed and is not read");
  // Far beyond any real file, but the count must fit nPats.
  if (m.records > std::numeric_limits<int32_t>::max()) return MeasureStatus::kTooLong;
  return MeasureStatus::kOk;
}

// Targets come from the input file's own records when they are read, the two names are the
// same and the target columns lie after the input columns.
bool TargetsInSamePass(const NetRecord& net) {
  const DataFiles& files = net.ActiveFiles();
  return net.HasTargets() && files.TargName == files.PatName &&
         int64_t(files.PatCol) + net.nInputs() <= int64_t(files.TargCol);
}

// --- Reading pass -------------------------------------------------------------------------

enum class LineStatus { kRecord, kEnd, kTooLong };

// The line buffer of the reading pass: at most g_lineBufferSize bytes, as fgets would use it
// (size - 1 characters, line feed included, then the terminator).
class RecordReader {
 public:
  RecordReader(DataStream& in, std::vector<char>& buffer) : in_(in), buf_(buffer) {}

  // Takes the next record line: comment and blank lines are skipped, the line feed removed,
  // leading blanks skipped, commas turned into blanks, the fields counted. A header row (the
  // first record line when no field is a number) is kept in Header() and skipped. A last line
  // without a line feed is not a record. On kRecord, Begin()..End() is the record,
  // NUL-terminated.
  LineStatus Next() {
    for (;;) {
      LineStatus s = ReadLine();
      if (s != LineStatus::kRecord) return s;
      begin_ = 0;
      while (begin_ < length_ && IsBlank(buf_[begin_])) ++begin_;
      if (begin_ == length_ || buf_[begin_] == '#') continue;
      if (!firstSeen_) {
        firstSeen_ = true;
        if (IsHeaderLine(Begin(), End())) {
          SplitHeader(Begin(), End(), header_, nullptr);
          continue;
        }
      }
      CountFields();
      return LineStatus::kRecord;
    }
  }
  char* Begin() { return buf_.data() + begin_; }
  char* End() { return buf_.data() + length_; }
  // Fields of the current record, empty fields included; the column of its first empty field
  // (0 when none).
  int64_t Fields() const { return fields_; }
  int64_t FirstEmpty() const { return firstEmpty_; }
  const std::vector<std::string>& Header() const { return header_; }

 private:
  LineStatus ReadLine() {
    const size_t maxChars = buf_.size() - 2;  // room for the line feed and the terminator
    length_ = 0;
    int c;
    while ((c = in_.Get()) != EOF && c != '\n') {
      if (length_ == maxChars) return LineStatus::kTooLong;
      buf_[length_++] = char(c);
    }
    if (c == EOF) return LineStatus::kEnd;
    buf_[length_] = '\0';
    return LineStatus::kRecord;
  }

  // Counts the fields and turns commas into blanks. A comma first on the line, or a comma with
  // only blanks since the previous one, closes an empty field.
  void CountFields() {
    fields_ = firstEmpty_ = 0;
    bool inField = false, fieldSinceComma = false;
    for (size_t i = begin_; i < length_; ++i) {
      const char c = buf_[i];
      if (c == ',') {
        buf_[i] = ' ';
        if (!fieldSinceComma) {  // nothing since the line began or the last comma
          ++fields_;
          if (firstEmpty_ == 0) firstEmpty_ = fields_;
        }
        inField = fieldSinceComma = false;
      } else if (IsBlank(c)) {
        inField = false;
      } else if (!inField) {
        ++fields_;
        inField = fieldSinceComma = true;
      }
    }
  }

  DataStream& in_;
  std::vector<char>& buf_;
  size_t begin_ = 0, length_ = 0;
  bool firstSeen_ = false;
  int64_t fields_ = 0, firstEmpty_ = 0;
  std::vector<std::string> header_;
};

constexpr int kReasonChars = 20;  // characters of a refused field a message shows

enum class ValueStatus { kOk, kMissing, kNotNumber };

// A position in a record; fields are runs of non-blank characters.
struct FieldCursor {
  char* p;
  char* end;

  void SkipBlanks() {
    while (p < end && IsBlank(*p)) ++p;
  }
  // Moves to the start of the next field.
  void StepField() {
    while (p < end && !IsBlank(*p)) ++p;
    SkipBlanks();
  }
  void StepFields(int64_t n) {
    for (int64_t i = 0; i < n && p < end; ++i) StepField();
  }
  // The number at the start of the current field; the rest of the field is ignored.
  ValueStatus ReadValue(float* out) {
    SkipBlanks();
    if (p == end) return ValueStatus::kMissing;
    char* fieldEnd = p;
    while (fieldEnd < end && !IsBlank(*fieldEnd)) ++fieldEnd;
    const char saved = *fieldEnd;
    *fieldEnd = '\0';  // bounds the number scan to this field
    const char* numberEnd = nullptr;
    const bool ok = ParseFloat(p, &numberEnd, out);
    *fieldEnd = saved;
    return ok ? ValueStatus::kOk : ValueStatus::kNotNumber;
  }
  // Reads n values into row, stepping to the next field between values. On a failure *failed
  // is the index of the value and the cursor stands at its field.
  ValueStatus ReadValues(float* row, int32_t n, int32_t* failed) {
    for (int32_t k = 0; k < n; ++k) {
      if (k > 0) StepField();
      const ValueStatus s = ReadValue(&row[k]);
      if (s != ValueStatus::kOk) return *failed = k, s;
    }
    return ValueStatus::kOk;
  }
  // The current field's first 20 characters (UTF-8 sequences kept whole), for a message;
  // control characters show as "?".
  std::string FieldText() const {
    std::string text;
    int chars = 0;
    for (const char* q = p; q < end && !IsBlank(*q); ++q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      const bool continuation = (c & 0xC0) == 0x80;
      if (!continuation && ++chars > kReasonChars) break;
      text.push_back(c < 0x20 || c == 0x7F ? '?' : char(c));
    }
    return text;
  }
};

std::string RecordMessage(const char* what, int32_t r) {
  return CFormat("Insufficient %s node data - Data record %d", what, int(r) + 1);
}

const char* const kInputTooLong = "Invalid File Format - Input Training Data File";
const char* const kTargetTooLong = "Invalid File Format - Target Training Data File";

// Reads nPats records of one file: values start at column firstCol into `first` (n values a
// record); when `second` is set, targets follow in the same record at column secondCol.
struct RecordLayout {
  int32_t firstCol;
  FloatMatrix* first;
  int32_t nFirst;
  const char* firstName;  // "input" or "target", for the shortage message
  FloatMatrix* second;    // null unless targets come from the same pass
  int32_t secondCol;
  int32_t nSecond;
  const std::string* file;  // the file's name, for the reasons of a refused record
  bool warnRagged;          // whether this pass warns about records of another field count

  int64_t LastFirst() const { return int64_t(firstCol) + nFirst - 1; }
  int64_t LastCol() const { return second ? int64_t(secondCol) + nSecond - 1 : LastFirst(); }
};

// Why a record was refused, after its usual message: an empty field at or before the last
// column read, a value that is not a number, or too few fields.
std::string EmptyReason(const RecordLayout& lay, int64_t col) {
  return " (" + *lay.file + ", column " + std::to_string(col) + " is empty)";
}
std::string NotNumberReason(const RecordLayout& lay, int64_t col, const std::string& text) {
  return " (" + *lay.file + ", column " + std::to_string(col) + ": \"" + text +
         "\" is not a number)";
}
std::string ShortReason(const RecordLayout& lay, int64_t fields) {
  return " (" + *lay.file + ": the record has " + std::to_string(fields) + " fields, columns " +
         std::to_string(lay.firstCol) + " to " + std::to_string(lay.LastCol()) + " are read)";
}

// Reads one group of values (inputs, or the targets of the same pass) of record r.
bool ReadGroup(FieldCursor& cur, float* row, int32_t n, int32_t col, const char* name,
               const RecordLayout& lay, int64_t fields, int32_t r, std::string& msg) {
  int32_t k = 0;
  const ValueStatus s = cur.ReadValues(row, n, &k);
  if (s == ValueStatus::kOk) return true;
  msg = RecordMessage(name, r) + (s == ValueStatus::kMissing
                                      ? ShortReason(lay, fields)
                                      : NotNumberReason(lay, int64_t(col) + k, cur.FieldText()));
  return false;
}

// The first record of another field count than record 1, once per file.
void CheckRagged(const RecordReader& reader, const RecordLayout& lay, int32_t r,
                 int64_t& firstFields, bool& warned) {
  if (!lay.warnRagged || warned) return;
  if (r == 0) {
    firstFields = reader.Fields();
  } else if (reader.Fields() != firstFields) {
    warned = true;
    Warn(*lay.file + ": record " + std::to_string(int64_t(r) + 1) + " has " +
         std::to_string(reader.Fields()) + " fields where record 1 has " +
         std::to_string(firstFields));
  }
}

int ReadRecords(DataStream& in, std::vector<char>& buffer, const NetRecord& net,
                const RecordLayout& lay, const char* tooLong, std::string& msg,
                std::vector<std::string>* header) {
  RecordReader reader(in, buffer);
  uint32_t lines = 0;
  int64_t firstFields = 0;
  bool warned = false;
  for (int32_t r = 0; r < net.nPats; ++r) {
    if (InterruptDue(lines)) return 0;
    const LineStatus s = reader.Next();
    if (s != LineStatus::kRecord) {
      msg = s == LineStatus::kTooLong ? std::string(tooLong) : RecordMessage(lay.firstName, r);
      return 0;
    }
    const int64_t empty = reader.FirstEmpty();
    if (empty != 0 && empty <= lay.LastCol()) {
      const bool inSecond = lay.second && empty > lay.LastFirst();
      msg = RecordMessage(inSecond ? "target" : lay.firstName, r) + EmptyReason(lay, empty);
      return 0;
    }
    FieldCursor cur{reader.Begin(), reader.End()};
    cur.StepFields(int64_t(lay.firstCol) - 1);
    if (!ReadGroup(cur, (*lay.first)[r], lay.nFirst, lay.firstCol, lay.firstName, lay,
                   reader.Fields(), r, msg))
      return 0;
    if (lay.second) {
      cur.StepFields(int64_t(lay.secondCol) - (int64_t(lay.firstCol) + lay.nFirst) + 1);
      if (!ReadGroup(cur, (*lay.second)[r], lay.nSecond, lay.secondCol, "target", lay,
                     reader.Fields(), r, msg))
        return 0;
    }
    CheckRagged(reader, lay, r, firstFields, warned);  // a refused record says why itself
  }
  if (header) *header = reader.Header();
  return 1;
}

// Labels from a header row: field startCol names the first node. 1 when every node got one.
int32_t LabelsFromHeader(const std::vector<std::string>& header, int32_t startCol, int32_t want,
                         std::vector<std::string>& labels) {
  if (want <= 0 || header.empty()) return 0;
  if (labels.size() < size_t(want)) labels.resize(size_t(want));
  int32_t found = 0;
  for (int64_t k = int64_t(startCol) - 1; k >= 0 && k < int64_t(header.size()) && found < want; ++k)
    labels[size_t(found++)] = header[size_t(k)].substr(0, size_t(kLabelChars));
  return found == want ? 1 : 0;
}

// Rewinds and scans want labels from column startCol; returns 1 when all were found. Quoted
// labels in the comment lines come first; without any, a header row names the columns.
int32_t LabelsFromStart(DataStream& in, const std::vector<std::string>& header, int32_t startCol,
                        int32_t want, std::vector<std::string>& labels) {
  std::rewind(in.File());
  const int32_t found = ScanLabels(in.File(), startCol, want, labels);
  if (found == 0 && !header.empty()) return LabelsFromHeader(header, startCol, want, labels);
  return found == want ? 1 : 0;
}

// Storage of the size the reading pass writes into.
bool StorageFits(const NetRecord& net, bool targets) {
  const FloatMatrix& in = net.Layers[0].Out;
  if (net.nPats < 1 || in.Rows() < net.nPats || in.Cols() < net.nInputs()) return false;
  return !targets || (net.Targets.Rows() >= net.nPats && net.Targets.Cols() >= net.nOutputs());
}

int ReadInputFile(NetRecord& net, std::vector<char>& buffer, std::string& msg) {
  const DataFiles& files = net.ActiveFiles();
  DataStream in(files.PatName);
  if (!in.IsOpen()) {
    msg = "Bad Input Training Data File - " + files.PatName;
    return 0;
  }
  const bool samePass = TargetsInSamePass(net);
  RecordLayout lay{
      files.PatCol,  &net.Layers[0].Out, net.nInputs(),  "input", samePass ? &net.Targets : nullptr,
      files.TargCol, net.nOutputs(),     &files.PatName, true};
  std::vector<std::string> header;
  if (!ReadRecords(in, buffer, net, lay, kInputTooLong, msg, &header)) return 0;
  net.InLabelsOK = LabelsFromStart(in, header, files.PatCol, net.nInputs(), net.InLabels);
  if (samePass)
    net.OutLabelsOK = LabelsFromStart(in, header, files.TargCol, net.nOutputs(), net.OutLabels);
  return 1;
}

// The targets: from their own file, or from a second pass over the input file when the target
// columns lie inside the input columns (no second ragged warning then).
int ReadTargetFile(NetRecord& net, std::vector<char>& buffer, std::string& msg) {
  const DataFiles& files = net.ActiveFiles();
  DataStream in(files.TargName);
  if (!in.IsOpen()) {
    msg = "Bad Target Training Data File - " + files.TargName;
    return 0;
  }
  RecordLayout lay{files.TargCol,
                   &net.Targets,
                   net.nOutputs(),
                   "target",
                   nullptr,
                   0,
                   0,
                   &files.TargName,
                   files.TargName != files.PatName};
  std::vector<std::string> header;
  if (!ReadRecords(in, buffer, net, lay, kTargetTooLong, msg, &header)) return 0;
  net.OutLabelsOK = LabelsFromStart(in, header, files.TargCol, net.nOutputs(), net.OutLabels);
  return 1;
}

// --- Label scan ---------------------------------------------------------------------------

enum class QuoteStatus { kClosed, kUnclosed };

// Reads a quoted string after its opening quote; keeps its first kLabelChars characters.
QuoteStatus ReadQuoted(std::FILE* f, std::string* text) {
  text->clear();
  for (int c = getc_unlocked(f); c != EOF && c != '\n'; c = getc_unlocked(f)) {
    if (c == '"') return QuoteStatus::kClosed;
    if (text->size() < size_t(kLabelChars)) text->push_back(char(c));
  }
  return QuoteStatus::kUnclosed;
}

}  // namespace

int32_t MeasureDataFiles(const NetRecord& net, std::string& msg) {
  const DataFiles& files = net.ActiveFiles();
  g_warnings.clear();
  Measure in;
  MeasureStatus s = MeasureFile(files.PatName, in);
  if (s == MeasureStatus::kCannotOpen) {
    msg = "Invalid Input Node Training File - " + files.PatName;
    return 0;
  }
  if (s == MeasureStatus::kTooLong) {
    msg = kInputTooLong;
    return 0;
  }
  int64_t longest = in.longestLine;
  if (net.HasTargets() && files.TargName != files.PatName) {
    Measure targ;
    s = MeasureFile(files.TargName, targ);
    if (s == MeasureStatus::kCannotOpen) {
      msg = "Invalid Target/Output Node Training File";
      return 0;
    }
    if (s == MeasureStatus::kTooLong) {
      msg = kTargetTooLong;
      return 0;
    }
    if (targ.records != in.records) {
      msg = "Number Inputs and Targets are Not Equal (" + files.PatName + ": " +
            std::to_string(in.records) + " records, " + files.TargName + ": " +
            std::to_string(targ.records) + ")";
      return 0;
    }
    if (targ.longestLine > longest) longest = targ.longestLine;
  }
  g_lineBufferSize = int32_t(longest + kLineBufferSlack);
  if (in.records == 0) {
    msg = "No data points found in training data files!";
    return 0;
  }
  return int32_t(in.records);
}

void SetDataReadInterrupt(bool (*interrupted)()) { g_interrupted = interrupted; }

int32_t DataLineBufferSize() { return g_lineBufferSize; }

void ResetDataLineBufferSize() { g_lineBufferSize = 0; }

std::vector<std::string> TakeDataWarnings() { return std::exchange(g_warnings, {}); }

int ReadData(NetRecord& net, std::string& msg) {
  net.InLabelsOK = 0;
  net.OutLabelsOK = 0;
  const bool targets = net.HasTargets();
  if (g_lineBufferSize == 0 || !StorageFits(net, targets)) {
    msg = "Invalid or Empty Training Data File";
    return 0;
  }
  std::vector<char> buffer;
  try {
    buffer.resize(size_t(g_lineBufferSize));
  } catch (const std::bad_alloc&) {
    msg = "OUT OF MEMORY - Reading Input Data";
    return 0;
  }
  if (!ReadInputFile(net, buffer, msg)) return 0;
  if (targets && !TargetsInSamePass(net) && !ReadTargetFile(net, buffer, msg)) return 0;
  return ApplyScaling(net, msg);
}

int ScanLabels(std::FILE* f, int32_t startCol, int32_t want, std::vector<std::string>& labels) {
  if (want <= 0) return 0;
  if (labels.size() < size_t(want)) labels.resize(size_t(want));
  int32_t found = 0;
  int64_t number = 0;  // of the last quoted string, counted from 1 across comment lines
  std::string text;
  for (;;) {
    int c = getc_unlocked(f);
    while (c != EOF && c != '\n' && IsBlank(c)) c = getc_unlocked(f);
    if (c == EOF || (c != '\n' && c != '#')) return found;  // end of file or a record line
    for (; c != EOF && c != '\n'; c = getc_unlocked(f)) {
      if (c != '"') continue;
      if (ReadQuoted(f, &text) == QuoteStatus::kUnclosed) return 0;
      if (++number < startCol) continue;
      labels[size_t(found)] = text;
      if (++found == want) return found;
    }
    if (found > 0 || c == EOF) return found;
  }
}

}  // namespace kova
