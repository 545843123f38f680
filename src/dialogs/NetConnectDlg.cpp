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

namespace {

// The to-nodes (from 1) that have a connection in `before` and none in `after`.
std::vector<int32_t> NodesCutOff(const std::vector<int32_t>& before,
                                 const std::vector<int32_t>& after, int32_t nFrom) {
  std::vector<int32_t> nodes;
  for (size_t t = 0; nFrom > 0 && (t + 1) * size_t(nFrom) <= before.size(); ++t) {
    const auto row = [&](const std::vector<int32_t>& table) {
      const auto first = table.begin() + std::ptrdiff_t(t * size_t(nFrom));
      return std::find(first, first + nFrom, 1) != first + nFrom;
    };
    if (row(before) && !row(after)) nodes.push_back(int32_t(t) + 1);
  }
  return nodes;
}

// "Remove every connection into node 2 of layer 2?" and what follows from it; several nodes
// are listed ("nodes 1, 3 and 4").
std::string CutOffQuestion(const std::vector<int32_t>& nodes, int32_t toLayer, int32_t fromLayer) {
  std::string list;
  for (size_t k = 0; k < nodes.size(); ++k) {
    if (k > 0) list += k + 1 == nodes.size() ? " and " : ", ";
    list += std::to_string(nodes[k]);
  }
  return CFormat("Remove every connection into %s %s of layer %d?\n",
                 nodes.size() == 1 ? "node" : "nodes", list.c_str(), toLayer) +
         CFormat("%s would then take nothing from layer %d.", nodes.size() == 1 ? "It" : "They",
                 fromLayer);
}

}  // namespace

void NetConnectDlg::MoveSelected(int list, int32_t present) {
  const std::vector<int> selected = GetSelIndices(list);  // ascending
  if (selected.empty()) return;
  const std::vector<int32_t> before = table_;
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
  // Removing the last connections into a node leaves it without input: ask first.
  const std::vector<int32_t> cut = NodesCutOff(before, table_, scratch_->Layers[fromLayer_].nUnits);
  if (!cut.empty() && ShowMessage(this, CutOffQuestion(cut, toLayer_ + 1, fromLayer_ + 1),
                                  "Connection Editor", Icon::Question, Buttons::YesNo) != IDYES) {
    table_ = before;
    return;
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
