// ProgressDlg: "PROGRESS_DLG", the progress of a long analysis that runs on a thread of its own
// while the windows stay responsive: the analysis's progress line ("Inputs/Patterns Processed
// 45%"), a bar, and Cancel (Escape). RunWithProgress runs the work and the dialog together.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "graph/Analyses.h"
#include "platform/Dialog.h"

namespace kova {

// The work of RunWithProgress: reports its percent through progress, asks cancelled between its
// steps, and returns its result (kAnalysisCancelled when it stopped).
using ProgressWork = std::function<int(const ProgressFn& progress, const CancelFn& cancelled)>;

class ProgressDlg : public Dialog {
 public:
  // What the work's thread and the dialog share.
  struct Shared {
    std::atomic<int> percent{0};
    std::atomic<bool> done{false};    // the work has returned
    std::atomic<bool> cancel{false};  // the user cancelled: the work is to stop
  };
  // caption: the dialog's; text(percent): its progress line.
  ProgressDlg(Window* parent, std::string caption, std::string (*text)(int), Shared& shared);
  void SetupWindow() override;
  // Shows the latest percent; closes the dialog with IDOK once the work is done.
  void TimerTick() override;
  // Asks the work to stop and closes with IDCANCEL.
  void Cancel() override;

 private:
  void ShowPercent(int percent);
  std::string caption_;
  std::string (*text_)(int);
  Shared& shared_;
  int shown_ = -1;
};

// Runs work on a thread of its own. When it has not returned within the dialog delay (250 ms;
// SetProgressDialogDelay), ProgressDlg shows its progress until it returns or the user cancels.
// Returns work's result, or kAnalysisCancelled after Cancel (the work has stopped by then).
int RunWithProgress(Window* parent, const std::string& caption, std::string (*text)(int),
                    const ProgressWork& work);
// Milliseconds the work may take before the dialog shows (tests set 0: always shown).
void SetProgressDialogDelay(int ms);

}  // namespace kova
