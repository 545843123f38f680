// The data dialogs' shared pieces: the data-file chooser, the companion data program and the
// preview of the chosen file.
#include "dialogs/DataFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "dialogs/FileDialogs.h"
#include "model/CFormat.h"
#include "model/DataPreview.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Interaction.h"

namespace kova {

namespace {
// The companion information file's first line keeps at most 253 characters.
constexpr int kInfoLineChars = 253;
}  // namespace

const char kInputFilePrefix[] = "Input Node Data File: ";
const char kTargetFilePrefix[] = "Target Data File: ";

void ChooseDataFile(Dialog* dialog, const char* title, std::string* name, int staticId,
                    const char* prefix) {
  std::string path;
  // A cancelled chooser leaves both the caller's name and the label as they were.
  if (!AskOpenFile(dialog, OpenDialog(title, kDataFilter, true), FileKind::Data, &path)) return;
  *name = path;
  dialog->SetItemText(staticId, prefix + path);
}

// Reads a name from the first line and a column number after it, then deletes the file, so one
// saved choice can be taken only once. Returns false, with both outputs untouched, only when the
// file cannot be opened; an empty file gives an empty name and column 0.
bool ReadCompanionInfo(const std::string& infoPath, std::string* name, int32_t* column) {
  std::FILE* f = std::fopen(infoPath.c_str(), "r");
  if (!f) return false;
  char line[kInfoLineChars + 1] = {};
  if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
  std::string text(line);
  // No newline in the buffer means that fgets stopped at the buffer's size or at the end of the
  // file. Of a 300-character line, 253 are kept and the other 47 are skipped here.
  if (text.find('\n') == std::string::npos) {
    // An over-long first line: the rest of it is no part of the number that follows.
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
  }
  // Cutting at either character also drops the carriage return of a CR LF line end, which would
  // otherwise become part of the name.
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.erase(end);
  // A missing or unreadable number counts as column 0; one beyond the int32_t range is clamped to
  // its nearest limit below.
  long n = 0;
  if (std::fscanf(f, "%ld", &n) != 1) n = 0;
  std::fclose(f);
  std::remove(infoPath.c_str());
  *name = text;
  *column = static_cast<int32_t>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
  return true;
}

// The regular-file test is needed besides X_OK, because a directory can pass the access check too.
bool CompanionInstalled(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

void OfferCompanion(Dialog* dialog, int companionButton) {
  const std::string& path = ThisProgram().CompanionPath;
  const bool installed = CompanionInstalled(path);
  dialog->EnableItem(companionButton, installed);
  dialog->SetItemTip(
      companionButton,
      installed ? "" : "The companion data program is not installed (looked for " + path + ")");
}

bool StartCompanionProgram(const std::string& path) {
  if (!CompanionInstalled(path)) return false;
  // Started twice removed, in a session of its own, so that it outlives neither the dialog nor
  // leaves a zombie: the intermediate child exits at once and is reaped here. Between fork and
  // exec only async-signal-safe calls are made.
  std::string program = path;
  // The argument array is built before the fork, since allocating memory in the child is not
  // async-signal-safe.
  char* argv[] = {program.data(), nullptr};
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  // The status comes from the intermediate child and tells only whether the second fork succeeded;
  // a failed exec ends the grandchild with 127, which is not seen here.
  int status = 0;
  // A signal can interrupt the wait before the child is reaped, so the call is repeated on EINTR.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartCompanion() { StartCompanionProgram(ThisProgram().CompanionPath); }

std::optional<CompanionChoice> LoadCompanionChoice(Dialog* dialog, int loadButton) {
  CompanionChoice choice;
  const bool read =
      ReadCompanionInfo(ThisProgram().CompanionInfoPath, &choice.name, &choice.column);
  if (!read) ShowMessage(dialog, "No file saved during Veltab session!", "Invalid Kova Request");
  // The button goes off whether or not the read succeeded, because reading uses up the information
  // file.
  dialog->EnableItem(loadButton, false);
  if (!read) return std::nullopt;
  return choice;
}

namespace {

// A start column as typed: blanks around digits, 1 or more; else 0.
int32_t StartColumn(const std::string& text) {
  // Only outer blanks are skipped: " 12 " gives 12, while "1 2" gives 0 because the inner blank is
  // no digit. Blank text gives 0 as well.
  const size_t b = text.find_first_not_of(" \t");
  const size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  int64_t v = 0;
  for (size_t k = b; k <= e; ++k) {
    if (text[k] < '0' || text[k] > '9') return 0;
    v = v * 10 + (text[k] - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is;
    // 2147483648 gives 0.
    if (v > INT32_MAX) return 0;
  }
  return int32_t(v);
}

// "inputs in columns 1 to 4 (blue)", "targets in column 5 (orange)".
std::string ColumnsText(const char* what, int32_t first, int32_t count, const char* colour) {
  if (count == 1) return CFormat("%s in column %d (%s)", what, first, colour);
  return CFormat("%s in columns %d to %d (%s)", what, first, first + count - 1, colour);
}

}  // namespace

void ShowDataPreview(Dialog& dialog, int tableId, int noteId, const PreviewRequest& request) {
  DataPreview preview;
  std::string why;
  if (!ReadDataPreview(request.file, kPreviewRecords, &preview, &why)) {
    dialog.SetTable(tableId, {}, {});
    dialog.SetItemText(noteId, why);
    return;
  }
  // From here on 0 means that the range is not shown: it was not requested, or its start column is
  // not a valid number.
  const int32_t inFirst = request.inputs ? StartColumn(request.inputColumn) : 0;
  const int32_t outFirst = request.targets ? StartColumn(request.targetColumn) : 0;
  // The table is widened to show where a range runs past the data. With 5 columns in the file and
  // 2 targets from column 7, last becomes 8; a start at column 5000 is cut to 105.
  int32_t last = preview.columns;  // the widest column shown, from 1
  if (inFirst > 0) last = std::max(last, inFirst + request.nInputs - 1);
  if (outFirst > 0) last = std::max(last, outFirst + request.nOutputs - 1);
  last = std::min(last, preview.columns + 100);  // a far-off start column is not drawn out
  std::vector<std::string> heads;
  for (int32_t c = 1; c <= last; ++c) {
    std::string head = std::to_string(c);
    if (size_t(c) <= preview.labels.size()) head += "\n" + preview.labels[size_t(c - 1)];
    heads.push_back(head);
  }
  dialog.SetTable(tableId, heads, preview.records);
  std::vector<std::string> parts;
  // Columns count from 1 here and from 0 in the table. The new bit is OR-ed into the marks already
  // there, so a column in both the input and the target range carries both.
  auto mark = [&](int32_t first, int32_t count, unsigned bit) {
    for (int32_t c = first; c < first + count && c <= last; ++c)
      dialog.MarkTableColumn(tableId, c - 1, dialog.TableColumnMarks(tableId, c - 1) | bit);
  };
  if (inFirst > 0 && request.nInputs > 0) {
    mark(inFirst, request.nInputs, kColumnInput);
    parts.push_back(ColumnsText("inputs", inFirst, request.nInputs, "blue"));
  }
  if (outFirst > 0 && request.nOutputs > 0) {
    mark(outFirst, request.nOutputs, kColumnTarget);
    parts.push_back(ColumnsText("targets", outFirst, request.nOutputs, "orange"));
  }
  // The note begins with the file name without its directory, as in "iris.dat: inputs in columns 1
  // to 4 (blue), targets in column 5 (orange)".
  const size_t slash = request.file.rfind('/');
  std::string note = request.file.substr(slash == std::string::npos ? 0 : slash + 1);
  for (size_t k = 0; k < parts.size(); ++k) note += (k == 0 ? ": " : ", ") + parts[k];
  // Computed from the full ranges, not from the capped last, so the shortage is reported even
  // where the table was cut. Three targets from column 5 need 7 columns; with 5 in the file, the
  // note ends in "only 5 columns".
  const int32_t needed = std::max(inFirst > 0 ? inFirst + request.nInputs - 1 : 0,
                                  outFirst > 0 ? outFirst + request.nOutputs - 1 : 0);
  if (needed > preview.columns)
    note += preview.columns == 1 ? std::string(" - the records have only 1 column")
                                 : CFormat(" - the records have only %d columns", preview.columns);
  dialog.SetItemText(noteId, note);
}

}  // namespace kova
