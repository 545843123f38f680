// kova-cli's status line on a terminal. It is drawn with a carriage return and erased by
// writing blanks over it, so it needs no terminal control sequences.
#include "cli/ProgressLine.h"

#include <unistd.h>

#include "model/CFormat.h"

namespace kova::cli {

namespace {

int Digits(int32_t n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

std::string TimeText(double seconds) {
  if (!(seconds >= 0)) return "-:--:--";
  // A run of more than a million hours is shown as that many hours, never as a wrapped count.
  const long t = seconds < 3.6e9 ? long(seconds + 0.5) : 3600L * 1000000;
  return CFormat("%ld:%02ld:%02ld", t / 3600, t % 3600 / 60, t % 60);
}

}  // namespace

std::string ProgressText(int32_t iteration, int32_t limit, double secondsLeft, bool hasFigures,
                         float rms, bool hasTest, float test) {
  const int percent = limit <= 0 ? 100 : int(100.0 * iteration / limit);
  std::string text = CFormat("  %*d/%d  %d%%  %s left", Digits(limit < 0 ? 0 : limit), iteration,
                             limit, percent, TimeText(secondsLeft).c_str());
  if (hasFigures) text += CFormat("  rms %.4f", double(rms));
  if (hasFigures && hasTest) text += CFormat("  test %.4f", double(test));
  return text;
}

bool ProgressLine::Wanted(std::FILE* err, bool quiet) {
  return !quiet && err && isatty(fileno(err)) == 1;
}

void ProgressLine::Update(const NetRecord& net, uint32_t nowMs) {
  if (!enabled_) return;
  if (!started_) {
    started_ = true;
    startMs_ = nowMs;
    startIteration_ = net.Iteration;
  } else if (nowMs - lastDrawMs_ < kProgressIntervalMs) {
    return;
  }
  lastDrawMs_ = nowMs;
  const int32_t done = net.Iteration - startIteration_;
  const double left =
      done > 0 ? double(nowMs - startMs_) * 0.001 / done * (net.MaxIterations - net.Iteration) : -1;
  const std::string text =
      ProgressText(net.Iteration, net.MaxIterations, net.Iteration >= net.MaxIterations ? 0 : left,
                   net.Iteration >= 1, net.RmsTrain, net.testPats > 0, net.RmsTest);
  // Blanks cover what is left of a longer line before.
  const size_t pad = shown_ > text.size() ? shown_ - text.size() : 0;
  std::fprintf(err_, "\r%s%*s", text.c_str(), int(pad), "");
  if (pad > 0) std::fprintf(err_, "\r%s", text.c_str());
  std::fflush(err_);
  shown_ = text.size();
}

void ProgressLine::Clear() {
  if (shown_ == 0) return;
  std::fprintf(err_, "\r%*s\r", int(shown_), "");
  std::fflush(err_);
  shown_ = 0;
}

}  // namespace kova::cli
