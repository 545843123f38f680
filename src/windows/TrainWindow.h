// TrainWindow: the main window while a network trains. A decorated frame with the menu
// "TRAIN_MENU", the tool bar, the message bar and the training status panel as client; its
// command table holds the handler and the enabling rule of every menu item and button. The
// application owns the network record and the run state; the window works on them and asks the
// application (MainWindowHost) to restart, exit, show help or pass idle time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "model/Paths.h"
#include "model/Session.h"
#include "platform/Frame.h"
#include "windows/CommandTable.h"
#include "windows/GraphCommands.h"
#include "windows/StatusPanels.h"

namespace kova {

class LiveCurvesWindow;
class MainWindowHost;

class TrainWindow : public DecoratedFrame, private CommandTarget {
 public:
  TrainWindow(MainWindowHost& host, NetRecord& net, RunState& run);

  // The frame stops asking for commands before the table goes; the Live Curves window goes
  // before the frame it belongs to.
  ~TrainWindow() override;

  // Shows the window centred on the host's screen and opens the training session (stores,
  // figures, the panel's three groups). The window is the application's main window by now.
  void Open();
  TrainRunDlg& Panel() const;
  // The close box and Alt+F4 act as File > Exit (nothing while Exit is unavailable).
  void CloseRequested() override;

  // RunMode 1 only: TrainingHalted, "Network Training Halted".
  void Halt();
  // The save prompt; false when the user cancelled.
  bool OfferToSave();
  // Save (Save As for the untitled network) and Save As; false when not saved. Save first asks
  // whether to replace a file that another program changed since this window read or wrote it
  // (size or modification time differ).
  bool SaveNetwork();
  bool SaveNetworkAs();

  void RefreshDefinition();
  void RefreshControls();
  // The run figures; a minimised window shows the iteration and error in its caption.
  void RefreshResults();
  void SetStatusText(const std::string& text);  // the message bar
  bool ShowsIconCaption() const { return iconCaption_; }
  GraphCommands& Graphs() { return graphs_; }
  // The Live Curves window once Live Error Curves has opened it (it may be closed again).
  LiveCurvesWindow* LiveCurves() const { return live_.get(); }
  // Every menu item and button: its handler and enabling rule.
  const CommandTable& Commands() const { return commands_; }

 private:
  void Command(int id) override;
  void EnableCommand(CommandEnabler& ce) override;
  void AddCommands();
  void AddGraphCommands();
  bool SaveWithWaitCursor(const std::string& target,
                          const std::function<std::optional<SessionMessage>()>& save);
  void SaveErrorHistory();
  void SaveAutoSaveNetwork();
  void SetParameter(int id);
  void ToggleLrc();
  void ResetWeights();
  void CheckDivergence();
  void Start();
  void Leave(bool restart);  // Exit and Restart
  void ShowCaption();
  void OpenLiveCurves();
  void CloseLiveCurves();

  MainWindowHost& host_;
  NetRecord& net_;
  RunState& run_;
  CommandTable commands_;
  GraphCommands graphs_;
  std::unique_ptr<LiveCurvesWindow> live_;
  bool iconCaption_ = false;
  FileStamp fileStamp_;  // the network file as the load read it or the last save wrote it
};

}  // namespace kova
