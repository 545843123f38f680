// The Training Parameters dialog: the iteration limit, learn-rate control start, AutoSave and
// screen-update rates, learn rate and its bounds, momentum, DORA-Zodu coefficient, patterns per
// weight update, tolerance and the weight reset.
#include "dialogs/TrnParamDlg.h"

#include "dialogs/FieldText.h"
#include "model/CFormat.h"
#include "model/ProgramPaths.h"
#include "model/Scan.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

#include <cmath>

namespace kova {

namespace {
constexpr int kHelpContext = 64;
// Each field is read as one line of at most 38 characters; a longer text is not taken.
constexpr size_t kFieldChars = 38;
constexpr char kParamError[] = "Training Parameter Error";

struct IntRow {
  int id;
  int32_t NetRecord::*field;
};
struct FloatRow {
  int id;
  float NetRecord::*field;
};
constexpr IntRow kIntRows[] = {
    {kCtlParamMaxIterations, &NetRecord::MaxIterations},
    {kCtlParamLrcStart, &NetRecord::LRC},
    {kCtlParamSaveRate, &NetRecord::SaveRate},
    {kCtlParamScreenRate, &NetRecord::ScreenRate},
    {kCtlParamWeightRate, &NetRecord::WeightRate},
};
constexpr FloatRow kFloatRows[] = {
    {kCtlParamLearnRate, &NetRecord::Eta},     {kCtlParamEtaMin, &NetRecord::EtaMin},
    {kCtlParamEtaMax, &NetRecord::EtaMax},     {kCtlParamMomentum, &NetRecord::Alpha},
    {kCtlParamDoraZodu, &NetRecord::FastProp}, {kCtlParamTolerance, &NetRecord::Tolerance},
};
}  // namespace

TrnParamDlg::TrnParamDlg(Window* parent, NetRecord* net)
    : Dialog(parent, res::TPARAM_DLG()), net_(net) {}

void TrnParamDlg::SetupWindow() {
  for (const IntRow& r : kIntRows) SetItemText(r.id, CFormat("%d", net_->*r.field));
  for (const FloatRow& r : kFloatRows) SetItemText(r.id, CFormat("%f", double(net_->*r.field)));
  CheckItem(kCtlParamRandomWeights, net_->RandomWeights != 0);
  FocusItem(kCtlParamMaxIterations);
}

void TrnParamDlg::Command(int id) {
  if (id == IDHELP)
    ShowHelp(ThisProgram().HelpPath, kHelpContext);
  else
    Dialog::Command(id);
}

void TrnParamDlg::Ok() {
  NetRecord& net = *net_;
  bool ok = true;
  auto fail = [&](const std::string& text) {
    ShowMessage(this, text, kParamError);
    ok = false;
  };
  auto real = [this](int id) -> std::optional<float> {
    const auto text = FieldText(*this, id, kFieldChars);
    if (!text) return std::nullopt;
    return float(ReadParamFloat(*text));
  };
  // The whole number of an edit; a text that is not one is refused with message, the typed
  // text and the range [lo, INT32_MAX]. Out of that range it is returned only when `outside`
  // (the field then has a rule of its own for it), else refused too.
  auto integer = [&](int id, int32_t lo, const std::string& message,
                     bool outside = false) -> std::optional<int32_t> {
    const auto text = FieldText(*this, id, kFieldChars);
    if (!text) return std::nullopt;
    if (const auto n = ReadWholeNumber(*text, outside ? INT32_MIN : lo, INT32_MAX)) return n;
    fail(WholeNumberRefusal(message, *text, lo, INT32_MAX));
    return std::nullopt;
  };
  // A float value in [lo, hi], or in (lo, hi] when openLow; NaN is in no range.
  auto inRange = [](float x, float lo, float hi, bool openLow) {
    return (openLow ? x > lo : x >= lo) && x <= hi;
  };
  // Stores a value of a range row, or shows its refusal.
  auto rangeRow = [&](int id, float NetRecord::*field, float hi, bool openLow, const char* text) {
    if (const auto x = real(id)) {
      if (inRange(*x, 0.0f, hi, openLow))
        net.*field = *x;
      else
        fail(text);
    }
  };

  rangeRow(kCtlParamDoraZodu, &NetRecord::FastProp, 3.0f, false,
           "Dora-Zodu coefficient range is 0. to 3.");
  if (const auto n =
          integer(kCtlParamWeightRate, 0, "Invalid number of patterns per weight update"))
    net.WeightRate = *n;
  rangeRow(kCtlParamMomentum, &NetRecord::Alpha, 1.0f, false, "Momentum factor range is 0. to 1.");
  rangeRow(kCtlParamEtaMax, &NetRecord::EtaMax, 1.0f, true,
           "Learn rate maximum range is >0. to 1.");
  rangeRow(kCtlParamEtaMin, &NetRecord::EtaMin, 1.0f, true,
           "Learn rate minimum range is >0. to 1.");
  // The learn rate is always read; a longer text is cut to its first 38 characters.
  const float eta = float(ReadParamFloat(GetItemText(kCtlParamLearnRate).substr(0, kFieldChars)));
  if (inRange(eta, 0.0f, 1.0f, true))
    net.Eta = eta;
  else
    fail("Learn rate range is >0. to 1.");
  if (const auto n = integer(kCtlParamScreenRate, 1, "Invalid screen update rate", true)) {
    if (*n >= 1) {
      net.ScreenRate = *n;
    } else {
      ShowMessage(this, "Screen update rate out of range; set to 1", kParamError);
      net.ScreenRate = 1;
    }
  }
  if (const auto n = integer(kCtlParamSaveRate, 0, "Invalid AutoSave rate", true)) {
    if (*n >= 0) {
      net.SaveRate = *n;
    } else {
      ShowMessage(this, "AutoSave rate out of range; feature disabled", kParamError);
      net.SaveRate = 0;
    }
  }
  if (const auto n = integer(kCtlParamLrcStart, 1, "Learn rate control out of range (>0)"))
    net.LRC = *n;
  if (const auto n = integer(kCtlParamMaxIterations, 1, "Maximum iterations out of range (>0)"))
    net.MaxIterations = *n;
  // Zero, a negative tolerance or no number switches tolerance monitoring off; so does a value
  // beyond float, which the network file could not hold.
  if (const auto x = real(kCtlParamTolerance))
    net.Tolerance = *x > 0 && std::isfinite(*x) ? *x : 0.0f;
  net.RandomWeights = IsItemChecked(kCtlParamRandomWeights) ? 1 : 0;
  if (ok) CloseDialog(IDOK);
}

}  // namespace kova
