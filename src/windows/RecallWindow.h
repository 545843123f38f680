// RecallWindow: the main window while a network runs in recall mode. A decorated frame with the
// menu "RECALL_MENU", the tool bar, the message bar and the recall panel as client; it runs the
// recall pass as it opens and then offers the reports, graphs and the outputs export on the
// results through its command table.
#pragma once

#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "platform/Frame.h"
#include "windows/CommandTable.h"
#include "windows/GraphCommands.h"
#include "windows/StatusPanels.h"

namespace kova {

class MainWindowHost;

class RecallWindow : public DecoratedFrame, private CommandTarget {
 public:
  RecallWindow(MainWindowHost& host, NetRecord& net, RunState& run);

  // The frame stops asking for commands before the table goes.
  ~RecallWindow() override { SetCommandTarget(nullptr); }

  // Shows the window centred on the host's screen and runs the recall pass; the window is the
  // application's main window by now.
  void Open();
  RecallRunDlg& Panel() const;
  // The close box and Alt+F4 act as File > Exit (nothing while Exit is unavailable).
  void CloseRequested() override;
  void SetStatusText(const std::string& text);  // the message bar
  GraphCommands& Graphs() { return graphs_; }
  // Every menu item and button: its handler and enabling rule.
  const CommandTable& Commands() const { return commands_; }

 private:
  void Command(int id) override;
  void EnableCommand(CommandEnabler& ce) override;
  void AddCommands();

  MainWindowHost& host_;
  NetRecord& net_;
  RunState& run_;
  CommandTable commands_;
  GraphCommands graphs_;
};

}  // namespace kova
