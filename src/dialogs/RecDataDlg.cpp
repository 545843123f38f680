// The Recall Setup dialog: the recall input file, the optional target file, their start
// columns, and the companion data program; OK checks everything and sets the run flag.
#include "dialogs/RecDataDlg.h"

#include <cstdint>
#include <optional>

#include "dialogs/DataFiles.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/ProgramPaths.h"
#include "model/Scan.h"
#include "model/Session.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr int kHelpContext = 39;
// Fields are read as one line of at most 38 characters; a longer text is not taken.
constexpr size_t kFieldChars = 38;

constexpr char kInputColumnMessage[] = "Invalid start column specified for inputs";
constexpr char kTargetColumnMessage[] = "Invalid start column specified for targets";

bool IsBlankText(const std::string& text) {
  for (const char c : text)
    if (!IsBlank(c)) return false;
  return true;
}
}  // namespace

RecDataDlg::RecDataDlg(Window* parent, int32_t* runFlag, NetRecord* net)
    : Dialog(parent, res::RDATA_DLG()), runFlag_(runFlag), net_(net) {}

void RecDataDlg::SetupWindow() {
  if (const auto failed = ReadNetworkForRecall(*net_)) {
    ShowMessage(this, failed->text, failed->caption);
    CloseDialog(IDCANCEL);
    return;
  }
  const DataFiles& files = net_->RecallFiles;
  if (files.PatCol != 0) SetItemText(kCtlRecallInputColumn, CFormat("%d", files.PatCol));
  if (files.TargCol != 0) SetItemText(kCtlRecallTargetColumn, CFormat("%d", files.TargCol));
  if (!files.PatName.empty()) SetItemText(kCtlRecallInputName, kInputFilePrefix + files.PatName);
  if (!files.TargName.empty())
    SetItemText(kCtlRecallTargetName, kTargetFilePrefix + files.TargName);
  EnableItem(kCtlRecallLoadInfo, false);
  OfferCompanion(this, kCtlRecallCompanion);
  previewTargets_ = false;
  WatchItem(kCtlRecallInputColumn);
  WatchItem(kCtlRecallTargetColumn);
  UpdatePreview();
}

void RecDataDlg::UpdatePreview() {
  const DataFiles& files = net_->RecallFiles;
  PreviewRequest r;
  r.file = previewTargets_ && !files.TargName.empty() ? files.TargName : files.PatName;
  r.inputs = r.file == files.PatName;
  r.targets = !files.TargName.empty() && r.file == files.TargName;
  r.inputColumn = GetItemText(kCtlRecallInputColumn);
  r.targetColumn = GetItemText(kCtlRecallTargetColumn);
  r.nInputs = net_->Layers[0].nUnits;
  r.nOutputs = net_->nLayers > 0 ? net_->Layers[net_->nLayers - 1].nUnits : 0;
  ShowDataPreview(*this, kCtlRecallPreview, kCtlRecallPreviewNote, r);
}

void RecDataDlg::Command(int id) {
  // The preview follows the file or column field used last (the column fields notify).
  if (id == kCtlRecallInputFile || id == kCtlRecallInputColumn) previewTargets_ = false;
  if (id == kCtlRecallTargetFile || id == kCtlRecallTargetColumn) previewTargets_ = true;
  switch (id) {
    case kCtlRecallInputFile:
      ChooseInputFile();
      break;
    case kCtlRecallTargetFile:
      ChooseDataFile(this, "Select Target Data", &net_->RecallFiles.TargName, kCtlRecallTargetName,
                     kTargetFilePrefix);
      break;
    case kCtlRecallNoTargets:
      SetTargetName("");
      break;
    case kCtlRecallCompanion:
      StartCompanion();
      break;
    case kCtlRecallLoadInfo:
      LoadCompanionInfo();
      break;
    case IDHELP:
      ShowHelp(ThisProgram().HelpPath, kHelpContext);
      break;
    default:
      Dialog::Command(id);
  }
  if (!IsClosed() && id != IDHELP) UpdatePreview();
}

// A target file that was the input file follows a new input file: the targets of the old one
// are never compared with the outputs of other data.
void RecDataDlg::ChooseInputFile() {
  DataFiles& files = net_->RecallFiles;
  const std::string old = files.PatName;
  ChooseDataFile(this, "Select Input Node Data", &files.PatName, kCtlRecallInputName,
                 kInputFilePrefix);
  if (files.PatName != old && !files.TargName.empty() && files.TargName == old)
    SetTargetName(files.PatName);
}

void RecDataDlg::SetTargetName(const std::string& name) {
  net_->RecallFiles.TargName = name;
  // Without a target file the line shows the template's "Target File Name:" again.
  SetItemText(kCtlRecallTargetName, name.empty() ? "Target File Name:" : kTargetFilePrefix + name);
}

void RecDataDlg::LoadCompanionInfo() {
  const std::optional<CompanionChoice> choice = LoadCompanionChoice(this, kCtlRecallLoadInfo);
  if (!choice) return;
  const std::string& name = choice->name;
  DataFiles& files = net_->RecallFiles;
  const std::string old = files.PatName;
  files.PatName = name;
  if (name.empty()) return;
  SetItemText(kCtlRecallInputColumn, "1");
  SetItemText(kCtlRecallInputName, kInputFilePrefix + name);
  if (choice->column == 0) {
    // A file without targets: the old input file's targets no longer belong to the inputs.
    if (!files.TargName.empty() && files.TargName == old && old != name) SetTargetName("");
    return;
  }
  SetItemText(kCtlRecallTargetColumn, CFormat("%d", choice->column));
  SetTargetName(name);
}

void RecDataDlg::Ok() {
  const std::string inCol = GetItemText(kCtlRecallInputColumn);
  const std::string targCol = GetItemText(kCtlRecallTargetColumn);
  RecallEntry entry;
  // A field longer than 38 characters is not taken: the stored value stays. The columns are
  // whole numbers; a blank or 0 target column keeps the stored one.
  const bool inTaken = inCol.size() <= kFieldChars, targTaken = targCol.size() <= kFieldChars;
  entry.patCol =
      inTaken ? ReadWholeNumber(inCol, 1, INT32_MAX).value_or(0) : net_->RecallFiles.PatCol;
  const std::optional<int32_t> targ = ReadWholeNumber(targCol, 0, INT32_MAX);
  entry.targCol = targTaken && targ ? *targ : 0;
  std::vector<SessionMessage> problems = CheckRecallFiles(*net_, entry);
  const auto said = [&](const char* text) {
    for (const SessionMessage& m : problems)
      if (m.text == text) return true;
    return false;
  };
  if (targTaken && !targ && !IsBlankText(targCol) && !net_->RecallFiles.TargName.empty() &&
      !said(kTargetColumnMessage))
    problems.push_back({kTargetColumnMessage, "Recall Data Error"});
  for (const SessionMessage& m : problems) {
    // The column messages name the typed text and the range a column accepts.
    std::string text = m.text;
    if (text == kInputColumnMessage) text = WholeNumberRefusal(text, inCol, 1, INT32_MAX);
    if (text == kTargetColumnMessage) text = WholeNumberRefusal(text, targCol, 1, INT32_MAX);
    ShowMessage(this, text, m.caption);
  }
  if (!problems.empty()) return;
  *runFlag_ = 1;
  CloseDialog(IDOK);
}

}  // namespace kova
