// The outputs export, the AutoSave snapshot copy and the save prompt.
#include "windows/SaveCommands.h"

#include "analysis/Exports.h"
#include "dialogs/FileDialogs.h"
#include "model/AutoSave.h"
#include "platform/Window.h"

namespace kova {

// Writes savedPath only on the last step, so after a cancelled dialog or a failed copy the
// caller's string keeps its old value.
bool SaveSnapshotAs(Window* owner, const std::string& storePath, int32_t iteration,
                    const std::string& title, std::string* savedPath,
                    const std::string& initialName) {
  std::string path;
  FileDialogSpec dialog = SaveDialog(title.c_str(), kNetFilter, true);
  dialog.initialName = initialName;
  if (!AskSaveFile(owner, dialog, FileKind::Network, &path)) return false;
  std::string msg;
  // The wait cursor spans the copy alone; it is switched off before the result is tested, so the
  // message boxes below never appear under it.
  SetWaitCursor(true);
  const bool copied = CopySnapshot(storePath, iteration, path, msg);
  SetWaitCursor(false);
  if (!copied) {
    // An empty msg skips this box, and the user then sees only the general one that follows.
    if (!msg.empty()) ShowMessage(owner, msg, "AutoSave Error");
    ShowMessage(owner, "File Not Saved", "Network AutoSave Aborted");
    return false;
  }
  NoteRecentNetwork(path);
  if (savedPath) *savedPath = path;
  return true;
}

// A cancelled dialog ends the command silently; only a failed write shows a message.
void SaveOutputs(Window* owner, const NetRecord& net) {
  std::string path;
  const FileDialogSpec dialog =
      SaveDialog("Save Net Outputs/Targets As ASCII File...",
                 "Kova Output File (*.out)|*.out|All Files (*.*)|*.*|", true);
  if (!AskSaveFile(owner, dialog, FileKind::Data, &path)) return;
  if (!WriteOutputsFile(path, net))
    ShowMessage(owner, "File Error Writing Outputs", "Output/Target Save Aborted");
}

// The count must exceed 1: an unsaved training network at iteration 1 gives false, at iteration 2
// true.
bool HasUnsavedTraining(const NetRecord& net, const RunState& run) {
  return net.RunMode == kTrainingMode && run.NetSaved == 0 && net.Iteration > 1;
}

bool OfferToSave(Window* owner, const NetRecord& net, const RunState& run,
                 const std::function<bool()>& save) {
  // With nothing to lose the caller may go on at once, without a question.
  if (!HasUnsavedTraining(net, run)) return true;
  const int answer = ShowMessage(owner, "Save Network File?", "Network File Not Saved!",
                                 Icon::Question, Buttons::YesNoCancel);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) save();
  return true;
}

}  // namespace kova
