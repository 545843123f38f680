// The progress dialog of the long analyses and the thread that runs them.
#include "dialogs/ProgressDlg.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
// The dialog shows the work's percent this often.
constexpr int kTickMs = 50;
int gDelayMs = 250;
}  // namespace

ProgressDlg::ProgressDlg(Window* parent, std::string caption, std::string (*text)(int),
                         Shared& shared)
    : Dialog(parent, res::PROGRESS_DLG()),
      caption_(std::move(caption)),
      text_(text),
      shared_(shared) {}

void ProgressDlg::SetupWindow() {
  SetCaption(caption_);
  ShowPercent(shared_.percent.load());
  StartTimer(kTickMs);  // the first tick closes the dialog when the work is done by then
}

void ProgressDlg::TimerTick() {
  if (IsClosed()) return;
  ShowPercent(shared_.percent.load());
  if (shared_.done.load()) CloseDialog(IDOK);
}

void ProgressDlg::Cancel() {
  shared_.cancel.store(true);
  CloseDialog(IDCANCEL);
}

void ProgressDlg::ShowPercent(int percent) {
  if (percent == shown_) return;
  shown_ = percent;
  SetItemText(kCtlProgressText, text_(percent));
  SetItemValue(kCtlProgressBar, percent);
}

void SetProgressDialogDelay(int ms) { gDelayMs = ms < 0 ? 0 : ms; }

int RunWithProgress(Window* parent, const std::string& caption, std::string (*text)(int),
                    const ProgressWork& work) {
  ProgressDlg::Shared shared;
  std::mutex m;
  std::condition_variable finished;
  int result = 0;
  std::thread worker([&] {
    const int r = work([&](int percent) { shared.percent.store(percent); },
                       [&] { return shared.cancel.load(); });
    std::lock_guard<std::mutex> lock(m);
    result = r;
    shared.done.store(true);
    finished.notify_all();
  });
  bool quick = false;  // with no delay the dialog always shows
  if (gDelayMs > 0) {
    std::unique_lock<std::mutex> lock(m);
    quick = finished.wait_for(lock, std::chrono::milliseconds(gDelayMs),
                              [&] { return shared.done.load(); });
  }
  if (!quick) {
    ProgressDlg dlg(parent, caption, text, shared);
    // Closed any other way than by the finished work (Cancel, Escape, the close box, the end
    // of the program): the work stops.
    if (dlg.Execute() != IDOK) shared.cancel.store(true);
  }
  worker.join();
  return shared.cancel.load() ? kAnalysisCancelled : result;
}

}  // namespace kova
