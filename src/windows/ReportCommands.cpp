// The report commands of the training and recall windows.
#include "windows/ReportCommands.h"

#include "analysis/ReportFile.h"
#include "dialogs/DataEntDlg.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "windows/InfoBrowser.h"
#include "windows/MainWindowHost.h"

namespace kova {

namespace {

// The values the checks ask for; the other reports ask nothing.
CheckValues AskValues(Window* owner, ReportKind kind) {
  CheckValues v;
  if (kind == ReportKind::kTolerance)
    v.tolerance = PromptNumber(PromptValue(owner, "Select Tolerance", "Tolerance Value:", ""));
  if (kind == ReportKind::kThreshold) {
    // Both prompts are always shown, the upper one first.
    v.upper = PromptNumber(
        PromptValue(owner, "Select Upper Threshold Value", "Upper threshold (optional):", ""));
    v.lower = PromptNumber(
        PromptValue(owner, "Select Lower Threshold Value", "Lower threshold (optional):", ""));
  }
  return v;
}

}  // namespace

void RunReportCommand(Window* owner, MainWindowHost& host, const NetRecord& net,
                      int32_t& browserOpen, ReportKind kind, ReportMemory& memory) {
  const CheckValues values = AskValues(owner, kind);
  if (!HasCheckValues(kind, values)) return;
  const ReportInfo& info = GetReportInfo(kind);
  ReportFile file(info.width);
  if (!file.ok()) {
    ShowMessage(owner, "File Creation Access Denied", "Kova Error");
    return;
  }
  const ReportStatus status = WriteReport(net, kind, values, file, memory);
  const bool closed = file.Close();
  if (status == ReportStatus::kOutOfMemory) {
    file.Remove();
    host.OutOfMemory(false);
    return;
  }
  // A report cut short (a full disk) is not shown as if it were whole.
  if (status != ReportStatus::kDone || !closed) {
    file.Remove();
    ShowMessage(owner, "File Creation Access Denied", "Kova Error");
    return;
  }
  InfoBrowser::Show(*Application::Instance(), browserOpen, file.Path(), info.title, info.width);
}

void RunReportCommand(Window* owner, MainWindowHost& host, const NetRecord& net,
                      int32_t& browserOpen, ReportKind kind) {
  ReportMemory memory;
  RunReportCommand(owner, host, net, browserOpen, kind, memory);
}

}  // namespace kova
