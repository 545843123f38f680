// The hosts through which the core talks to kova-cli: messages go to standard error as
// "caption: text", each screen update prints one line of figures on standard output.
#pragma once

#include <signal.h>

#include <cstdio>
#include <string>

#include "engine/Hosts.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova::cli {

class OutputWatch;
class ProgressLine;

// Writes "caption: text" and a line feed to err.
void ShowOnStream(std::FILE* err, const std::string& text, const std::string& caption);

// The load sequence's host: status texts are not shown, messages go to err as "caption: text",
// a data file's warnings (they name their file) as they stand.
class CliLoadHost : public LoadHost {
 public:
  explicit CliLoadHost(std::FILE* err) : err_(err) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool Cancelled() override;  // an interrupt (InterruptGuard) ends the load

 private:
  std::FILE* err_;
};

// The training run's host. RefreshResults prints
// "iteration rms_train rms_test corr_train corr_test tol_train tol_test eta" ("%d", then "%g")
// on out, or nothing when out is null; with accuracy also "acc_train acc_test", the percentages
// of training and test records classed right by the largest output (0 without a test set).
// An interrupt (SIGINT, SIGTERM or SIGHUP while an InterruptGuard lives) halts the run and then
// ends it; so does the halt at weights that are not finite (nobody is there to resume it).
// With a progress line (SetProgress) the line is redrawn as the run goes, and erased before a
// message and before a line of figures on a terminal.
class CliTrainingHost : public TrainingHost {
 public:
  CliTrainingHost(const NetRecord& net, RunState& run, std::FILE* out, std::FILE* err,
                  OutputWatch* watch = nullptr, bool accuracy = false)
      : net_(net), run_(run), out_(out), err_(err), watch_(watch), accuracy_(accuracy) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;
  uint32_t NowMs() override;
  void DispatchPending() override;
  bool QuitRequested() override;
  void RefreshResults() override;
  void SetProgress(ProgressLine* progress) { progress_ = progress; }

 private:
  void PrintFigures();

  const NetRecord& net_;
  RunState& run_;
  std::FILE* out_;
  std::FILE* err_;
  OutputWatch* watch_;
  bool accuracy_;
  ProgressLine* progress_ = nullptr;
};

// Opens and runs a training session of net that prints nothing on standard output: messages go
// to err, and so does the progress line unless quiet is set or err is no terminal; the line is
// erased when the run ends.
void TrainWithProgressLine(NetRecord& net, RunState& run, std::FILE* err, bool quiet);

// Standard output's health: the first write error on it is kept (errno), and reported once at
// the end of the command. A reader that went away (EPIPE, "kova-cli train | head") is no error:
// the run goes on quietly.
class OutputWatch {
 public:
  explicit OutputWatch(std::FILE* out) : out_(out) {}
  // Flushes out and notes a failure.
  void Check();
  // Flushes; on a write error other than EPIPE prints "kova-cli: error writing standard output:
  // REASON" to err and returns 1 (exit status), else status.
  int Finish(int status, std::FILE* err);

 private:
  std::FILE* out_;
  int error_ = 0;
};

// The column names of the screen-update lines, and those a classifier's lines add.
constexpr const char* kResultColumns =
    "iteration rms_train rms_test corr_train corr_test tol_train tol_test eta";
constexpr const char* kAccuracyColumns = " acc_train acc_test";

// While it lives, SIGINT, SIGTERM and SIGHUP only note that the user asked to stop (and the data
// readers ask for it), and SIGPIPE is ignored: a closed standard output is a write error, not
// the end of a run that is still to be saved.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  static bool Interrupted();

 private:
  struct sigaction saved_[4];  // the handlers of SIGINT, SIGTERM, SIGHUP and SIGPIPE before
};

}  // namespace kova::cli
