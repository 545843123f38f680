// The value commands of the Options menu: one table row per command (its texts, the field it
// sets and the range it accepts), and the answer read as a whole number (integer fields) or as
// the classic atof reads it (float fields: a leading number or 0).
#include "engine/ParamCommands.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/Metrics.h"
#include "engine/RunLoop.h"
#include "model/CFormat.h"
#include "model/Scan.h"

namespace kova {

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

constexpr ParamCommand kCommands[] = {
    {ParamId::LearnRate, "Set Learn Rate", "Eta (between 0. and 1.):", "Learn Rate Eta Invalid",
     true, &NetRecord::Eta, nullptr, 0, true, 1},
    {ParamId::EtaMin, "Set LRC Min Learn Rate", "Eta Min (between 0. and 1.):",
     "LRC Min Eta Invalid", true, &NetRecord::EtaMin, nullptr, 0, false, 1},
    {ParamId::EtaMax, "Set LRC Max Learn Rate", "Eta Max (between 0. and 1.):",
     "LRC Max Eta Invalid", true, &NetRecord::EtaMax, nullptr, 0, true, 1},
    {ParamId::Momentum, "Set Momentum Factor", "Alpha (between 0. and 1.):",
     "Momentum Factor Invalid", true, &NetRecord::Alpha, nullptr, 0, false, 1},
    {ParamId::DoraZodu, "Set Dora-Zodu Coefficient", "Coefficient (between 0. and 3.):",
     "Dora-Zodu Coef Invalid", true, &NetRecord::FastProp, nullptr, 0, false, 3},
    {ParamId::Tolerance, "Set Tolerance", "Tolerance Monitor Value:", "Tolerance Monitors", true,
     &NetRecord::Tolerance, nullptr, 0, false, kNoLimit},
    {ParamId::WeightRate, "Set Patterns per Iteration", "Process ? Patterns per Iteration:",
     "Pats per Iterations Invalid", false, nullptr, &NetRecord::WeightRate, 0, false, kNoLimit},
    {ParamId::MaxIterations, "Set Max Iterations", "Maximum Iterations:", "Iteration Value Invalid",
     false, nullptr, &NetRecord::MaxIterations, 0, false, kNoLimit},
    {ParamId::SaveRate, "Set AutoSave Rate", "AutoSave Iteration Interval:",
     "AutoSave Rate Invalid", false, nullptr, &NetRecord::SaveRate, 0, false, kNoLimit},
    {ParamId::ScreenRate, "Set Screen Update Rate", "Screen Update Iteration Interval:",
     "Screen Update Rate Invalid", false, nullptr, &NetRecord::ScreenRate, 1, false, kNoLimit},
};

// The command's range, written so that NaN fails it (every comparison with NaN is false).
bool Accepted(const ParamCommand& cmd, double v) {
  return (cmd.lowOpen ? v > cmd.low : v >= cmd.low) && v <= cmd.high;
}

}  // namespace

std::string AcceptedText(const ParamCommand& cmd) {
  const std::string low = CFormat("%g", cmd.low);
  if (!cmd.isFloat)  // an integer field's range ends at the int32 limit
    return "a whole number from " + low + CFormat(" to %d", INT32_MAX);
  if (cmd.high == kNoLimit) return "a number of " + low + " or more";
  const std::string high = CFormat("%g", cmd.high);
  if (cmd.lowOpen) return "a number above " + low + " and at most " + high;
  return "a number from " + low + " to " + high;
}

namespace {

// "\"1.5\" is not a number above 0 and at most 1": the typed text, then what is accepted.
std::string RejectionText(const ParamCommand& cmd, const std::string& text) {
  return "\"" + text + "\" is not " + AcceptedText(cmd);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> StoredParamWarnings(const NetRecord& net) {
  std::vector<std::pair<std::string, std::string>> warnings;
  for (ParamId id : {ParamId::LearnRate, ParamId::EtaMin, ParamId::EtaMax, ParamId::Momentum,
                     ParamId::DoraZodu}) {
    const ParamCommand& cmd = FindParamCommand(id);
    const float v = net.*cmd.floatField;
    if (Accepted(cmd, v) && std::isfinite(v)) continue;
    warnings.emplace_back(CFormat("%s %f is out of range", cmd.label, double(v)), cmd.errorCaption);
  }
  return warnings;
}

const ParamCommand& FindParamCommand(ParamId id) {
  for (const ParamCommand& c : kCommands)
    if (c.id == id) return c;
  return kCommands[0];  // every ParamId has its row
}

std::string ParamProposal(const NetRecord& net, ParamId id) {
  const ParamCommand& cmd = FindParamCommand(id);
  if (cmd.isFloat) return CFormat("%f", double(net.*cmd.floatField));
  return CFormat("%d", net.*cmd.intField);
}

ParamOutcome ApplyParamEntry(NetRecord& net, RunState& run, ParamId id, const std::string& text) {
  ParamOutcome out;
  const ParamCommand& cmd = FindParamCommand(id);
  bool ok;
  if (cmd.isFloat) {
    // A value that is not finite as a float (1e39, inf) is out of every range.
    const float v = float(ReadParamFloat(text));
    ok = std::isfinite(v) && Accepted(cmd, v);
    if (ok) net.*cmd.floatField = v;
  } else {
    // Only a whole number in range: "1e6" or "99999999999" are refused, never read as 1 or
    // held at the int32 limit; the refusal names the typed text and the range.
    const int32_t low = int32_t(cmd.low);
    const std::optional<int32_t> v = ReadWholeNumber(text, low, INT32_MAX);
    if (!v) {
      out.errorText = WholeNumberRefusal("", text, low, INT32_MAX);
      out.errorCaption = cmd.errorCaption;
      return out;
    }
    ok = true;
    net.*cmd.intField = *v;
  }
  if (!ok) {
    out.errorText = RejectionText(cmd, text);
    out.errorCaption = cmd.errorCaption;
    return out;
  }
  out.accepted = true;
  if (id == ParamId::Tolerance) SetToleranceFigures(net, run);
  if (id == ParamId::WeightRate) SettlePatsPerUpdate(net, run);
  out.refreshResults = id == ParamId::LearnRate;
  return out;
}

void ToggleLearnRateControl(NetRecord& net, RunState& run) {
  if (run.LrcOn == 0)
    net.LRC = 1;
  else
    net.LRC = net.MaxIterations == INT32_MAX ? INT32_MAX : net.MaxIterations + 1;
  run.LrcOn = run.LrcOn ? 0 : 1;
}

}  // namespace kova
