// The network view window: a frame whose client is a panel holding the Exit button, painted
// with the core's drawing of the design.
#include "dialogs/NetViewDlg.h"

#include <memory>

#include "graph/NetView.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

class NetViewPanel : public Dialog {
 public:
  explicit NetViewPanel(const NetRecord* design)
      : Dialog(nullptr, res::NETVIEW()), design_(design) {}
  void SetFrame(Window* frame) { frame_ = frame; }
  void Paint(DeviceContext& dc) override {
    const Rect client = ClientRect();
    DrawNetView(dc, *design_, Size{client.w, client.h});
  }
  // Exit (also Return and Escape) closes the view's window.
  void Command(int id) override {
    if (id == kCtlViewExit && frame_) frame_->Destroy();
  }
  // F1: the Network Design page, which describes the view.
  void HelpKey() override { ShowHelp(ThisProgram().HelpPath, 62); }

 private:
  const NetRecord* design_;
  Window* frame_ = nullptr;
};

}  // namespace

NetViewDlg::NetViewDlg(Window* parent, NetRecord* design)
    : FrameWindow(parent, "Network Design", std::make_unique<NetViewPanel>(design), false) {
  static_cast<NetViewPanel*>(Client())->SetFrame(this);
  SetIcon("KOVA");
}

void NetViewDlg::Open() {
  Create();
  Show(ShowMode::Maximized);
  static_cast<NetViewPanel*>(Client())->FocusItem(kCtlViewExit);
}

}  // namespace kova
