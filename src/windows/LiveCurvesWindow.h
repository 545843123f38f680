// The Live Curves window: a modeless decorated frame beside the training window that draws the
// training and test curves of the run as it trains, without halting it. It reads the history
// store on a 200 ms timer, each time only the records added since the last look (HistoryFollower),
// and redraws only when something was added, so the run loses next to nothing to it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/RunState.h"
#include "graph/GraphModel.h"
#include "graph/LiveCurves.h"
#include "model/NetRecord.h"
#include "platform/Frame.h"
#include "platform/Printer.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "windows/CommandTable.h"

namespace kova {

// How often the window looks for new records, at most, in milliseconds.
constexpr int kLiveRefreshMs = 200;

// The window's outer size on a desktop of the given size: 720 x 520, made smaller where the
// desktop (at a large scale factor, say) has less room, so that its edges stay on the screen.
std::pair<int, int> LiveCurvesWindowSize(int desktopWidth, int desktopHeight);

// The window's client: the graph drawn by the NetGraph drawing code; a right click toggles the
// legend, as in the NetGraph window.
class LiveCurvesView : public Window {
 public:
  GraphState& State() { return g_; }
  const GraphState& State() const { return g_; }
  void Paint(DeviceContext& dc) override;
  void Resized() override { Invalidate(); }
  void MouseDown(MouseButton button, Point p) override;
  void ToggleLegend();

 private:
  GraphState g_;
};

class LiveCurvesWindow : public DecoratedFrame, private CommandTarget {
 public:
  LiveCurvesWindow(Window* parent, const NetRecord& net, const RunState& run);
  ~LiveCurvesWindow() override;

  // Shows the window (made the first time) with the curves of every record so far, and starts
  // following the store. Again when open: brings it to the front.
  void Open();
  // Hides it and stops the timer; nothing in the run changes. Exit and the close box do this.
  void Close();
  bool IsOpen() const { return open_; }
  void CloseRequested() override { Close(); }

  // One look at the store (the timer's action): new records, or new AutoSave snapshots, redraw
  // the curves. True when they were redrawn.
  bool Refresh();
  LiveFigure Figure() const { return figure_; }
  void SetFigure(LiveFigure figure);
  const GraphState& State() const { return View().State(); }
  const HistoryFollower& Follower() const { return follower_; }
  int32_t Redraws() const { return redraws_; }
  const CommandTable& Commands() const { return commands_; }

  // Save As: the graph as the window shows it, by the name's ending: .png, .svg or .bmp.
  void SaveAs();
  void Print();
  void Copy();

 private:
  LiveCurvesView& View() const;
  void Command(int id) override;
  void EnableCommand(CommandEnabler& ce) override;
  void AddCommands();
  void Rebuild();

  const NetRecord& net_;
  const RunState& run_;
  CommandTable commands_;
  Printer printer_;
  HistoryFollower follower_;
  RepeatingTimer timer_;
  LiveFigure figure_ = LiveFigure::Rms;
  bool marks_ = true;
  bool open_ = false;
  size_t snapshotsSeen_ = 0;
  int32_t redraws_ = 0;
};

}  // namespace kova
