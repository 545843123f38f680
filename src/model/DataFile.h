// Training and recall data files: the measuring pass (record count and line-buffer size), the
// reading pass (inputs into the input layer's Out, targets into Targets), and the label scan.
// The files used follow RunMode (net.ActiveFiles()); targets are read when RunMode is training
// or RecTargets is set.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

constexpr int32_t kMaxDataLine = 999999;  // characters of a data line, the line feed not counted

// Counts the records of the data files. Returns the count, or 0 with a message in msg (also for
// files without records): "Invalid Input Node Training File - <name>", "Invalid Target/Output
// Node Training File", "Invalid File Format - Input (Target) Training Data File" for a line
// over kMaxDataLine, "Number Inputs and Targets are Not Equal (<input>: N records, <target>:
// M)" or "No data points found in training data files!". Also settles the line-buffer size for
// ReadData. A header row (the first line that is neither blank nor a comment, when no field in
// it is a number) is not a record, in either file.
int32_t MeasureDataFiles(const NetRecord& net, std::string& msg);

// A check the data readers make every few thousand lines: when it returns true the reading
// stops and fails (the load sequence then ends without a message). Null: never asked.
void SetDataReadInterrupt(bool (*interrupted)());

// The program-wide line-buffer size of the last measuring pass: the longest line of the
// measured files, its line end included, plus 5 (at most kMaxDataLine + 7). 0 before any pass.
int32_t DataLineBufferSize();
// The warnings of the passes since the last MeasureDataFiles, handed over once (the list is
// empty afterwards): "FILE: the last line has no line feed and is not read" (measuring) and,
// once per file, "FILE: record R has F fields where record 1 has G" (reading; empty fields
// count). The load shows them as warnings; the load goes on.
std::vector<std::string> TakeDataWarnings();
// The caption the load sequence shows these warnings under.
constexpr const char* kDataWarningCaption = "Kova Data";
// Forgets the measured size; ReadData then refuses to run until the files are measured again.
void ResetDataLineBufferSize();

// Reads nPats records into the allocated storage, scans labels, then applies scaling
// (Normalise.h). Returns 1, or 0 with the message: "Bad Input (Target) Training Data File -
// <name>" for a file that does not open, "Insufficient input (target) node data - Data record
// <n>" for a refused record (records counted after the header row) followed by its reason:
// " (<file>, column C is empty)" for an empty field at or before the last column read (a comma
// first on the line, or two commas with only blanks between them), " (<file>, column C:
// "TEXT" is not a number)" (TEXT at most 20 characters) or " (<file>: the record has F
// fields, columns A to B are read)"; the message alone when the records run out, "OUT OF MEMORY - Reading Input Data", or a scaling message. A file that changed since it
// was measured gives the shortage message of the first missing record, or the file-format
// message for a line longer than the measured buffer. Storage smaller than nPats records, or
// no measured size, gives "Invalid or Empty Training Data File".
int ReadData(NetRecord& net, std::string& msg);

// Labels come from the quoted strings of the comment lines before the first record; when those
// give none, field k of a header row labels column k (at most 25 characters).
// Label scan of an open stream from its current position: numbering quoted strings from 1,
// the strings numbered startCol, startCol+1, ... become labels (first 25 characters), at most
// want of them. Returns the number of labels found (0 when a string is not closed).
int ScanLabels(std::FILE* f, int32_t startCol, int32_t want, std::vector<std::string>& labels);

}  // namespace kova
