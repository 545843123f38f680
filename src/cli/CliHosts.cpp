// kova-cli's hosts for the load sequence and the training run.
#include "cli/CliHosts.h"

#include <chrono>
#include <csignal>

#include "model/CFormat.h"

namespace kova::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void NoteInterrupt(int) { gInterrupted = 1; }

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM};

}  // namespace

void ShowOnStream(std::FILE* err, const std::string& text, const std::string& caption) {
  std::fprintf(err, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(err);
}

void CliLoadHost::ShowMessage(const std::string& text, const std::string& caption) {
  ShowOnStream(err_, text, caption);
}

void CliTrainingHost::ShowMessage(const std::string& text, const std::string& caption) {
  ShowOnStream(err_, text, caption);
}

uint32_t CliTrainingHost::NowMs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The clock wraps at 2^32 ms, as the run's differences expect.
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void CliTrainingHost::DispatchPending() {
  // An interrupt halts the run; the halted loop then asks QuitRequested and ends it.
  if (InterruptGuard::Interrupted()) run_.TrainingHalted = 1;
}

bool CliTrainingHost::QuitRequested() { return InterruptGuard::Interrupted(); }

void CliTrainingHost::RefreshResults() {
  if (!out_) return;
  CPrintf(out_, "%d %g %g %g %g %g %g %g\n", net_.Iteration, double(net_.RmsTrain),
          double(net_.RmsTest), double(net_.CorrTrain), double(net_.CorrTest),
          double(net_.TolTrain), double(net_.TolTest), double(net_.Eta));
  std::fflush(out_);
}

InterruptGuard::InterruptGuard() : saved_() {
  gInterrupted = 0;
  struct sigaction action = {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kCaughtSignals[i], &action, &saved_[i]);
}

InterruptGuard::~InterruptGuard() {
  for (int i = 0; i < 2; ++i) sigaction(kCaughtSignals[i], &saved_[i], nullptr);
}

bool InterruptGuard::Interrupted() { return gInterrupted != 0; }

}  // namespace kova::cli
