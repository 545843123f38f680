// The value commands of the Options menu: one table row per command, the answer read as the
// classic atoi / atof read it (a leading number or 0), and one range rule per field.
#include "engine/ParamCommands.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Metrics.h"
#include "engine/TrainingRun.h"
#include "model/CFormat.h"
#include "model/Scan.h"

namespace kova {

namespace {

constexpr ParamCommand kCommands[] = {
    {ParamId::LearnRate, "Set Learn Rate", "Eta (between 0. and 1.):", "Learn Rate Eta Invalid",
     true, "a number above 0 and at most 1"},
    {ParamId::EtaMin, "Set LRC Min Learn Rate",
     "Eta Min (between 0. and 1.):", "LRC Min Eta Invalid", true, "a number from 0 to 1"},
    {ParamId::EtaMax, "Set LRC Max Learn Rate",
     "Eta Max (between 0. and 1.):", "LRC Max Eta Invalid", true, "a number above 0 and at most 1"},
    {ParamId::Momentum, "Set Momentum Factor",
     "Alpha (between 0. and 1.):", "Momentum Factor Invalid", true, "a number from 0 to 1"},
    {ParamId::DoraZodu, "Set Dora-Zodu Coefficient",
     "Coefficient (between 0. and 3.):", "Dora-Zodu Coef Invalid", true, "a number from 0 to 3"},
    {ParamId::Tolerance, "Set Tolerance", "Tolerance Monitor Value:", "Tolerance Monitors", true,
     "a number of 0 or more"},
    {ParamId::WeightRate, "Set Patterns per Iteration", "Process ? Patterns per Iteration:",
     "Pats per Iterations Invalid", false, "a whole number from 0 to 2147483647"},
    {ParamId::MaxIterations, "Set Max Iterations", "Maximum Iterations:", "Iteration Value Invalid",
     false, "a whole number from 0 to 2147483647"},
    {ParamId::SaveRate, "Set AutoSave Rate", "AutoSave Iteration Interval:",
     "AutoSave Rate Invalid", false, "a whole number from 0 to 2147483647"},
    {ParamId::ScreenRate, "Set Screen Update Rate", "Screen Update Iteration Interval:",
     "Screen Update Rate Invalid", false, "a whole number from 1 to 2147483647"},
};

// The field of each command; Net is NetRecord or const NetRecord.
template <class Net>
auto FloatField(Net& net, ParamId id) -> decltype(&net.Eta) {
  switch (id) {
    case ParamId::LearnRate:
      return &net.Eta;
    case ParamId::EtaMin:
      return &net.EtaMin;
    case ParamId::EtaMax:
      return &net.EtaMax;
    case ParamId::Momentum:
      return &net.Alpha;
    case ParamId::DoraZodu:
      return &net.FastProp;
    case ParamId::Tolerance:
      return &net.Tolerance;
    default:
      return nullptr;
  }
}

template <class Net>
auto IntField(Net& net, ParamId id) -> decltype(&net.WeightRate) {
  switch (id) {
    case ParamId::WeightRate:
      return &net.WeightRate;
    case ParamId::MaxIterations:
      return &net.MaxIterations;
    case ParamId::SaveRate:
      return &net.SaveRate;
    case ParamId::ScreenRate:
      return &net.ScreenRate;
    default:
      return nullptr;
  }
}

// The range of each float field, written so that NaN fails every test.
bool FloatAccepted(ParamId id, float v) {
  switch (id) {
    case ParamId::LearnRate:
    case ParamId::EtaMax:
      return v > 0 && v <= 1;
    case ParamId::EtaMin:
    case ParamId::Momentum:
      return v >= 0 && v <= 1;
    case ParamId::DoraZodu:
      return v >= 0 && v <= 3;
    default:
      return v >= 0;  // tolerance
  }
}

bool IntAccepted(ParamId id, int32_t v) { return id == ParamId::ScreenRate ? v >= 1 : v >= 0; }

// "1.5" is not accepted.\nEnter a number above 0 and at most 1.
std::string RejectionText(const ParamCommand& cmd, const std::string& text) {
  const std::string typed =
      text.empty() ? std::string("No value entered.") : "\"" + text + "\" is not accepted.";
  return typed + "\nEnter " + cmd.accepts + ".";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> StoredParamWarnings(const NetRecord& net) {
  std::vector<std::pair<std::string, std::string>> warnings;
  for (ParamId id : {ParamId::LearnRate, ParamId::EtaMin, ParamId::EtaMax, ParamId::Momentum,
                     ParamId::DoraZodu}) {
    const float v = *FloatField(net, id);
    if (FloatAccepted(id, v) && std::isfinite(v)) continue;
    const ParamCommand& cmd = FindParamCommand(id);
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
  if (const float* f = FloatField(net, id)) return CFormat("%f", double(*f));
  if (const int32_t* i = IntField(net, id)) return CFormat("%d", *i);
  return "";
}

ParamOutcome ApplyParamEntry(NetRecord& net, RunState& run, ParamId id, const std::string& text) {
  ParamOutcome out;
  const ParamCommand* cmd = &FindParamCommand(id);
  bool ok;
  if (cmd->isFloat) {
    // A value that is not finite as a float (1e39, inf) is out of every range.
    const float v = float(ReadParamFloat(text));
    ok = std::isfinite(v) && FloatAccepted(id, v);
    if (ok) *FloatField(net, id) = v;
  } else {
    const int32_t v = ReadParamInt(text);
    ok = IntAccepted(id, v);
    if (ok) *IntField(net, id) = v;
  }
  if (!ok) {
    out.errorText = RejectionText(*cmd, text);
    out.errorCaption = cmd->errorCaption;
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
