// Window and StaticText over QWidget, and the bridge widgets that forward native events to
// Kova's window hooks.
#include "platform/Window.h"

#include <algorithm>

#include "platform/PainterDC.h"
#include "platform/PlatformImpl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

namespace kova {

// ---------------------------------------------------------------------------------------------
// Fonts and keys

int AverageCharWidth(const QFont& font) {
  // The average over the 26 capital and 26 small letters, rounded: the base of dialog units.
  QFontMetrics fm(font);
  int total =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Adding 26, half of 52, rounds to the nearest pixel: a total of 390 (7.5 a letter) gives 416 /
  // 52 = 8, and 389 gives 7.
  return std::max(1, (total + 26) / 52);
}

int LineHeight(const QFont& font) { return std::max(1, QFontMetrics(font).height()); }

QFont DialogFont(int points) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setStyleHint(QFont::SansSerif);
  // Qt accepts only point sizes above zero, so zero or a negative size selects 9 points.
  f.setPointSize(points > 0 ? points : 9);
  return f;
}

Key KeyFromQt(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Return;
    case Qt::Key_Escape:
      return Key::Escape;
    default:
      return Key::Other;
  }
}

// A cross-cast between unrelated base classes: it gives null for a null widget and for a native
// widget that has no Bridge part, so callers test the result.
Bridge* BridgeOf(QWidget* w) { return dynamic_cast<Bridge*>(w); }

// ---------------------------------------------------------------------------------------------
// Bridge

Bridge::~Bridge() {
  // Destroy disowns a widget before releasing it. One that still has an owner here is going by
  // another way, such as with its Qt parent, and the window has to be told.
  if (owner_) WidgetBridge::Detach(*owner_);
}

// Must run inside the widget's paint event, the only time Qt lets a painter open on a widget. The
// context gets the client size, which leaves out a shown scroll bar.
void Bridge::PaintHook(QWidget* w) {
  if (!owner_) return;
  QPainter painter(w);
  painter.setFont(w->font());
  const Rect client = owner_->ClientRect();
  PainterDC dc(&painter, Size{client.w, client.h}, false);
  owner_->Paint(dc);
}

bool Bridge::KeyHook(QKeyEvent* e) {
  if (!owner_) return false;
  Key key = KeyFromQt(e->key());
  // True only when the window used the key. Keys that map to Other never reach KeyDown, and a
  // false result lets the widget pass the event on.
  return key != Key::Other && owner_->KeyDown(key);
}

void Bridge::ResizeHook() {
  if (owner_) owner_->Resized();
}

static MouseButton ButtonFromQt(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

void Bridge::MouseHook(QMouseEvent* e) {
  if (!owner_) return;
  const QPoint q = e->position().toPoint();
  const Point p{q.x(), q.y()};
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      owner_->MouseDown(ButtonFromQt(e->button()), p);
      break;
    case QEvent::MouseButtonRelease:
      owner_->MouseUp(ButtonFromQt(e->button()), p);
      break;
    case QEvent::MouseButtonDblClick:
      owner_->DoubleClick(ButtonFromQt(e->button()), p);
      break;
    case QEvent::MouseMove:
      owner_->MouseMove(p);
      break;
    default:
      break;
  }
}

void Bridge::CloseHook(QCloseEvent* e) {
  // The window decides: CloseRequested destroys it when it agrees.
  e->ignore();
  if (owner_) owner_->CloseRequested();
}

PlainWidget::PlainWidget(Window* owner, QWidget* parent) : QWidget(parent), Bridge(owner) {
  // A bare QWidget takes no keyboard focus, and without focus no key event would reach KeyHook.
  setFocusPolicy(Qt::StrongFocus);
}

QSize PlainWidget::sizeHint() const {
  // SetClientSize and ApplyPending fill preferred, so a layout asking for a hint gets the client
  // size that was requested.
  return preferred.isValid() ? preferred : QWidget::sizeHint();
}

