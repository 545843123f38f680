// The report commands of the training and recall windows.
#include "windows/ReportCommands.h"

#include "analysis/Classification.h"
#include "analysis/ReportFile.h"
#include "dialogs/DataEntDlg.h"
#include "model/CFormat.h"
#include "model/Scan.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "windows/InfoBrowser.h"
#include "windows/MainWindowHost.h"

namespace kova {

namespace {

// The longest text the one-value prompt takes.
constexpr size_t kMaxPromptText = 38;

// Refuses an answer that is not one number with blanks around it: "\"abc\" is not a number",
// under the prompt's caption. True when it was refused (the prompt then asks again).
bool RefusedAsNoNumber(Window* owner, const std::string& answer, const char* caption) {
  if (answer.size() > kMaxPromptText || IsNumberText(answer)) return false;
  ShowMessage(owner, "\"" + answer + "\" is not a number", caption);
  return true;
}

// The class threshold of a one-output network: the prompt proposes the targets' midpoint, and
// taking the proposal unchanged keeps the midpoint exactly (not its six decimals). An answer
// that is not a number is refused and the prompt asks again with the proposal.
std::optional<float> AskThreshold(Window* owner, const NetRecord& net) {
  const float midpoint = MidpointThreshold(net);
  std::string proposed = CFormat("%f", double(midpoint));
  if (proposed.size() > kMaxPromptText) proposed = CFormat("%g", double(midpoint));
  constexpr const char* kCaption = "Select Classification Threshold";
  for (;;) {
    const std::optional<std::string> answer =
        PromptValue(owner, kCaption, "Threshold (output above):", proposed);
    if (answer && *answer == proposed) return midpoint;
    if (!answer || !RefusedAsNoNumber(owner, *answer, kCaption)) return PromptNumber(answer);
  }
}

// The answer of a tolerance or threshold prompt (PromptNumber's reading; blanks alone are no
// answer). An answer that is not a number is refused and the prompt asks again (empty, as at
// first), so no text is taken as 0.
std::optional<float> AskNumber(Window* owner, const char* caption, const char* label) {
  for (;;) {
    const std::optional<std::string> answer = PromptValue(owner, caption, label, "");
    // Blanks alone are no answer, as an empty one is.
    if (answer && answer->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    if (!answer || !RefusedAsNoNumber(owner, *answer, caption)) return PromptNumber(answer);
  }
}

// The values the checks ask for, and the classification report of a one-output network; the
// other reports ask nothing.
CheckValues AskValues(Window* owner, const NetRecord& net, ReportKind kind) {
  CheckValues v;
  if (kind == ReportKind::kTolerance)
    v.tolerance = AskNumber(owner, "Select Tolerance", "Tolerance Value:");
  if (kind == ReportKind::kThreshold) {
    // Both prompts are always shown, the upper one first.
    v.upper = AskNumber(owner, "Select Upper Threshold Value", "Upper threshold (optional):");
    v.lower = AskNumber(owner, "Select Lower Threshold Value", "Lower threshold (optional):");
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
