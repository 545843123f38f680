// Self-drawn windows: paint, keys and the vertical scroll bar reach the hooks; children are
// created and deleted with their parent; static texts keep their limit.
#include "platform/Window.h"

#include <vector>

#include "graph/DeviceContext.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace kova {
namespace {

// Drives real Qt widgets with synthetic events and checks what arrives at the hooks of a window
// subclass that logs paints, keys, scroll codes and resizes. Input goes in through Widget(), by
// sendEvent or by actions on the scroll bar found among its children, and comes back out through
// the logs. The remaining tests follow child windows through creation, destruction and deletion,
// and compare a static text with the label behind it.
class Drawn : public Window {
 public:
  void Paint(DeviceContext& dc) override {
    ++paints;
    size = dc.DeviceSize();
    dc.FillRect(Rect{0, 0, size.w, size.h}, 0x102030);
  }
  bool KeyDown(Key key) override {
    keys.push_back(key);
    return key != Key::Left;  // Left goes on to the default handling
  }
  void VScroll(ScrollCode code, int pos) override {
    scrolls.push_back({code, pos});
    // Only LineDown moves the position; the other codes are logged and leave it alone.
    if (code == ScrollCode::LineDown) SetVScrollPos(VScrollPos() + 1);
  }
  void Resized() override { ++resizes; }
  int paints = 0, resizes = 0;
  Size size;
  std::vector<Key> keys;
  std::vector<std::pair<ScrollCode, int>> scrolls;
};

TEST(Window, PaintKeysAndResizeReachTheHooks) {
  Drawn w;
  w.Show();
  w.Resize(120, 80);
  EXPECT_GE(w.resizes, 1);
  QImage image = w.Widget()->grab().toImage();
  EXPECT_GE(w.paints, 1);
  // The fill colour 0x102030 has red in its high byte and blue in its low one. A swapped channel
  // order would show 0x30 as red.
  EXPECT_EQ(image.pixelColor(5, 5), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(w.size, (Size{w.ClientRect().w, w.ClientRect().h}));  // the client area

  for (int k : {Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Left, Qt::Key_A}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Widget(), &press);
  }
  // Four keys were sent but three are expected: Key_A must not arrive at KeyDown, while Left is
  // logged before the hook declines it.
  EXPECT_EQ(w.keys, (std::vector<Key>{Key::PageDown, Key::Home, Key::Left}));
}

TEST(Window, ScrollBarStepsReachVScrollButDraggingWaitsForTheRelease) {
  Drawn w;
  w.Create();
  w.Resize(200, 100);
  w.ShowVScrollBar(true);
  w.SetVScrollRange(0, 50);
  w.SetVScrollPage(10);
  w.SetVScrollPos(5);
  EXPECT_LT(w.ClientRect().w, 200);  // the bar takes its width off the client
  auto* bar = w.Widget()->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // The position was 5 and the hook set it to 5 + 1 = 6. A bar that applied its own step on top
  // would end elsewhere.
  EXPECT_EQ(w.VScrollPos(), 6);  // the window's own position wins
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->setSliderDown(true);
  bar->setSliderPosition(30);  // tracking: no VScroll
  bar->triggerAction(QAbstractSlider::SliderMove);
  // The two entries are the line step and the page step; the drag to 30 has added none.
  ASSERT_EQ(w.scrolls.size(), 2u);
  // Emitted by hand to stand for letting go of the bar, which delivers the one ThumbPosition with
  // the dragged value.
  emit bar->sliderReleased();
  ASSERT_EQ(w.scrolls.size(), 3u);
  EXPECT_EQ(w.scrolls[0].first, ScrollCode::LineDown);
  EXPECT_EQ(w.scrolls[1].first, ScrollCode::PageUp);
  EXPECT_EQ(w.scrolls[2], std::make_pair(ScrollCode::ThumbPosition, 30));
}

TEST(Window, TheWheelScrollsThreeLinesANotchOnlyWhileTheBarShows) {
  Drawn w;
  w.Create();
  w.Resize(200, 100);
  // Qt counts wheel turns in eighths of a degree, so 120 is one notch of 15 degrees, and negative
  // values scroll down.
  auto turn = [&](int eighths) {
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w.Widget(), &wheel);
  };
  turn(-120);
  EXPECT_TRUE(w.scrolls.empty());  // no bar, nothing to scroll
  w.ShowVScrollBar(true);
  turn(-120);
  turn(60);  // half a notch waits for the other half
  turn(60);
  // One notch down gives three LineDown, and 60 + 60 gives three LineUp. The turn made before the
  // bar was shown adds nothing.
  ASSERT_EQ(w.scrolls.size(), 6u);
  EXPECT_EQ(w.scrolls[0].first, ScrollCode::LineDown);
  EXPECT_EQ(w.scrolls[5].first, ScrollCode::LineUp);
}

TEST(Window, ChildrenAreCreatedAndDeletedWithTheirParent) {
  struct Counted : Window {
    Counted(Window* parent, int* alive) : Window(parent), alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }
    int* alive_;
  };
  int alive = 0;
  auto parent = std::make_unique<Window>();
  // Allocated with new and never deleted here, since the parent owns its children and deletes them
  // in reset() below.
  auto* early = new Counted(parent.get(), &alive);
  {
    // Its destructor must take it off the parent's list; otherwise the parent would later create
    // and delete an object that no longer exists.
    Counted onStack(parent.get(), &alive);  // goes first, as a dialog on the stack does
  }
  parent->Create();
  EXPECT_TRUE(early->IsCreated());
  EXPECT_EQ(early->Widget()->parentWidget(), parent->Widget());
  auto* late = new Counted(parent.get(), &alive);
  late->Create();
  EXPECT_EQ(alive, 2);
  parent->Destroy();  // the native windows go, the objects stay
  EXPECT_FALSE(early->IsCreated());
  // late was first created on its own, after its parent; creating the parent again must bring it
  // back too.
  parent->Create();
  EXPECT_TRUE(late->IsCreated());
  parent.reset();
  EXPECT_EQ(alive, 0);
}

TEST(Window, StaticTextCutsAtItsLimitAndUsesTheFixedFont) {
  Window parent;
  auto* text = new StaticText(&parent, Rect{0, 0, 200, 16}, 5);
  // Chosen before any native label exists, so the choice has to be kept until Create() builds one.
  text->UseFixedFont();
  parent.Create();
  text->SetText("1234567");
  EXPECT_EQ(text->Text(), "12345");
  auto* label = qobject_cast<QLabel*>(text->Widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "12345");
  EXPECT_EQ(label->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
  EXPECT_EQ(label->geometry(), QRect(0, 0, 200, 16));
}

}  // namespace
}  // namespace kova
