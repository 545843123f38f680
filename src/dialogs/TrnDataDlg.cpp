// The Training/Test Data dialog. The chosen file names are kept here until OK finds that they
// open; the other fields go into the record as OK accepts them.
#include "dialogs/TrnDataDlg.h"

#include "dialogs/DataFiles.h"
#include "dialogs/FieldText.h"
#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "model/ProgramPaths.h"
#include "model/Scan.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr int kHelpContext = 63;
constexpr char kDataError[] = "Training Data Error";
// Each field is read as one line of at most 38 characters; a longer text is not taken.
constexpr size_t kFieldChars = 38;

struct Method {
  int id;
  int32_t code;
};
// The inclusion-method buttons in the order OK tests them.
constexpr Method kMethods[] = {
    {kCtlDataNone, kTestNone},
    {kCtlDataEnd, kTestEnd},
    {kCtlDataRandom, kTestRandom},
    {kCtlDataBeginning, kTestBeginning},
};

}  // namespace

TrnDataDlg::TrnDataDlg(Window* parent, NetRecord* net)
    : Dialog(parent, res::TDATA_DLG()),
      net_(net),
      inputName_(net->TrainFiles.PatName),
      targetName_(net->TrainFiles.TargName) {}

void TrnDataDlg::SetupWindow() {
  const NetRecord& net = *net_;
  SetItemText(kCtlDataTestCases, CFormat("%d", net.testPats));
  SetItemText(kCtlDataInputColumn, CFormat("%d", net.TrainFiles.PatCol));
  SetItemText(kCtlDataTargetColumn, CFormat("%d", net.TrainFiles.TargCol));
  CheckItem(kCtlDataNormInputs, net.pat_norm != 0);
  CheckItem(kCtlDataNormOutputs, net.targ_norm != 0);
  SetItemText(kCtlDataInputName, kInputFilePrefix + net.TrainFiles.PatName);
  SetItemText(kCtlDataTargetName, kTargetFilePrefix + net.TrainFiles.TargName);
  for (const Method& m : kMethods)
    if (m.code == net.overMeth) CheckItem(m.id, true);
  EnableItem(kCtlDataLoadInfo, false);
  OfferCompanion(this, kCtlDataCompanion);
  FocusItem(kCtlDataInputFile);
  previewTargets_ = false;
  WatchItem(kCtlDataInputColumn);
  WatchItem(kCtlDataTargetColumn);
  UpdatePreview();
}

void TrnDataDlg::UpdatePreview() {
  PreviewRequest r;
  r.file = previewTargets_ ? targetName_ : inputName_;
  r.inputs = r.file == inputName_;
  r.targets = r.file == targetName_;
  r.inputColumn = GetItemText(kCtlDataInputColumn);
  r.targetColumn = GetItemText(kCtlDataTargetColumn);
  r.nInputs = net_->Layers[0].nUnits;
  r.nOutputs = net_->nLayers > 0 ? net_->Layers[net_->nLayers - 1].nUnits : 0;
  ShowDataPreview(*this, kCtlDataPreview, kCtlDataPreviewNote, r);
}

void TrnDataDlg::Command(int id) {
  switch (id) {
    case kCtlDataInputFile:
      ChooseDataFile(this, "Select Input Node Data", &inputName_, kCtlDataInputName,
                     kInputFilePrefix);
      previewTargets_ = false;
      UpdatePreview();
      break;
    case kCtlDataTargetFile:
      ChooseDataFile(this, "Select Target Data", &targetName_, kCtlDataTargetName,
                     kTargetFilePrefix);
      previewTargets_ = true;
      UpdatePreview();
      break;
    case kCtlDataInputColumn:  // a column field changed
    case kCtlDataTargetColumn:
      previewTargets_ = id == kCtlDataTargetColumn;
      UpdatePreview();
      break;
    case kCtlDataCompanion:
      StartCompanion();
      break;
    case kCtlDataLoadInfo:
      LoadCompanionInfo();
      break;
    case IDHELP:
      ShowHelp(ThisProgram().HelpPath, kHelpContext);
      break;
    default:
      Dialog::Command(id);
  }
}

void TrnDataDlg::LoadCompanionInfo() {
  const std::optional<CompanionChoice> choice = LoadCompanionChoice(this, kCtlDataLoadInfo);
  if (!choice) return;
  inputName_ = targetName_ = choice->name;
  SetItemText(kCtlDataInputColumn, "1");
  SetItemText(kCtlDataTargetColumn, CFormat("%d", choice->column));
  SetItemText(kCtlDataInputName, kInputFilePrefix + inputName_);
  SetItemText(kCtlDataTargetName, kTargetFilePrefix + targetName_);
  UpdatePreview();
}

void TrnDataDlg::Ok() {
  NetRecord& net = *net_;
  bool ok = true;
  auto fail = [&](const std::string& text) {
    ShowMessage(this, text, kDataError);
    ok = false;
  };
  // The whole number of an edit in [lo, INT32_MAX] (any whole number when `outside`: the field
  // has a rule of its own below lo); anything else is refused with message, the typed text and
  // the range.
  auto number = [&](int id, int32_t lo, const std::string& message,
                    bool outside = false) -> std::optional<int32_t> {
    const auto text = FieldText(*this, id, kFieldChars);
    if (!text) return std::nullopt;
    if (const auto n = ReadWholeNumber(*text, outside ? INT32_MIN : lo, INT32_MAX)) return n;
    fail(WholeNumberRefusal(message, *text, lo, INT32_MAX));
    return std::nullopt;
  };

  if (const auto n = number(kCtlDataTestCases, 0, "Invalid number of test cases", true)) {
    if (*n < 0) {
      ShowMessage(this, "Invalid number of test cases - set to ZERO", kDataError);
      net.testPats = 0;
    } else {
      net.testPats = *n;
    }
  }
  if (const auto n = number(kCtlDataInputColumn, 1, "Invalid start column specified for inputs"))
    net.TrainFiles.PatCol = *n;
  if (const auto n = number(kCtlDataTargetColumn, 1, "Invalid start column specified for targets"))
    net.TrainFiles.TargCol = *n;
  net.pat_norm = IsItemChecked(kCtlDataNormInputs) ? 1 : 0;
  net.targ_norm = IsItemChecked(kCtlDataNormOutputs) ? 1 : 0;
  net.overMeth = kTestEnd;  // no button selected
  for (const Method& m : kMethods) {
    if (!IsItemChecked(m.id)) continue;
    net.overMeth = m.code;
    break;
  }
  // A name longer than a network file's header line holds could not be read back.
  if (!ReadableDataName(inputName_) || !CanOpenForReading(inputName_))
    fail("Input node data file not found: " + inputName_);
  else
    net.TrainFiles.PatName = inputName_;
  if (!ReadableDataName(targetName_) || !CanOpenForReading(targetName_)) {
    // A missing file named for both inputs and targets is reported once.
    if (targetName_ != inputName_)
      ShowMessage(this, "Target node data file not found: " + targetName_, kDataError);
    ok = false;
  } else {
    net.TrainFiles.TargName = targetName_;
  }
  if (ok) CloseDialog(IDOK);
}

}  // namespace kova
