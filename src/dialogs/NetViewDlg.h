// NetViewDlg: the network view, a frame window titled "Network Design" (not a dialog despite
// its name) that draws the design as typed so far: its layers, transfer-function marks and
// connections (pending editor changes included), on a gray background, redrawn at every size
// change. Its Exit button (the default button; Return and Escape press it too) and its close
// box close it. It only reads the design.
#pragma once

#include "model/NetRecord.h"
#include "platform/Frame.h"

namespace kova {

class NetViewDlg : public FrameWindow {
 public:
  // design: the design dialog's working copy (not owned; read at every repaint, so it must
  // outlive the window). parent: the design dialog, whose destruction takes the window along.
  NetViewDlg(Window* parent, NetRecord* design);
  // View Network: creates the window modeless and shows it maximised, Exit focused. Use
  // Destroy() (or delete the object) to take it down before opening a new one.
  void Open();
};

}  // namespace kova
