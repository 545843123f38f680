// The network view window: how it opens, the drawing reaching the screen, and the ways it
// closes (Exit, Return, Escape, the close box) and opens again.
#include "dialogs/NetViewDlg.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "resources/Ids.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>

namespace kova {
namespace {

NetRecord TwoTwoOne() {
  NetRecord net;
  net.FileName.clear();
  net.nLayers = 3;
  net.Layers[0].nUnits = 2;
  net.Layers[1].nUnits = 2;
  net.Layers[2].nUnits = 1;
  return net;
}

Dialog& Panel(NetViewDlg& view) { return *static_cast<Dialog*>(view.Client()); }

void SendKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

TEST(NetViewDlg, OpensMaximisedAndShowsTheDrawing) {
  NetRecord net = TwoTwoOne();
  NetViewDlg view(nullptr, &net);
  view.Open();
  ASSERT_TRUE(view.IsCreated());
  EXPECT_TRUE(view.IsVisible());
  EXPECT_EQ(view.Caption(), "Network Design");
  EXPECT_EQ(Panel(view).GetItemText(kCtlViewExit), "Exit");

  // Nodes are at least 10 pixels wide from 400 pixels on (W / 40); a point 4 pixels inside
  // a node's square lies in its circle.
  const QImage image = Panel(view).Widget()->grab().toImage();
  const int W = image.width(), P = image.height() / 4;
  ASSERT_GE(W, 400);
  auto at = [&](int x, int y) { return image.pixel(x + 4, y + 4) & 0xffffff; };
  EXPECT_EQ(image.pixel(W - 3, image.height() - 3) & 0xffffff, 0x828282u);  // background
  EXPECT_EQ(at(W / 3, P), 0xffffffu);                                       // input node
  EXPECT_EQ(at(W / 3, 2 * P), 0x00ffffu);                                   // hidden node
  EXPECT_EQ(at(W / 2, 3 * P), 0x3232ffu);                                   // output node
}

TEST(NetViewDlg, ExitReturnEscapeAndTheCloseBoxCloseItAndItOpensAgain) {
  NetRecord net = TwoTwoOne();
  const std::function<void(NetViewDlg&)> closers[] = {
      [](NetViewDlg& v) { Panel(v).Press(kCtlViewExit); },
      [](NetViewDlg& v) { SendKey(Panel(v).Widget(), Qt::Key_Return); },
      [](NetViewDlg& v) { SendKey(Panel(v).Widget(), Qt::Key_Escape); },
      [](NetViewDlg& v) { v.CloseRequested(); },
  };
  NetViewDlg view(nullptr, &net);
  for (const auto& close : closers) {
    view.Open();
    ASSERT_TRUE(view.IsCreated());
    close(view);
    EXPECT_FALSE(view.IsCreated());
  }
}

}  // namespace
}  // namespace kova
