// The report commands both main windows share: the tolerance and threshold prompts, the report
// file, and the information browser that shows it.
#pragma once

#include <cstdint>

#include "analysis/Reports.h"
#include "model/NetRecord.h"

namespace kova {

class MainWindowHost;
class Window;

// Runs one report command (the caller has halted training): asks the check's values through
// DataEntDlg ("Select Tolerance"; "Select Upper Threshold Value" then "Select Lower Threshold
// Value"; for the classification report of a one-output network "Select Classification
// Threshold", proposing the targets' midpoint) and ends without a report when none is given;
// writes the report file, or says "File Creation Access Denied" ("Kova Error") when it cannot be
// created or written; on running out of memory deletes the partly written file and has the host
// say so; otherwise shows the file in the information browser and returns when the browser
// closes (browserOpen is 1 meanwhile).
void RunReportCommand(Window* owner, MainWindowHost& host, const NetRecord& net,
                      int32_t& browserOpen, ReportKind kind, ReportMemory& memory);
void RunReportCommand(Window* owner, MainWindowHost& host, const NetRecord& net,
                      int32_t& browserOpen, ReportKind kind);

}  // namespace kova
