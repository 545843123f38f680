// kova-cli import: an RFC 4180 CSV file with a header row becomes a Kova data file. A first
// pass checks every row and collects the classes of the class column; the second writes the
// comment line of labels and one record per row, each value copied as the CSV text gives it.
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "model/Csv.h"
#include "model/DataFile.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

constexpr size_t kShownChars = 20;  // characters of a refused value a message shows

// A CSV value without the blanks around it (a Kova data value holds none).
std::string Trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// A whole value that Kova's data reader takes as a number (a float, no inf or nan).
bool IsWholeNumber(const std::string& text) {
  if (text.empty() || NumberLength(text.data(), text.data() + text.size()) != text.size())
    return false;
  const char* end = nullptr;
  float value = 0;
  return ParseFloat(text.c_str(), &end, &value);
}

// How the columns of the CSV become the data file's columns.
struct ImportPlan {
  std::vector<std::string> header;
  std::vector<size_t> inputs, targets;  // CSV columns (0-based), in output order
  bool hasClass = false;
  size_t classCol = 0;
  std::vector<std::string> classes;       // distinct class values, in order of first appearance
  std::unordered_set<std::string> known;  // the same values, to look them up
  int64_t records = 0;
  // Characters of the data file's lines so far: the comment line of labels, and the longest
  // record's inputs and numeric targets (with the blanks between them) and its row.
  size_t labelChars = 0, longestNumbers = 0;
  int64_t longestRow = 0;
};

// Whether the data file's longest lines, as planned so far, stay within what Kova's data reader
// takes (kMaxDataLine characters); false with a reason.
bool LinesFit(const ImportPlan& plan, std::string& error) {
  const size_t record = plan.longestNumbers + 2 * plan.classes.size();  // " 0" or " 1" a class
  const std::string limit =
      " characters, more than the " + std::to_string(kMaxDataLine) + " of a data file's line";
  if (plan.labelChars > size_t(kMaxDataLine))
    error = "the labels would make a comment line of " + std::to_string(plan.labelChars) + limit;
  else if (record > size_t(kMaxDataLine))
    error = "row " + std::to_string(plan.longestRow) + " would make a record of " +
            std::to_string(record) + limit;
  return error.empty();
}

