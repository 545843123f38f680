// The report commands of the training and recall windows.
#include "windows/ReportCommands.h"

#include "analysis/Classification.h"
#include "analysis/ReportFile.h"
#include "dialogs/DataEntDlg.h"
#include "model/CFormat.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "windows/InfoBrowser.h"
#include "windows/MainWindowHost.h"

namespace kova {

namespace {

// The longest text the one-value prompt takes.
constexpr size_t kMaxPromptText = 38;

// The class threshold of a one-output network: the prompt proposes the targets' midpoint, and
// taking the proposal unchanged keeps the midpoint exactly (not its six decimals).
std::optional<float> AskThreshold(Window* owner, const NetRecord& net) {
  const float midpoint = MidpointThreshold(net);
  std::string proposed = CFormat("%f", double(midpoint));
  if (proposed.size() > kMaxPromptText) proposed = CFormat("%g", double(midpoint));
  const std::optional<std::string> answer =
      PromptValue(owner, "Select Classification Threshold", "Threshold (output above):", proposed);
  if (answer && *answer == proposed) return midpoint;
  return PromptNumber(answer);
}

// The values the checks ask for, and the classification report of a one-output network; the
// other reports ask nothing.
CheckValues AskValues(Window* owner, const NetRecord& net, ReportKind kind) {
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
  if (kind == ReportKind::kClassification && net.nOutputs() == 1)
    v.threshold = AskThreshold(owner, net);
  return v;
}

// Whether the prompts gave what the report needs: a cancelled threshold prompt makes no report.
bool Answered(const NetRecord& net, ReportKind kind, const CheckValues& values) {
  if (kind == ReportKind::kClassification && net.nOutputs() == 1)
    return values.threshold.has_value();
  return HasCheckValues(kind, values);
}

}  // namespace

void RunReportCommand(Window* owner, MainWindowHost& host, const NetRecord& net,
                      int32_t& browserOpen, ReportKind kind, ReportMemory& memory) {
  const CheckValues values = AskValues(owner, net, kind);
  if (!Answered(net, kind, values)) return;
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
