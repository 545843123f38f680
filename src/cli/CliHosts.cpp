// kova-cli's hosts for the load sequence and the training run.
#include "cli/CliHosts.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "analysis/Classification.h"
#include "cli/CliCommands.h"
#include "cli/ProgressLine.h"
#include "engine/TrainingRun.h"
#include "model/CFormat.h"
#include "model/DataFile.h"

namespace kova::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void NoteInterrupt(int) { gInterrupted = 1; }

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;

bool NoteInterrupted() { return gInterrupted != 0; }

}  // namespace

void ShowOnStream(std::FILE* err, const std::string& text, const std::string& caption) {
  std::fprintf(err, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(err);
}

// A data file's warning names its file itself and is printed as it stands.
void CliLoadHost::ShowMessage(const std::string& text, const std::string& caption) {
  if (caption == kDataWarningCaption) {
    std::fprintf(err_, "%s\n", text.c_str());
    std::fflush(err_);
    return;
  }
  ShowOnStream(err_, text, caption);
}

bool CliLoadHost::Cancelled() { return InterruptGuard::Interrupted(); }

void CliTrainingHost::ShowMessage(const std::string& text, const std::string& caption) {
  if (progress_) progress_->Clear();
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
  if (progress_) progress_->Update(net_, NowMs());
}

bool CliTrainingHost::QuitRequested() {
  return InterruptGuard::Interrupted() || run_.WeightsNonFinite != 0;
}

void CliTrainingHost::RefreshResults() {
  if (out_) {
    // On a terminal the figures go above the progress line, never into it.
    if (progress_ && progress_->Shown() && isatty(fileno(out_)) == 1) progress_->Clear();
    PrintFigures();
  }
  if (progress_) progress_->Update(net_, NowMs());
}

void CliTrainingHost::PrintFigures() {
  CPrintf(out_, "%d %g %g %g %g %g %g %g", net_.Iteration, double(net_.RmsTrain),
          double(net_.RmsTest), double(net_.CorrTrain), double(net_.CorrTest),
          double(net_.TolTrain), double(net_.TolTest), double(net_.Eta));
  if (accuracy_)
    CPrintf(out_, " %g %g", LargestOutputAccuracy(net_, net_.TrainIdx.data(), net_.trainPats),
            LargestOutputAccuracy(net_, net_.TestIdx.data(), net_.testPats));
  std::fputc('\n', out_);
  if (watch_)
    watch_->Check();
  else
    std::fflush(out_);
}

void TrainWithProgressLine(NetRecord& net, RunState& run, std::FILE* err, bool quiet) {
  CliTrainingHost host(net, run, nullptr, err);
  ProgressLine progress(err, ProgressLine::Wanted(err, quiet));
  host.SetProgress(&progress);
  OpenTrainingSession(net, run, host);
  RunTraining(net, run, host);
  progress.Clear();
  host.SetProgress(nullptr);
}

void OutputWatch::Check() {
  const bool failed = std::fflush(out_) != 0 || std::ferror(out_);
  if (failed && error_ == 0) error_ = errno != 0 ? errno : EIO;
  // The stream stays in error; later lines are dropped the same way, without a message each.
}

int OutputWatch::Finish(int status, std::FILE* err) {
  Check();
  if (error_ == 0 || error_ == EPIPE) return status;
  std::fprintf(err, "kova-cli: error writing standard output: %s\n", std::strerror(error_));
  std::fflush(err);
  return kExitFailed;
}

InterruptGuard::InterruptGuard() : saved_() {
  gInterrupted = 0;
  struct sigaction action = {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking open or read returns EINTR, so an interrupt is seen at once.
  for (int i = 0; i < kSignalCount; ++i) sigaction(kCaughtSignals[i], &action, &saved_[i]);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved_[kSignalCount]);
  SetDataReadInterrupt(NoteInterrupted);
}

InterruptGuard::~InterruptGuard() {
  SetDataReadInterrupt(nullptr);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kCaughtSignals[i], &saved_[i], nullptr);
  sigaction(SIGPIPE, &saved_[kSignalCount], nullptr);
}

bool InterruptGuard::Interrupted() { return gInterrupted != 0; }

}  // namespace kova::cli
