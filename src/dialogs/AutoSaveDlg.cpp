// The AutoSave iteration selection: lists the iterations held in the AutoSave store and writes
// the chosen snapshot out as a network file of its own.
#include "dialogs/AutoSaveDlg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/HistoryStore.h"
#include "engine/SnapshotChoice.h"
#include "model/AutoSave.h"
#include "model/CFormat.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr char kCaption[] = "AutoSave Error";
// The dialog is opened from the training window only, so its Help shows that window's topic.
constexpr int kHelpContext = 67;
}  // namespace

AutoSaveDlg::AutoSaveDlg(Window* parent, const std::string& storePath, const std::string& outPath,
                         int32_t* result)
    : Dialog(parent, res::AUTOSAVE_DLG()), store_(storePath), out_(outPath), result_(result) {
  *result_ = 0;
}

// Runs once, when the dialog opens, to fill the list; the figures are read here, so ShowFigures
// has to be called before the dialog is executed.
void AutoSaveDlg::SetupWindow() {
  std::vector<std::string> iterations;
  std::string msg;
  if (!ListSnapshots(store_, iterations, msg)) {
    ShowMessage(this, msg, kCaption);
    CloseDialog(IDCANCEL);
    return;
  }
  // Without a history path, or when the file cannot be opened, the history stays empty and the
  // iterations are still listed.
  std::vector<HistoryRecord> history;
  if (!history_.empty())
    if (std::FILE* f = std::fopen(history_.c_str(), "rb")) {
      history = ReadHistory(f);
      std::fclose(f);
    }
  const HistoryLookup lookup(history);
  for (const std::string& it : iterations) {
    // Snapshots and history records need not fall on the same iterations, so the nearest earlier
    // record stands in for a missing one.
    const HistoryRecord* r = lookup.AtOrBefore(int32_t(std::atol(it.c_str())));
    std::string entry = it;
    if (r) entry += CFormat(" - training RMS %.6f", double(r->RmsTrain));
    if (r && hasTestSet_) entry += CFormat(", test RMS %.6f", double(r->RmsTest));
    AddString(kCtlAutoSaveList, entry);
  }
}

void AutoSaveDlg::ShowFigures(const std::string& historyPath, bool hasTestSet) {
  history_ = historyPath;
  hasTestSet_ = hasTestSet;
}

void AutoSaveDlg::Ok() {
  const int index = GetSelIndex(kCtlAutoSaveList);
  const std::string text = index >= 0 ? ListString(kCtlAutoSaveList, index) : std::string();
  // Each entry begins with its iteration and strtol stops at the first character that is no digit,
  // so "500 - training RMS 0.012345" gives 500. An entry must keep that number in front. With
  // nothing selected the text is empty and gives 0.
  const long n = std::strtol(text.c_str(), nullptr, 10);
  *result_ = n > 0 && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
  // OK without a usable selection still closes with IDOK, so a caller learns from *result, not
  // from the dialog's result, whether a snapshot was written.
  if (*result_ <= 0) {
    CloseDialog(IDOK);
    return;
  }
  std::string msg;
  SetWaitCursor(true);
  const bool copied = CopySnapshot(store_, *result_, out_, msg);
  SetWaitCursor(false);
  if (!copied) {
    *result_ = 0;
    if (!msg.empty()) ShowMessage(this, msg, kCaption);
  }
  CloseDialog(IDOK);
}

void AutoSaveDlg::Command(int id) {
  if (id == IDHELP)
    ShowHelp(ThisProgram().HelpPath, kHelpContext);
  else
    Dialog::Command(id);
}

}  // namespace kova
