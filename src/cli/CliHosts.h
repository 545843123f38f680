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

// Writes "caption: text" and a line feed to err.
void ShowOnStream(std::FILE* err, const std::string& text, const std::string& caption);

// The load sequence's host: status texts are not shown, messages go to err.
class CliLoadHost : public LoadHost {
 public:
  explicit CliLoadHost(std::FILE* err) : err_(err) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;

 private:
  std::FILE* err_;
};

// The training run's host. RefreshResults prints
// "iteration rms_train rms_test corr_train corr_test tol_train tol_test eta" ("%d", then "%g")
// on out, or nothing when out is null.
// An interrupt (SIGINT or SIGTERM while an InterruptGuard lives) halts the run and then ends it.
class CliTrainingHost : public TrainingHost {
 public:
  CliTrainingHost(const NetRecord& net, RunState& run, std::FILE* out, std::FILE* err)
      : net_(net), run_(run), out_(out), err_(err) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;
  uint32_t NowMs() override;
  void DispatchPending() override;
  bool QuitRequested() override;
  void RefreshResults() override;

 private:
  const NetRecord& net_;
  RunState& run_;
  std::FILE* out_;
  std::FILE* err_;
};

// The column names of the screen-update lines.
constexpr const char* kResultColumns =
    "iteration rms_train rms_test corr_train corr_test tol_train tol_test eta";

// While it lives, SIGINT and SIGTERM only note that the user asked to stop.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  static bool Interrupted();

 private:
  struct sigaction saved_[2];  // the handlers of SIGINT and SIGTERM before
};

}  // namespace kova::cli
