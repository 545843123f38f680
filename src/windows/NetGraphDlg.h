// NetGraphDlg, the NetGraph window: a decorated frame with the menu "GRAPH_MENU", its tool bar
// and the message bar "NetGraph" around a DumDlg; and OpenGraph, which shows one graph above the
// main window and returns when the user has closed it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graph/GraphModel.h"
#include "graph/SeriesBuilders.h"
#include "model/NetRecord.h"
#include "platform/Frame.h"
#include "windows/CommandTable.h"
#include "windows/DumDlg.h"

namespace kova {

class Application;

class NetGraphDlg : public DecoratedFrame, private CommandTarget {
 public:
  NetGraphDlg(Window* parent, std::unique_ptr<DumDlg> graph);
  ~NetGraphDlg() override { SetCommandTarget(nullptr); }

  // Exit and the close box set the closed flag; OpenGraph's loop watches it and then destroys
  // the window.
  const bool& Closed() const { return closed_; }
  void CloseRequested() override { closed_ = true; }
  DumDlg* Graph() const;
  // Every menu item and button: its handler and enabling rule.
  const CommandTable& Commands() const { return commands_; }

 private:
  void Command(int id) override;
  void EnableCommand(CommandEnabler& ce) override;
  void AddCommands();
  CommandTable commands_;
  bool closed_ = false;
};

// Shows graph `kind` for `node` (built from net and source) in a maximised NetGraph window above
// the application's main window and runs a local message loop until it is closed; graphOpen is 1
// meanwhile. The graph has 256 contour colours on displays of 16 bits per pixel or more, else
// 10. A graph that cannot be built opens no window: "Memory Error generating Contours" ("NetGraph
// Error") for a contour graph, "Kova has run out of memory!" ("Kova Error") for any other.
// A history graph given an AutoSave store marks the store's snapshots on its curve (DumDlg).
void OpenGraph(Application& app, int32_t& graphOpen, const NetRecord& net, GraphKind kind,
               int32_t node, const GraphSource& source, const SnapshotLink& snapshots = {});

}  // namespace kova
