// The training-parameter commands of the Options menu without their windows: each command's
// prompt texts, the proposed value, parsing and range check of the answer, the stored value and
// its side effects, and the learn-rate-control switch. The training window halts the run,
// prompts with DataEntDlg and shows the rejection this returns.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

// The training parameters a value command sets (the training window maps its menu ids onto
// these).
enum class ParamId {
  LearnRate,
  EtaMin,
  EtaMax,
  Momentum,
  DoraZodu,
  MaxIterations,
  SaveRate,
  ScreenRate,
  WeightRate,
  Tolerance,
};

struct ParamCommand {
  ParamId id;
  const char* title;             // the prompt's caption, e.g. "Set Learn Rate"
  const char* label;             // the prompt's label, e.g. "Eta (between 0. and 1.):"
  const char* errorCaption;      // caption of the rejection box, e.g. "Learn Rate Eta Invalid"
  bool isFloat;                  // float field (shown "%f") or integer field ("%d")
  float NetRecord::*floatField;  // the field it sets (isFloat), else nullptr
  int32_t NetRecord::*intField;  // the field it sets (not isFloat), else nullptr
  // The accepted range: low < v (lowOpen) or low <= v, and v <= high; NaN is never accepted.
  double low;
  bool lowOpen;
  double high;
};

// What the command accepts, from its range: "a number above 0 and at most 1", "a number from 0
// to 3", "a number of 0 or more", "a whole number from 1 to 2147483647".
std::string AcceptedText(const ParamCommand& cmd);

// The value command of that parameter.
const ParamCommand& FindParamCommand(ParamId id);

// The current value as the prompt shows it: "%d", or "%f" (six decimals), C locale.
std::string ParamProposal(const NetRecord& net, ParamId id);

struct ParamOutcome {
  bool accepted = false;
  std::string errorText;        // rejected: the typed text and what the command accepts
  std::string errorCaption;     // rejected: the command's error caption
  bool refreshResults = false;  // accepted learn rate: the panel's run figures show it
};

// Parses text (for an integer field a whole number: blanks around, optional sign, digits and
// nothing else, from the field's lowest value to INT32_MAX; for a float field a float in the C
// locale: leading blanks and a "+" allowed, the number ends at the first character that cannot
// continue it, and a text without a number reads as 0), checks the command's range and stores
// the value. An integer refused gives the text `"1e6" is not a whole number from 0 to
// 2147483647` (the typed text and the range). Side effects:
// tolerance recomputes TolMonitor and ScaledTolerance; patterns per iteration settles
// PatsPerUpdate. Out of range (a float that is NaN or infinite as a float included): nothing
// changes and the outcome carries the text and caption of the rejection box; the text names
// the typed text and what is accepted: "\"1.5\" is not a number above 0 and at most 1".
ParamOutcome ApplyParamEntry(NetRecord& net, RunState& run, ParamId id, const std::string& text);

// The stored learn rate, learn-rate bounds, momentum and DORA-Zodu coefficient that lie outside
// the range their command accepts, as warnings (text, caption): the text is the prompt's label,
// the value ("%f") and "is out of range", the caption the command's error caption.
std::vector<std::pair<std::string, std::string>> StoredParamWarnings(const NetRecord& net);

// Learn rate control on/off: switching on sets LRC 1, switching off sets LRC to
// MaxIterations + 1 (held at the int32 limit); LrcOn follows.
void ToggleLearnRateControl(NetRecord& net, RunState& run);

}  // namespace kova
