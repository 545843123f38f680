// The divergence check: output nodes whose activation sits at the floor or the ceiling of the
// transfer function on every record have stopped learning. Reads the output layer's Out rows
// that the training run left, and returns the message box the training window shows.
#pragma once

#include <string>

#include "model/NetRecord.h"

namespace kova {

struct DivergenceReport {
  std::string
      text;  // "Network Training OK - No Divergences Found" or "Diverged Output Nodes - 2,5"
  std::string caption;       // "No Training Divergences Found" / "Training Divergences Found"
  bool exclamation = false;  // the exclamation icon (divergences found); otherwise no icon
  bool outOfMemory = false;  // the counters could not be allocated: nothing else is set
};

// A node diverged when every record 0 .. nPats-1 has it below 0.0001, or every record above
// 0.9999. Numbers are one-based and joined by ","; the list stops at the number that takes the
// text past 60 characters. With no records nothing counts as diverged.
DivergenceReport CheckDivergence(const NetRecord& net);

}  // namespace kova
