// NetConnectDlg: the connection editor (resource "TCONNECT_DLG"). It shows the connections from
// one layer to the next in two lists, "Connections in Network" and "Connections Removed", moves
// selected entries between them, and on OK after a change writes the layer's whole table to
// its pending connection file "~kova%d.cnx" and sets the caller's pending flag.
#pragma once

#include <cstdint>
#include <vector>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class NetConnectDlg : public Dialog {
 public:
  // scratch: the design as typed (node counts and FileName; not owned). layer: the layer the
  // connections lead into, counted from 1 (2 .. nLayers). pendingFlag: the design dialog's
  // pending flag of that layer (index layer - 1); set to 1 when OK writes the table, never
  // touched otherwise. The table is loaded here: from the pending file when the flag is set,
  // else the removed connections the network file lists.
  NetConnectDlg(Window* parent, NetRecord* scratch, int layer, int32_t* pendingFlag);

  // Captions the dialog "Connection Editor: From Layer %d to Layer %d" and fills the lists;
  // when the table could not be had, "Memory insufficient for allocation of connections"
  // (caption "Error") and the dialog closes as cancelled.
  void SetupWindow() override;
  void Command(int id) override;  // Remove ->, <- Add, Help
  // After a Remove or Add, writes the table (nTo x nFrom little-endian int32, 1 present,
  // 0 removed, to-node by to-node) and sets the pending flag, then closes with OK. A file that
  // cannot be written is reported and the dialog stays open with the flag and any earlier
  // pending file as they were.
  void Ok() override;

  // 1 present, 0 removed; entry t * nFrom + f for to-node t and from-node f (from 0).
  const std::vector<int32_t>& Table() const { return table_; }

 private:
  void FillLists();
  // Flips the entries selected in list (those whose table value is `present`) to !present.
  void MoveSelected(int list, int32_t present);
  bool WriteTable() const;

  NetRecord* scratch_;
  int32_t toLayer_, fromLayer_;  // layer indexes from 0
  int32_t* pendingFlag_;
  bool changed_ = false;
  std::vector<int32_t> table_;
};

}  // namespace kova
