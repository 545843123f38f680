// The Recall Setup dialog: the recall input file, the optional target file, their start
// columns, and the companion data program; OK checks everything and sets the run flag.
#include "dialogs/RecDataDlg.h"

#include <climits>
#include <cstdlib>

#include "dialogs/DataFiles.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/ProgramPaths.h"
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

// The decimal value of a field's text as atoi reads it (no digits: 0), clamped to 32 bits.
int32_t FieldValue(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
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
      ChooseDataFile(this, "Select Input Node Data", &net_->RecallFiles.PatName,
                     kCtlRecallInputName, kInputFilePrefix);
      break;
    case kCtlRecallTargetFile:
      ChooseDataFile(this, "Select Target Data", &net_->RecallFiles.TargName, kCtlRecallTargetName,
                     kTargetFilePrefix);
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

void RecDataDlg::LoadCompanionInfo() {
  const std::optional<CompanionChoice> choice = LoadCompanionChoice(this, kCtlRecallLoadInfo);
  if (!choice) return;
  const std::string& name = choice->name;
  DataFiles& files = net_->RecallFiles;
  files.PatName = name;
  if (name.empty()) return;
  SetItemText(kCtlRecallInputColumn, "1");
  SetItemText(kCtlRecallInputName, kInputFilePrefix + name);
  if (choice->column == 0) return;
  files.TargName = name;
  SetItemText(kCtlRecallTargetColumn, CFormat("%d", choice->column));
  SetItemText(kCtlRecallTargetName, kTargetFilePrefix + name);
}

void RecDataDlg::Ok() {
  const std::string inCol = GetItemText(kCtlRecallInputColumn);
  const std::string targCol = GetItemText(kCtlRecallTargetColumn);
  RecallEntry entry;
  // A field longer than 38 characters is not taken: the stored value stays.
  entry.patCol = inCol.size() <= kFieldChars ? FieldValue(inCol) : net_->RecallFiles.PatCol;
  entry.targCol = targCol.size() <= kFieldChars ? FieldValue(targCol) : 0;
  const std::vector<SessionMessage> problems = CheckRecallFiles(*net_, entry);
  for (const SessionMessage& m : problems) ShowMessage(this, m.text, m.caption);
  if (!problems.empty()) return;
  *runFlag_ = 1;
  CloseDialog(IDOK);
}

}  // namespace kova
