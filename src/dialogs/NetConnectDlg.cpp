// The connection editor: one layer pair's connections in two lists, moved between "in the
// network" and "removed", and the confirmed table written to the layer's pending file.
#include "dialogs/NetConnectDlg.h"

#include <algorithm>

#include "engine/Weights.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

constexpr int kHelpContext = 61;
constexpr char kMemoryMessage[] = "Memory insufficient for allocation of connections";
constexpr char kWriteMessage[] = "Unable to write the connection file - connections not changed";

bool WriteInt32LE(std::FILE* f, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                              static_cast<unsigned char>(u >> 16),
                              static_cast<unsigned char>(u >> 24)};
  return std::fwrite(b, 1, 4, f) == 4;
}

}  // namespace

NetConnectDlg::NetConnectDlg(Window* parent, NetRecord* scratch, int layer, int32_t* pendingFlag)
    : Dialog(parent, res::TCONNECT_DLG()),
      scratch_(scratch),
      toLayer_(layer - 1),
      fromLayer_(layer - 2),
      pendingFlag_(pendingFlag) {
  // The loader leaves the table empty when the layer pair does not exist or its table cannot
  // be allocated.
  LoadLayerMask(*scratch_, *pendingFlag_ != 0, table_, fromLayer_);
  // Only 1 is a present connection; anything else a pending file holds counts as removed.
  for (int32_t& entry : table_) entry = entry == 1 ? 1 : 0;
}

void NetConnectDlg::SetupWindow() {
  SetCaption(
      CFormat("Connection Editor: From Layer %d to Layer %d", fromLayer_ + 1, fromLayer_ + 2));
  if (table_.empty()) {
    ShowMessage(this, kMemoryMessage, "Error");
    CloseDialog(IDCANCEL);
    return;
  }
  FillLists();
  FocusItem(kCtlConnectInList);
}

void NetConnectDlg::FillLists() {
  ClearList(kCtlConnectInList);
  ClearList(kCtlConnectOutList);
  const int32_t nFrom = scratch_->Layers[fromLayer_].nUnits;
  const int32_t nTo = scratch_->Layers[toLayer_].nUnits;
  std::vector<std::string> in, out;
  for (int32_t t = 0; t < nTo; ++t)
    for (int32_t f = 0; f < nFrom; ++f) {
      std::string text =
          CFormat("From L%d N%d to L%d N%d", fromLayer_ + 1, f + 1, toLayer_ + 1, t + 1);
      (table_[size_t(t) * nFrom + f] == 1 ? in : out).push_back(std::move(text));
    }
  AddStrings(kCtlConnectInList, in);
  AddStrings(kCtlConnectOutList, out);
}

void NetConnectDlg::MoveSelected(int list, int32_t present) {
  const std::vector<int> selected = GetSelIndices(list);  // ascending
  if (selected.empty()) return;
  size_t next = 0;
  int position = 0;  // the entry's position in `list`
  for (int32_t& entry : table_) {
    if (next == selected.size()) break;
    if (entry != present) continue;
    if (position == selected[next]) {
      entry = present ? 0 : 1;
      ++next;
    }
    ++position;
  }
  changed_ = true;
  FillLists();
  // Keyboard use: the list keeps the focus with its caret where the first moved entry was, so
  // the next entries can be selected from there.
  FocusItem(list);
  SetCaretIndex(list, std::min(selected.front(), ListCount(list) - 1));
}

void NetConnectDlg::Command(int id) {
  switch (id) {
    case kCtlConnectRemove:
      MoveSelected(kCtlConnectInList, 1);
      break;
    case kCtlConnectAdd:
      MoveSelected(kCtlConnectOutList, 0);
      break;
    case IDHELP:
      ShowHelp(ThisProgram().HelpPath, kHelpContext);
      break;
    default:
      Dialog::Command(id);
  }
}

bool NetConnectDlg::WriteTable() const {
  // Written beside the old file and renamed over it, so a failed write leaves an earlier
  // pending table whole.
  SafeFileWriter writer(PendingConnectionPath(toLayer_));
  std::FILE* f = writer.Open();
  if (!f) return false;
  for (int32_t entry : table_)
    if (!WriteInt32LE(f, entry)) return false;
  return writer.Commit();
}

void NetConnectDlg::Ok() {
  if (changed_) {
    if (!WriteTable()) {
      ShowMessage(this, kWriteMessage, "Error");
      return;
    }
    *pendingFlag_ = 1;
  }
  CloseDialog(IDOK);
}

}  // namespace kova