// Builds the bar hidden on first use, so range, position and page can be set before the bar is
// ever shown. Code that only wants to look uses ExistingVBar, which may be null.
QScrollBar* PlainWidget::VBar() {
  if (vbar_) return vbar_;
  vbar_ = new QScrollBar(Qt::Vertical, this);
  // Keeps the keyboard with the window itself, so a click on the bar does not take the arrow and
  // page keys away from KeyDown.
  vbar_->setFocusPolicy(Qt::NoFocus);
  vbar_->hide();
  // Line and page steps and the thumb's release reach VScroll; dragging the thumb scrolls
  // nothing until it is let go.
  connect(vbar_, &QAbstractSlider::actionTriggered, this, [this](int action) {
    // Looked up at each action rather than captured, because the widget can outlive its window
    // until the deferred deletion runs.
    Window* w = Owner();
    if (!w) return;
    // Qt sends this signal before the bar's value takes the new position, so VScrollPos still
    // returns the old one inside VScroll. The 0 passed along is a filler: only ThumbPosition
    // carries a position.
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
        w->VScroll(ScrollCode::LineDown, 0);
        break;
      case QAbstractSlider::SliderSingleStepSub:
        w->VScroll(ScrollCode::LineUp, 0);
        break;
      case QAbstractSlider::SliderPageStepAdd:
        w->VScroll(ScrollCode::PageDown, 0);
        break;
      case QAbstractSlider::SliderPageStepSub:
        w->VScroll(ScrollCode::PageUp, 0);
        break;
      case QAbstractSlider::SliderToMinimum:
        w->VScroll(ScrollCode::Top, 0);
        break;
      case QAbstractSlider::SliderToMaximum:
        w->VScroll(ScrollCode::Bottom, 0);
        break;
      default:
        break;
    }
  });
  connect(vbar_, &QAbstractSlider::sliderReleased, this, [this]() {
    if (Window* w = Owner()) w->VScroll(ScrollCode::ThumbPosition, vbar_->sliderPosition());
  });
  // The widget may already have its final size, in which case no resize event would come to place
  // the new bar.
  PlaceBar();
  return vbar_;
}

int PlainWidget::ClientWidth() const {
  // Tests isHidden, not isVisible: a bar that is switched on inside a window not yet shown is not
  // visible, but its room must already be taken off. With a width of 300 and a bar of 16 the
  // client is 284.
  return width() - (vbar_ && !vbar_->isHidden() ? vbar_->sizeHint().width() : 0);
}

void PlainWidget::PlaceBar() {
  if (!vbar_) return;
  int bw = vbar_->sizeHint().width();
  vbar_->setGeometry(width() - bw, 0, bw, height());
}

void PlainWidget::paintEvent(QPaintEvent*) { PaintHook(this); }

void PlainWidget::keyPressEvent(QKeyEvent* e) {
  if (!KeyHook(e)) QWidget::keyPressEvent(e);
}

void PlainWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // No layout manages the bar, so it is moved by hand, before the window's Resized hook runs.
  PlaceBar();
  ResizeHook();
}

void PlainWidget::closeEvent(QCloseEvent* e) { CloseHook(e); }

void PlainWidget::mousePressEvent(QMouseEvent* e) { MouseHook(e); }
void PlainWidget::mouseReleaseEvent(QMouseEvent* e) { MouseHook(e); }
void PlainWidget::mouseMoveEvent(QMouseEvent* e) { MouseHook(e); }
void PlainWidget::mouseDoubleClickEvent(QMouseEvent* e) { MouseHook(e); }

QRubberBand* PlainWidget::Band() {
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
  return band_;
}

// The wheel scrolls a window that shows a scroll bar by three lines a notch (120 eighths of a
// degree, the step of a common mouse wheel), as Line Up / Line Down from the bar would.
void PlainWidget::wheelEvent(QWheelEvent* e) {
  Window* w = Owner();
  // Without a shown bar the base class gets the event and leaves it unaccepted, so a parent widget
  // can use it.
  if (!w || !vbar_ || vbar_->isHidden()) return QWidget::wheelEvent(e);
  constexpr int kNotch = 120, kLinesPerNotch = 3;
  // Fine-grained wheels and touch pads send parts of a notch, so the remainder is kept between
  // events. Three deltas of 50 make 150: one notch of three lines is sent and 30 stays. A delta of
  // -240 from rest sends six LineDown.
  wheelRest_ += e->angleDelta().y();
  while (wheelRest_ >= kNotch || wheelRest_ <= -kNotch) {
    const bool up = wheelRest_ > 0;
    wheelRest_ += up ? -kNotch : kNotch;
    for (int i = 0; i < kLinesPerNotch; ++i)
      w->VScroll(up ? ScrollCode::LineUp : ScrollCode::LineDown, 0);
  }
  e->accept();
}

// ---------------------------------------------------------------------------------------------
// WidgetBridge

void WidgetBridge::SetFrameClient(Window& w, Window* frame) {
  w.frameClient_ = true;
  // A client made with a parent was already entered in that parent's children_ by its constructor,
  // so only one without a parent is linked here.
  if (!w.parent_) {
    // The frame's unique_ptr owns the client; being in children_ makes Destroy reach it.
    w.parent_ = frame;
    frame->children_.push_back(&w);
    w.ownedByParent_ = true;
  }
}

