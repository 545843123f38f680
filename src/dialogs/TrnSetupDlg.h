// TrnSetupDlg: "Training Setup" (resource "TSETUP_DLG"), the hub of training setup: Network
// Design, Training Data, Training Parameters, Save Network Setup; OK sets the run flag. Cancel
// after changes made in the sub-dialogs asks "Discard the changes to the network setup?".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/NetRecord.h"
#include "platform/Dialog.h"

namespace kova {

// The setup accepted with OK, kept by the start-up window: when the load that follows fails,
// the next opening starts from it instead of the network file, which may never have held it
// (a new network's file is the untitled template). The header as the writer writes it, the
// fields the header does not carry or the load changes, and the layers with pending
// connection edits.
struct AcceptedSetup {
  std::string header;
  int32_t Version = kVersion21;
  int32_t LRC = 0;
  int32_t Iteration = 0;
  int32_t RandomWeights = 0;
  int32_t StoredWeightsLost = 0;
  int32_t CnxFile[kMaxLayers] = {};
};

class TrnSetupDlg : public Dialog {
 public:
  // With accepted, OK stores the setup there, and an opening while it holds one starts from
  // it; without, every opening re-reads the network file.
  TrnSetupDlg(Window* parent, int32_t* runFlag, NetRecord* net,
              std::optional<AcceptedSetup>* accepted = nullptr);
  // Re-reads the network file (or takes the accepted setup); on failure closes as cancelled.
  void SetupWindow() override;
  void Command(int id) override;
  void Ok() override;
  // Closes as cancelled; with unsaved changes from the sub-dialogs only when the user says Yes
  // to "Discard the changes to the network setup?" (No keeps the dialog open).
  void Cancel() override;

 private:
  void SaveNetworkSetup();
  // The setup as opened or last saved: the header text and the pending connection edits.
  std::string Setup() const;
  std::string opened_;
  int32_t* runFlag_;
  NetRecord* net_;
  std::optional<AcceptedSetup>* accepted_;
};

}  // namespace kova
