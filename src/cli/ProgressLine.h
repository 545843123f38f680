// The status line kova-cli keeps on a terminal while it trains: iteration / limit, percent,
// time left and the last RMS errors, rewritten in place at most ten times a second.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/NetRecord.h"

namespace kova::cli {

// The shortest time between two redraws of the line, in milliseconds (ten a second).
constexpr uint32_t kProgressIntervalMs = 100;

// The line's text, "  1200/3000  40%  0:00:12 left  rms 0.0712  test 0.0934": the iteration
// right-aligned to the limit's width, the whole percent done (100 with a limit of 0), the time
// left as H:MM:SS ("-:--:--" while unknown: secondsLeft below 0), then "rms R" when there are
// figures (after the first iteration) and "test T" when there is also a test set ("%.4f").
std::string ProgressText(int32_t iteration, int32_t limit, double secondsLeft, bool hasFigures,
                         float rms, bool hasTest, float test);

// The line itself. Disabled, it writes nothing at all. The time left is estimated from the
// iterations done since the first Update and the time they took.
class ProgressLine {
 public:
  ProgressLine(std::FILE* err, bool enabled) : err_(err), enabled_(enabled) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether a command shows the line: standard error (err) is a terminal and --quiet was not
  // given.
  static bool Wanted(std::FILE* err, bool quiet);

  // Draws the line from the run's figures at the first call and then whenever
  // kProgressIntervalMs have passed since the last drawing. nowMs: a millisecond clock,
  // differences taken mod 2^32.
  void Update(const NetRecord& net, uint32_t nowMs);
  // Erases the line (blanks over it, the cursor back at its start), so that a message or a
  // line of standard output on the same terminal starts on a clean line. The next Update
  // that is due draws it again.
  void Clear();
  bool Shown() const { return shown_ > 0; }

 private:
  std::FILE* err_;
  bool enabled_;
  size_t shown_ = 0;  // characters of the line now on the terminal; 0 = none
  bool started_ = false;
  uint32_t startMs_ = 0, lastDrawMs_ = 0;
  int32_t startIteration_ = 0;
};

}  // namespace kova::cli
