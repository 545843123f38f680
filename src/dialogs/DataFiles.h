// What the two data dialogs (Training/Test Data and Recall Setup) share: the file choosers with
// their "Input Node Data File: " and "Target Data File: " texts, the companion data program
// (VELTAB beside the program) with the information file it leaves for "Load Veltab Info", and
// the preview of the chosen file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Dialog.h"

namespace kova {

// The texts before a chosen file's path in the dialogs' static fields.
extern const char kInputFilePrefix[];
extern const char kTargetFilePrefix[];

// A file dialog titled title for a data file ("All Files (*.*)", the file must exist) over
// dialog; on confirmation *name is replaced by the chosen path and shown as prefix + path in the
// static text staticId. Cancel changes nothing.
void ChooseDataFile(Dialog* dialog, const char* title, std::string* name, int staticId,
                    const char* prefix);

// The companion information file: the first line (a data file's path, cut at its line end) and
// the integer after it (the target start column, 0 without targets). The file is deleted after
// reading. False when it does not open.
bool ReadCompanionInfo(const std::string& infoPath, std::string* name, int32_t* column);
// Starts the companion data program detached when path is an executable regular file; false
// when it is not (or cannot be started).
bool StartCompanionProgram(const std::string& path);
// The "Veltab" button: the companion data program lies outside Kova; it is started when it is
// installed beside the program and executable, and nothing is said when it is not.
void StartCompanion();
// True when the companion data program is installed: an executable regular file at path.
bool CompanionInstalled(const std::string& path);
// Without the companion program the "Veltab" button companionButton is disabled, its tooltip
// saying "The companion data program is not installed (looked for <path>)".
void OfferCompanion(Dialog* dialog, int companionButton);

// The companion program's choice: the data file and the target start column (0: none).
struct CompanionChoice {
  std::string name;
  int32_t column = 0;
};
// The "Load Veltab Info" button: reads the information file beside the program; without one
// says "No file saved during Veltab session!" ("Invalid Kova Request") over dialog. Either way
// the button loadButton is disabled afterwards.
std::optional<CompanionChoice> LoadCompanionChoice(Dialog* dialog, int loadButton);

// What a data dialog's preview shows: one file, and which of its columns the settings take.
struct PreviewRequest {
  std::string file;
  bool inputs = false, targets = false;   // the file is the input (target) file
  std::string inputColumn, targetColumn;  // the start-column fields as typed
  int32_t nInputs = 0, nOutputs = 0;      // node counts of the input and output layer
};
// The records a preview shows.
constexpr int32_t kPreviewRecords = 10;
// Fills table tableId with the file's first ten records in columns headed "N" (with the label
// of string N under it when the file has one), shades the input and target columns the
// settings take (a start column that is not a whole number of 1 or more marks none), and
// writes into static noteId what is shown: "iris.dat: inputs in columns 1 to 4 (blue),
// targets in column 5 (orange)", with " - the records have only N columns" when the columns
// run past them; or, for a file that does not read, why (the table is then empty).
void ShowDataPreview(Dialog& dialog, int tableId, int noteId, const PreviewRequest& request);

}  // namespace kova
