// NetDesignDlg: "Network Design" (resource "NDESIGN_DLG"): the network's name, layer count,
// node counts and transfer functions, the connection editor of each layer pair and the network
// view of the design as typed. OK writes the design into the record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

class NetViewDlg;

class NetDesignDlg : public Dialog {
 public:
  NetDesignDlg(Window* parent, NetRecord* net);
  ~NetDesignDlg() override;  // destroys the view window when it is still open
  void SetupWindow() override;
  void Command(int id) override;
  void Ok() override;

  // Reads the fields into target in field order (name, layer count, input, output and hidden
  // node counts, then the transfer functions chosen here). Every accepted value is stored at
  // once; each failing field shows its message under "Network Design Error" and an invalid
  // layer count stores 3. A field longer than 78 characters is not taken. True when nothing
  // failed.
  bool ReadDesign(NetRecord& target);

  // The working copy: the transfer functions chosen so far, and the record the view shows.
  const NetRecord& Design() const { return *design_; }
  // The network view window opened by View Network, while it exists.
  NetViewDlg* View() const { return view_.get(); }

 private:
  // caption: "Transfer Function - Hidden Layer 1", "Transfer Function - Output Layer".
  void ChooseTransfer(int32_t* value, const std::string& caption);
  // Follows the layer-count field as typed (a whole number from 3 to 10; otherwise the rows
  // stay as they are): the rows of hidden layers the count leaves out are disabled (and so out
  // of the Tab order), and each row names its layer's transfer function beside its buttons.
  void UpdateRows();
  void OutputTransfer();
  void EditConnections(int hiddenRow);  // 1..8, or 0 for the output row
  void ViewNetwork();

  NetRecord* net_;
  std::unique_ptr<NetRecord> design_;
  int32_t cnxPending_[kMaxLayers] = {};
  std::unique_ptr<NetViewDlg> view_;
  int32_t rowsCount_ = 0;  // the layer count the rows follow (the last valid one typed)
};

}  // namespace kova