// A column named by its header text, else by its 1-based number.
bool FindColumn(const std::vector<std::string>& header, const std::string& name, size_t& col) {
  for (size_t k = 0; k < header.size(); ++k)
    if (header[k] == name) return col = k, true;
  int32_t n = 0;
  const char* end = nullptr;
  if (!ParseInt(name.c_str(), &end, &n) || *end != '\0' || n < 1 || size_t(n) > header.size())
    return false;
  col = size_t(n - 1);
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Names of the header joined for a message: "a", "b", "c".
std::string ColumnList(const std::vector<std::string>& header) {
  std::string list;
  for (const std::string& h : header) {
    if (!list.empty()) list += ", ";
    list += Quoted(h);
  }
  return list;
}

// Settles inputs, targets and the class column from the options; false with a reason.
bool PlanColumns(const CliOptions& o, ImportPlan& plan, std::string& error) {
  std::vector<bool> used(plan.header.size(), false);
  auto take = [&](const std::string& name, size_t& col) {
    if (!FindColumn(plan.header, name, col)) {
      error = "unknown column " + Quoted(name) + " (the columns are " + ColumnList(plan.header) +
              " or 1 to " + std::to_string(plan.header.size()) + ")";
      return false;
    }
    if (used[col]) {
      error = "column " + Quoted(plan.header[col]) + " is named twice";
      return false;
    }
    used[col] = true;
    return true;
  };
  if (const std::string* targets = o.Setting("--targets")) {
    size_t start = 0;
    for (;;) {
      const size_t comma = targets->find(',', start);
      size_t col = 0;
      if (!take(targets->substr(start, comma - start), col)) return false;
      plan.targets.push_back(col);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (const std::string* cls = o.Setting("--class-col")) {
    if (!take(*cls, plan.classCol)) return false;
    plan.hasClass = true;
  }
  for (size_t k = 0; k < plan.header.size(); ++k)
    if (!used[k]) plan.inputs.push_back(k);
  if (plan.inputs.empty()) error = "no column is left for the inputs";
  plan.labelChars = 1;  // "#", then a blank and the quoted label for each column
  for (size_t k = 0; k < plan.header.size(); ++k)
    if (!plan.hasClass || k != plan.classCol) plan.labelChars += plan.header[k].size() + 3;
  return error.empty();
}

std::string Shown(const std::string& text) {
  return Quoted(text.size() > kShownChars ? text.substr(0, kShownChars) : text);
}

// Checks one data row (row is its number in the file, the header being row 1).
bool CheckRow(const std::vector<std::string>& fields, int64_t row, ImportPlan& plan,
              std::string& error) {
  const std::string where = "row " + std::to_string(row);
  if (fields.size() != plan.header.size()) {
    error = where + " has " + std::to_string(fields.size()) + " fields where the header has " +
            std::to_string(plan.header.size());
    return false;
  }
  size_t numbers = 0;  // the record's numeric values and a blank after each
  for (size_t k = 0; k < fields.size(); ++k) {
    const std::string value = Trimmed(fields[k]);
    const std::string column = where + ", column " + Quoted(plan.header[k]);
    if (value.empty()) {
      error = column + " is empty";
      return false;
    }
    if (plan.hasClass && k == plan.classCol) {
      if (plan.known.insert(value).second) {
        plan.classes.push_back(value);
        plan.labelChars += value.size() + 3;
      }
    } else if (!IsWholeNumber(value)) {
      error = column + ": " + Shown(value) + " is not a number";
      return false;
    } else {
      numbers += value.size() + 1;
    }
  }
  if (numbers - 1 > plan.longestNumbers) {
    plan.longestNumbers = numbers - 1;
    plan.longestRow = row;
  }
  ++plan.records;
  return LinesFit(plan, error);
}

// The first pass: the header, the plan and every row checked. False with a reason.
bool ReadPlan(std::FILE* f, const CliOptions& o, ImportPlan& plan, std::string& error) {
  CsvReader reader(f);
  std::vector<std::string> fields;
  CsvStatus s = reader.Next(plan.header);
  if (s == CsvStatus::kError) return error = reader.Error(), false;
  if (s == CsvStatus::kEnd) return error = "the file is empty", false;
  bool named = false;
  for (const std::string& h : plan.header) named = named || !IsWholeNumber(Trimmed(h));
  if (!named)
    return error = "the first row holds only numbers; a header row naming the columns is needed",
           false;
  for (std::string& h : plan.header) h = Trimmed(h);
  if (!PlanColumns(o, plan, error)) return false;
  for (int64_t row = 2; (s = reader.Next(fields)) == CsvStatus::kRecord; ++row)
    if (!CheckRow(fields, row, plan, error)) return false;
  if (s == CsvStatus::kError) return error = reader.Error(), false;
  if (plan.records == 0) return error = "the file has a header row but no records", false;
  return true;
}

// A label as the data reader's label scan reads it back: no double quote, no line break.
std::string Label(std::string text) {
  for (char& c : text)
    if (c == '"')
      c = '\'';
    else if (c == '\n' || c == '\r' || c == '\t')
      c = ' ';
  return Quoted(text);
}

// Appends one value to a line, after a blank unless it is the first.
void Append(std::string& line, const std::string& value) {
  if (!line.empty()) line.push_back(' ');
  line.append(value);
}

bool WriteData(std::FILE* in, std::FILE* out, const ImportPlan& plan) {
  std::string line = "#";
  for (size_t k : plan.inputs) Append(line, Label(plan.header[k]));
  for (size_t k : plan.targets) Append(line, Label(plan.header[k]));
  for (const std::string& c : plan.classes) Append(line, Label(c));
  if (std::fprintf(out, "%s\n", line.c_str()) < 0) return false;
  std::rewind(in);
  CsvReader reader(in);
  std::vector<std::string> fields;
  reader.Next(fields);  // the header
  while (reader.Next(fields) == CsvStatus::kRecord) {
    line.clear();
    for (size_t k : plan.inputs) Append(line, Trimmed(fields[k]));
    for (size_t k : plan.targets) Append(line, Trimmed(fields[k]));
    if (plan.hasClass) {
      const std::string value = Trimmed(fields[plan.classCol]);
      for (const std::string& c : plan.classes) Append(line, c == value ? "1" : "0");
    }
    if (std::fprintf(out, "%s\n", line.c_str()) < 0) return false;
  }
  return !std::ferror(in);
}

// Writes DATA safely (or to standard output for "-").
bool WriteDataFile(std::FILE* in, const std::string& dataPath, const ImportPlan& plan,
                   std::FILE* stdOut) {
  if (dataPath == "-") return WriteData(in, stdOut, plan) && std::fflush(stdOut) == 0;
  SafeFileWriter writer(dataPath);
  std::FILE* out = writer.Open();
  return out && WriteData(in, out, plan) && writer.Commit();
}

void PrintSummary(std::FILE* to, const std::string& data, const ImportPlan& plan) {
  const size_t n = plan.inputs.size();
  const size_t m = plan.targets.size() + plan.classes.size();
  std::fprintf(to, "%s: %lld records, %zu inputs (columns 1-%zu), ", data.c_str(),
               static_cast<long long>(plan.records), n, n);
  if (m == 0)
    std::fprintf(to, "0 targets\n");
  else
    std::fprintf(to, "%zu targets (columns %zu-%zu)\n", m, n + 1, n + m);
  if (!plan.hasClass) return;
  std::string list;
  for (const std::string& c : plan.classes) Append(list, c);
  std::fprintf(to, "classes: %s\n", list.c_str());
}

}  // namespace

int RunImport(const CliOptions& options, const CliStreams& io) {
  const std::string& data = *options.Setting("--out");
  const std::string csvPath = AbsolutePath(options.csv);
  if (data != "-" &&
      RefusedDestination(AbsolutePath(data), "--out", {{"CSV file", csvPath}}, io.err))
    return kExitUsage;
  std::FILE* f = OpenUnlessSpecial(csvPath, "rb");
  if (!f) {
    std::fprintf(io.err, "kova-cli: %s: the file cannot be read\n", options.csv.c_str());
    return kExitFailed;
  }
  ImportPlan plan;
  std::string error;
  bool ok = ReadPlan(f, options, plan, error);
  if (!ok) {
    std::fprintf(io.err, "kova-cli: %s: %s; nothing was written\n", options.csv.c_str(),
                 error.c_str());
  } else if (!WriteDataFile(f, data == "-" ? data : AbsolutePath(data), plan, io.out)) {
    std::fprintf(io.err, "kova-cli: %s could not be written\n", data.c_str());
    ok = false;
  }
  std::fclose(f);
  if (!ok) return kExitFailed;
  OutputWatch watch(io.out);
  PrintSummary(data == "-" ? io.err : io.out, data, plan);
  return watch.Finish(kExitOk, io.err);
}

}  // namespace kova::cli