// The order matters: the pending state needs the attached widget, and SetupWindow may rely on the
// children made so far. The second CreateChildren picks up those added by SetupWindow. A window
// that already has its widget is left alone.
void WidgetBridge::CreateIn(Window& w, QWidget* parentWidget) {
  if (w.widget_) return;
  w.AttachWidget(w.MakeWidget(parentWidget));
  ApplyPending(w);
  // Qt does not show a child added to a parent that is already visible, so it is shown here. A
  // top-level window waits for Show.
  if (parentWidget && !w.widget_->isWindow()) w.widget_->show();
  w.CreateChildren();
  if (!w.setupDone_) {
    // Set before the call, so SetupWindow cannot be started again from within itself. Destroy
    // clears it, and a rebuilt window is set up anew.
    w.setupDone_ = true;
    w.SetupWindow();
  }
  w.CreateChildren();
}

void WidgetBridge::ApplyPending(Window& w) {
  QWidget* q = w.widget_;
  if (!w.caption_.empty()) q->setWindowTitle(ToQ(w.caption_));
  if (w.pendingW_ >= 0) {
    q->resize(w.pendingW_, w.pendingH_);
    // Only a size given as a client size becomes the layout hint; an outer size from Resize just
    // sizes the widget.
    if (Bridge* b = BridgeOf(q); b && w.pendingClientSize_)
      b->preferred = QSize(w.pendingW_, w.pendingH_);
  }
  if (w.pendingX_ >= 0) q->move(w.pendingX_, w.pendingY_);
  if (!w.pendingEnabled_) q->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Window

Window::Window(Window* parent) : parent_(parent) {
  if (parent_) {
    parent_->children_.push_back(this);
    ownedByParent_ = true;
  }
}

Window::~Window() {
  // Children first: each takes itself out of children_ as it goes.
  while (!children_.empty()) delete children_.back();
  // The parent's destructor deletes the last child until children_ is empty, so this removal is
  // what ends its loop and prevents a second deletion.
  if (ownedByParent_ && parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  Destroy();
}

void Window::Create() {
  if (frameClient_ && parent_) {
    // A frame's client lives inside its frame: creating either creates both.
    if (!parent_->Widget()) {
      // Building the frame runs its CreateChildren, which calls Create on this client again. The
      // frame's widget exists by then, so that inner call goes on below and installs the client.
      parent_->Create();
      return;
    }
    WidgetBridge::CreateIn(*this, parent_->Widget());
    if (auto* frame = qobject_cast<QMainWindow*>(parent_->Widget()))
      if (frame->centralWidget() != widget_) frame->setCentralWidget(widget_);
    return;
  }
  WidgetBridge::CreateIn(*this, parent_ ? parent_->Widget() : nullptr);
}

void Window::CreateChildren() {
  // Copy: SetupWindow of a child may make further children of this window.
  std::vector<Window*> kids = children_;
  for (Window* c : kids)
    if (!c->IsCreated()) c->Create();
}

bool Window::IsCreated() const { return widget_ != nullptr; }

QWidget* Window::MakeWidget(QWidget* parentWidget) { return new PlainWidget(this, parentWidget); }

QWidget* Window::Widget() const { return widget_; }

void Window::AttachWidget(QWidget* widget) {
  widget_ = widget;
  if (widget_ && !caption_.empty()) widget_->setWindowTitle(ToQ(caption_));
}

void Window::Show(ShowMode mode) {
  if (!widget_) Create();
  switch (mode) {
    case ShowMode::Maximized:
      widget_->showMaximized();
      break;
    case ShowMode::Minimized:
      widget_->showMinimized();
      break;
    default:
      // A plain show() would keep a minimised or maximised state, so Normal has to ask for
      // showNormal() to leave it.
      if (widget_->isMinimized() || widget_->isMaximized())
        widget_->showNormal();
      else
        widget_->show();
      break;
  }
  if (widget_->isWindow()) {
    widget_->raise();
    widget_->activateWindow();
  }
}

void Window::Hide() {
  if (widget_) widget_->hide();
}

void Window::Destroy() {
  // The children lose their widgets but stay in children_, so a later Create of this window builds
  // them again.
  for (Window* c : children_) c->Destroy();
  if (!widget_) return;
  QWidget* w = widget_;
  // The widget lives on until the event loop deletes it. Cutting the link first keeps late events,
  // and the Bridge destructor, from reaching a window that may be gone.
  if (Bridge* b = BridgeOf(w)) b->Disown();
  widget_ = nullptr;
  setupDone_ = false;
  w->hide();
  // Destroy can be called from one of this widget's own event handlers, where deleting it at once
  // would pull the object from under the running code.
  w->deleteLater();
}

void Window::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (widget_) widget_->setWindowTitle(ToQ(caption));
}

std::string Window::Caption() const { return caption_; }

bool Window::IsIconic() const { return widget_ && widget_->isMinimized(); }
bool Window::IsVisible() const { return widget_ && widget_->isVisible(); }

void Window::FixSize() {
  if (!widget_) return;
  // Equal minimum and maximum sizes: window managers then offer no resize handles and no
  // maximise.
  widget_->setFixedSize(widget_->size());
}

bool Window::IsFixedSize() const {
  return widget_ && widget_->minimumSize() == widget_->maximumSize();
}

void Window::MoveTo(int x, int y) {
  // Recorded even while the widget exists, since ApplyPending reads it when a destroyed window is
  // created again.
  pendingX_ = x;
  pendingY_ = y;
  if (widget_) widget_->move(x, y);
}

void Window::Resize(int width, int height) {
  if (!widget_) {
    pendingW_ = width;
    pendingH_ = height;
    pendingClientSize_ = false;
    return;
  }
  // The outer size includes the window manager's frame where one is known.
  QSize extra = widget_->isWindow() && widget_->isVisible()
                    ? widget_->frameGeometry().size() - widget_->size()
                    : QSize(0, 0);
  // An outer size of 400 x 300 with a frame adding 8 x 31 gives the widget 392 x 269. Before the
  // window is visible the frame counts as zero, and neither side goes below 1.
  widget_->resize(std::max(1, width - extra.width()), std::max(1, height - extra.height()));
}

void Window::SetClientSize(int width, int height) {
  if (!widget_) {
    pendingW_ = width;
    pendingH_ = height;
    pendingClientSize_ = true;
    return;
  }
  if (Bridge* b = BridgeOf(widget_)) b->preferred = QSize(width, height);
  if (auto* frame = dynamic_cast<QMainWindow*>(widget_); frame && frame->centralWidget()) {
    QSize now = frame->centralWidget()->size();
    // Grows or shrinks the frame by what its client lacks, keeping the room of the bars. A 640 x
    // 480 frame with a 640 x 420 client, asked for 300 x 200, becomes 300 x 260.
    widget_->resize(widget_->size() + QSize(width, height) - now);
    return;
  }
  widget_->resize(width, height);
}

Rect Window::WindowRect() const {
  if (!widget_) return Rect{pendingX_, pendingY_, pendingW_, pendingH_};
  // A top-level window reports its place on the screen with the frame included; a child reports
  // its place within its parent widget.
  QRect r = widget_->isWindow() ? widget_->frameGeometry() : widget_->geometry();
  return Rect{r.x(), r.y(), r.width(), r.height()};
}

Rect Window::ClientRect() const {
  // Sizes not asked for are stored as -1 and come out as 0 here.
  if (!widget_) return Rect{0, 0, std::max(0, pendingW_), std::max(0, pendingH_)};
  int w = widget_->width();
  if (auto* plain = dynamic_cast<PlainWidget*>(widget_)) w = plain->ClientWidth();
  if (auto* frame = dynamic_cast<QMainWindow*>(widget_); frame && frame->centralWidget()) {
    // Before the frame is first shown its layout has not placed the client yet: place it now,
    // so the client size reflects the menu, tool and message bars around it.
    if (frame->layout()) frame->layout()->activate();
    QSize c = frame->centralWidget()->size();
    return Rect{0, 0, c.width(), c.height()};
  }
  return Rect{0, 0, w, widget_->height()};
}

void Window::Enable(bool enabled) {
  pendingEnabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
}

void Window::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

void Window::Invalidate() {
  // Requests made before the event loop runs again are merged, so several calls cost one Paint.
  if (widget_) widget_->update();
}

void Window::RepaintNow(const Rect& r) {
  // Qt reads a negative width or height as reaching to the widget's edge, so an empty r has to be
  // stopped here.
  if (widget_ && widget_->isVisible() && !r.IsEmpty()) widget_->repaint(r.x, r.y, r.w, r.h);
}

void Window::SetCursorShape(CursorShape shape) {
  if (widget_) widget_->setCursor(shape == CursorShape::Cross ? Qt::CrossCursor : Qt::ArrowCursor);
}

void Window::ShowFocusRect(Point a, Point b) {
  auto* plain = dynamic_cast<PlainWidget*>(widget_);
  if (!plain) return;
  // A drag upward or to the left gives negative extents; normalized() turns them round.
  const QRect r = QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized();
  plain->Band()->setGeometry(r);
  plain->Band()->show();
}

void Window::HideFocusRect() {
  if (auto* plain = dynamic_cast<PlainWidget*>(widget_); plain && plain->ExistingBand())
    plain->ExistingBand()->hide();
}

bool Window::FocusRectShown() const {
  auto* plain = dynamic_cast<PlainWidget*>(widget_);
  return plain && plain->ExistingBand() && !plain->ExistingBand()->isHidden();
}

void Window::UpdateNow() {
  if (!widget_) return;
  // Window-system events (mapping, exposure, paint) only: no user input is dispatched, so no
  // command can run in the middle of the work that asked for the update.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Tested again because the events just processed may have destroyed the native window.
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

// Before the widget exists the application font stands in, so metrics can be asked for at any
// time.
static QFont FontOf(const QWidget* w) { return w ? w->font() : QApplication::font(); }

int Window::AvgCharWidth() const { return AverageCharWidth(FontOf(widget_)); }
int Window::CharHeight() const { return LineHeight(FontOf(widget_)); }
int Window::TextWidth(const std::string& text) const {
  return QFontMetrics(FontOf(widget_)).horizontalAdvance(ToQ(text));
}

static PlainWidget* Plain(QWidget* w) { return dynamic_cast<PlainWidget*>(w); }

void Window::ShowVScrollBar(bool show) {
  PlainWidget* p = Plain(widget_);
  if (!p) return;
  if (show) {
    p->VBar()->show();
  } else if (p->ExistingVBar()) {
    p->ExistingVBar()->hide();
  }
}

void Window::SetVScrollRange(int min, int max) {
  if (PlainWidget* p = Plain(widget_)) {
    QSignalBlocker block(p->VBar());
    // A maximum below the minimum collapses to it: 0 and -1, as for an empty list, give the range
    // 0 to 0.
    p->VBar()->setRange(min, std::max(min, max));
  }
}

void Window::SetVScrollPos(int pos) {
  if (PlainWidget* p = Plain(widget_)) {
    QSignalBlocker block(p->VBar());
    // Qt clamps the value to the present range, so a new range must be set before a position that
    // lies outside the old one.
    p->VBar()->setValue(pos);
  }
}

void Window::SetVScrollPage(int page) {
  if (PlainWidget* p = Plain(widget_)) p->VBar()->setPageStep(std::max(1, page));
}

int Window::VScrollPos() const {
  PlainWidget* p = Plain(widget_);
  return p && p->ExistingVBar() ? p->ExistingVBar()->value() : 0;
}

void Window::CloseRequested() {
  // CloseHook has already refused the native close, so when CanClose says no the window simply
  // stays open.
  if (CanClose()) Destroy();
}

// ---------------------------------------------------------------------------------------------
// StaticText

namespace {
// A label that tells its StaticText when it goes away with its parent widget.
class LabelWidget : public QLabel, public Bridge {
 public:
  LabelWidget(Window* owner, QWidget* parent) : QLabel(parent), Bridge(owner) {}
};
}  // namespace

StaticText::StaticText(Window* parent, Rect rect, int textLimit)
    : Window(parent), rect_(rect), textLimit_(textLimit) {}

QWidget* StaticText::MakeWidget(QWidget* parentWidget) {
  auto* label = new LabelWidget(this, parentWidget);
  label->setGeometry(rect_.x, rect_.y, rect_.w, rect_.h);
  // Without this QLabel guesses the format, and text that looks like markup would be rendered
  // instead of shown as written.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (fixed_) label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Text and font choice are kept in this object, so settings made before creation, or before a
  // rebuild, reach the new label.
  label->setText(ToQ(text_));
  return label;
}

void StaticText::SetText(const std::string& text) {
  // A limit of 0 or less means no limit. With a limit of 5, "Network" is stored as "Netwo", and
  // Text() returns that cut form.
  text_ = textLimit_ > 0 && static_cast<int>(text.size()) > textLimit_ ? text.substr(0, textLimit_)
                                                                       : text;
  if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(ToQ(text_));
}

std::string StaticText::Text() const { return text_; }

void StaticText::UseFixedFont() {
  fixed_ = true;
  if (Widget()) Widget()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// ---------------------------------------------------------------------------------------------

void SetWaitCursor(bool wait) {
  static bool waiting = false;
  // Qt stacks override cursors, and each one set needs its own restore. Ignoring repeated calls
  // keeps at most one on the stack, so calls do not nest: after two with true, a single false
  // brings the normal cursor back.
  if (wait == waiting) return;
  waiting = wait;
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace kova
