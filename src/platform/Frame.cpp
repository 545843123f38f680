// FrameWindow and DecoratedFrame over QMainWindow: the client in the middle, and for decorated
// frames a menu bar, a tool bar of 16 x 16 buttons and a message bar that shows hints.
#include "platform/Frame.h"

#include <algorithm>

#include "platform/PlatformImpl.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace kova {

// ---------------------------------------------------------------------------------------------
// FrameWidget

FrameWidget::FrameWidget(Window* owner, QWidget* parent) : QMainWindow(parent), Bridge(owner) {
  setContextMenuPolicy(Qt::PreventContextMenu);  // no "hide the tool bar" menu
}

QSize FrameWidget::sizeHint() const {
  return preferred.isValid() ? preferred : QMainWindow::sizeHint();
}

void FrameWidget::closeEvent(QCloseEvent* e) { CloseHook(e); }

bool FrameWidget::event(QEvent* e) {
  // Hints are shown by the decorated frame itself, never by Qt's status tips.
  if (e->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(e);
}

// ---------------------------------------------------------------------------------------------
// FrameWindow

FrameWindow::FrameWindow(Window* parent, const std::string& title, std::unique_ptr<Window> client,
                         bool shrinkToClient)
    : Window(parent), client_(std::move(client)), shrink_(shrinkToClient) {
  SetCaption(title);
  if (client_) WidgetBridge::SetFrameClient(*client_, this);
}

FrameWindow::~FrameWindow() {
  // The client goes before the frame's widget, so it never sees a dead parent.
  client_.reset();
}

// Derives the window flags from the two switches, with bare tested first: a bare frame is a
// frameless splash screen whatever closeEnabled says.
static void ApplyFrameFlags(QWidget* w, bool closeEnabled, bool bare) {
  // Read before the flags change, because setWindowFlags hides a visible widget; without the
  // show() below, an open frame would vanish when its close box is switched on or off.
  bool wasVisible = w->isVisible();
  Qt::WindowFlags flags;
  if (bare) {
    flags = Qt::SplashScreen | Qt::FramelessWindowHint;
  } else if (!closeEnabled) {
    // CustomizeWindowHint turns off the default title-bar set, so the listed hints are what the
    // window gets: title, system menu, minimize and maximize, but no close button.
    flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
  } else {
    flags = Qt::Window;
  }
  if (w->windowFlags() == flags) return;
  w->setWindowFlags(flags);
  if (wasVisible) w->show();
}

namespace {

// Calls dismissed at a mouse press or a key press on the widgets it watches.
class DismissFilter : public QObject {
 public:
  DismissFilter(QObject* parent, std::function<void()> dismissed)
      : QObject(parent), dismissed_(std::move(dismissed)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Returning true swallows the press, so the click or key that dismisses the window does not
    // also act on the widget under it. With an empty callback the events pass through untouched.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) && dismissed_) {
      dismissed_();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> dismissed_;
};

}  // namespace

// Builds the native frame from what the setters stored earlier: flags and icon first, then the
// client inside it, then the size, which depends on the client's hint.
QWidget* FrameWindow::MakeWidget(QWidget* parentWidget) {
  auto* f = new FrameWidget(this, parentWidget);
  AttachWidget(f);  // the client's SetupWindow may look at its frame
  ApplyFrameFlags(f, closeEnabled_, bare_);
  if (!icon_.empty()) SetIcon(icon_);
  if (client_) {
    // CreateIn has to come first, since it gives the client the widget that the next two lines
    // use.
    WidgetBridge::CreateIn(*client_, f);
    f->setCentralWidget(client_->Widget());
    client_->Widget()->show();
  }
  if (bare_ && dismissed_) {
    // The frame and the client's widget are both watched, because a press on the client is
    // delivered to the client's widget first. StrongFocus lets the frame itself take key presses.
    auto* filter = new DismissFilter(f, dismissed_);
    f->installEventFilter(filter);
    if (client_ && client_->Widget()) client_->Widget()->installEventFilter(filter);
    f->setFocusPolicy(Qt::StrongFocus);
  }
  // A client without a usable size hint gives an invalid QSize, and the frame then opens at 640 x
  // 480 unless it was asked to shrink to its client.
  QSize hint = client_ && client_->Widget() ? client_->Widget()->sizeHint() : QSize();
  if (hint.isValid() || shrink_)
    f->resize(f->sizeHint());
  else
    f->resize(640, 480);
  return f;
}

void FrameWindow::SetIcon(const std::string& name) {
  // Kept even without a widget, so that MakeWidget can apply it and a frame created again gets its
  // icon back.
  icon_ = name;
  if (!Widget()) return;
  QPixmap pm = BitmapFor(name);
  if (!pm.isNull()) Widget()->setWindowIcon(QIcon(pm));
}

void FrameWindow::SetCloseEnabled(bool enabled) {
  closeEnabled_ = enabled;
  if (Widget()) ApplyFrameFlags(Widget(), closeEnabled_, bare_);
}

void FrameWindow::SetBare(std::function<void()> dismissed) {
  bare_ = true;
  dismissed_ = std::move(dismissed);
  if (Widget()) ApplyFrameFlags(Widget(), closeEnabled_, bare_);
}

void FrameWindow::CloseRequested() {
  // The flags merely remove the button; a close request can still arrive another way, such as from
  // the keyboard, and is dropped here.
  if (!closeEnabled_) return;
  Window::CloseRequested();
}

// ---------------------------------------------------------------------------------------------
// DecoratedFrame

namespace {

// Keeps the lasting text and a temporary hint apart. With SetText("Ready"), ShowHint("Opens a
// file"), SetText("Saved"), the hint stays visible throughout, and Restore() then shows "Saved",
// not "Ready".
class HintBar : public MessageBar {
 public:
  void SetText(const std::string& text) override {
    text_ = text;
    Apply();
  }
  std::string Text() const override { return text_; }
  std::string Shown() const override { return hintOn_ ? hint_ : text_; }
  void ShowHint(const std::string& hint) {
    hint_ = hint;
    hintOn_ = true;
    Apply();
  }
  void Restore() {
    hintOn_ = false;
    Apply();
  }
  // Shows the current text at once, so text set before the window existed appears when the label
  // arrives. Null detaches the bar, which goes on storing texts.
  void SetLabel(QLabel* label) {
    label_ = label;
    Apply();
  }

 private:
  void Apply() {
    if (label_) label_->setText(ToQ(Shown()));
  }
  std::string text_, hint_;
  bool hintOn_ = false;
  QPointer<QLabel> label_;
};

// A function-local static is built on first use, so a frame constructed during static
// initialization still finds the list ready.
std::vector<DecoratedFrame*>& Registry() {
  static std::vector<DecoratedFrame*> all;
  return all;
}

// Shows the hint of a tool-bar button while the pointer is over it.
class HintFilter : public QObject {
 public:
  HintFilter(QObject* parent, HintBar* bar, int id) : QObject(parent), bar_(bar), id_(id) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Enter)
      bar_->ShowHint(LoadString(id_));
    else if (e->type() == QEvent::Leave)
      bar_->Restore();
    // The event is passed on, so the button keeps its normal hover behaviour.
    return QObject::eventFilter(o, e);
  }

 private:
  // Not owned: it points into the Impl of the frame, while the filter belongs to a button.
  // Unhook() deletes the filters so that none is left using a destroyed bar.
  HintBar* bar_;
  int id_;
};

}  // namespace

// State in two halves: the command ids, their states and shortcuts outlast the native window and
// are filled before it exists; the members from frame on describe one native window and are reset
// by MakeWidget.
struct DecoratedFrame::Impl {
  DecoratedFrame* self = nullptr;
  HintBar bar;
  std::vector<int> ids;         // every command of the menu and the tool bar, once
  std::map<int, bool> enabled;  // state after the last enabler pass
  std::map<int, bool> checked;
  std::map<int, std::string> shortcuts;
  // While the native window exists:
  QPointer<FrameWidget> frame;
  std::map<int, QAction*> actions;
  std::vector<QMenu*> menus;
  QMenuBar* corner = nullptr;
  QToolBar* toolBar = nullptr;
  // QPointers, because a filter is deleted with its button when the tool bar is rebuilt; its entry
  // then reads null, and deleting null in Unhook() is harmless.
  std::vector<QPointer<HintFilter>> filters;

  // Cuts every link from the native widgets back to this object (they may outlive it while
  // their deletion is deferred).
  void Unhook() {
    if (!frame) return;
    // The lambdas were connected with frame as their context object, which is why naming frame as
    // the receiver finds and cuts them.
    for (auto& [id, a] : actions) QObject::disconnect(a, nullptr, frame, nullptr);
    for (QMenu* m : menus) QObject::disconnect(m, nullptr, frame, nullptr);
    for (auto& f : filters) delete f.data();
    filters.clear();
    bar.SetLabel(nullptr);
  }

  void Note(int id, bool grayed) {
    // The first mention of an id decides its initial state. An item grayed in the menu stays
    // grayed when SetToolBar notes the same id with grayed = false. Id 0 is a separator, not a
    // command.
    if (id == 0 || std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    enabled[id] = !grayed;
    checked[id] = false;
  }
  void Apply(int id) {
    auto it = actions.find(id);
    if (it == actions.end()) return;
    QAction* a = it->second;
    a->setEnabled(enabled[id]);
    // An item shows a check mark only while it is checked.
    a->setCheckable(checked[id]);
    // Triggering a checkable QAction toggles it by itself; the next pass through here puts back
    // the state the enabler reported.
    a->setChecked(checked[id]);
  }
  bool Alive() const { return frame && frame->Owner(); }

  // Menu and tool bar share one QAction per id, so a single Apply(id) updates both places. An
  // empty text means "keep the text it has".
  QAction* ActionFor(int id, const std::string& text) {
    auto it = actions.find(id);
    if (it != actions.end()) {
      if (!text.empty()) it->second->setText(ToQ(text));
      return it->second;
    }
    auto* a = new QAction(ToQ(text), frame);
    a->setIconVisibleInMenu(false);  // tool-bar pictures stay on the tool bar
    // The frame holds every action, so its shortcut works whether or not a menu is open.
    frame->addAction(a);
    if (auto keys = shortcuts.find(id); keys != shortcuts.end())
      a->setShortcut(QKeySequence(ToQ(keys->second)));
    // The target is looked up when the action fires, not when it is built, so changing the target
    // needs no rebuild.
    QObject::connect(a, &QAction::triggered, frame, [this, id]() {
      if (Alive() && self->Target()) self->Target()->Command(id);
    });
    // Must precede Apply(id), which finds the action through this map and does nothing for an id
    // it lacks.
    actions[id] = a;
    Apply(id);
    return a;
  }

  // Can run repeatedly on the same frame: the popups are thrown away and made again, while the
  // QActions stay in the map and are reused by ActionFor.
  void BuildMenu() {
    QMenuBar* mb = frame->menuBar();
    mb->setNativeMenuBar(false);  // the Help popup must sit at the right end inside the window
    mb->clear();
    // Deferred deletion, so a menu that is still delivering a signal is not destroyed in the
    // middle of it.
    for (QMenu* m : menus) m->deleteLater();
    menus.clear();
    if (corner) {
      mb->setCornerWidget(nullptr, Qt::TopRightCorner);
      corner->deleteLater();
      corner = nullptr;
    }
    for (const MenuPopup& p : self->Menu()) {
      QMenuBar* host = mb;
      if (p.rightAligned) {
        if (!corner) {
          corner = new QMenuBar(mb);
          corner->setNativeMenuBar(false);
          mb->setCornerWidget(corner, Qt::TopRightCorner);
        }
        host = corner;
      }
      QMenu* m = new QMenu(ToQ(p.text), host);
      host->addMenu(m);
      menus.push_back(m);
      // Refreshes the commands just before the popup appears, so its items show current enabled
      // and checked states.
      QObject::connect(m, &QMenu::aboutToShow, frame, [this]() {
        if (Alive()) self->UpdateCommands();
      });
      QObject::connect(m, &QMenu::aboutToHide, frame, [this]() {
        if (Alive()) bar.Restore();
      });
      QObject::connect(m, &QMenu::hovered, frame, [this](QAction* a) {
        if (!Alive() || !self->track_) return;
        // Qt reports the hovered QAction, not the command id, so the map is searched backwards for
        // it.
        for (auto& [id, act] : actions)
          if (act == a) bar.ShowHint(LoadString(id));
      });
      for (const MenuItem& item : p.items) {
        if (item.separator || item.id == 0)
          m->addSeparator();
        else
          m->addAction(ActionFor(item.id, item.text));
      }
    }
    // The corner bar was put in place while still empty, so its size is worked out again once its
    // popups are in.
    if (corner) corner->adjustSize();
  }

  void BuildToolBar() {
    if (toolBar) {
      frame->removeToolBar(toolBar);
      toolBar->deleteLater();
      toolBar = nullptr;
    }
    // An empty gadget list leaves toolBar null, and ToolBarWidth() then returns 0.
    if (self->ToolBarGadgets().empty()) return;
    toolBar = new QToolBar(frame);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    frame->addToolBar(Qt::TopToolBarArea, toolBar);
    for (int id : self->ToolBarGadgets()) {
      if (id == 0) {
        auto* gap = new QWidget(toolBar);
        gap->setFixedWidth(6);  // a separator gadget: blank space
        toolBar->addWidget(gap);
        continue;
      }
      // A command already in the menu passes an empty string and keeps its menu text; one that is
      // on the tool bar alone takes its string resource as text.
      QAction* a = ActionFor(id, actions.count(id) ? std::string() : LoadString(id));
      QPixmap pm = BitmapFor(id);
      if (!pm.isNull()) a->setIcon(QIcon(pm));
      toolBar->addAction(a);
      if (QWidget* button = toolBar->widgetForAction(a)) {
        button->setToolTip(QString());
        auto* filter = new HintFilter(button, &bar, id);
        button->installEventFilter(filter);
        filters.push_back(filter);
      }
    }
  }
};

DecoratedFrame::DecoratedFrame(Window* parent, const std::string& title,
                               std::unique_ptr<Window> client, bool trackMenuSelection)
    : FrameWindow(parent, title, std::move(client), false),
      impl_(std::make_unique<Impl>()),
      track_(trackMenuSelection) {
  impl_->self = this;
  Registry().push_back(this);
}

DecoratedFrame::~DecoratedFrame() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Links are cut before Destroy(), and both happen while impl_ still exists, so no late signal or
  // hover event reaches a frame that is half destroyed.
  impl_->Unhook();
  Destroy();
}

const std::vector<DecoratedFrame*>& DecoratedFrame::All() { return Registry(); }

MessageBar& DecoratedFrame::Bar() { return impl_->bar; }

void DecoratedFrame::SetMenu(const MenuTemplate& menu) {
  // Stored before BuildMenu runs. Before the window exists this just records the commands, and
  // MakeWidget builds the menu later.
  menu_ = menu;
  for (const MenuPopup& p : menu_)
    for (const MenuItem& item : p.items)
      if (!item.separator) impl_->Note(item.id, item.grayed);
  if (impl_->Alive()) impl_->BuildMenu();
}

void DecoratedFrame::SetShortcut(int id, const std::string& keys) {
  impl_->shortcuts[id] = keys;
  if (auto it = impl_->actions.find(id); it != impl_->actions.end())
    it->second->setShortcut(QKeySequence(ToQ(keys)));
}

std::string DecoratedFrame::Shortcut(int id) const {
  auto it = impl_->shortcuts.find(id);
  return it == impl_->shortcuts.end() ? std::string() : it->second;
}

void DecoratedFrame::SetToolBar(const std::vector<int>& gadgets) {
  gadgets_ = gadgets;
  for (int id : gadgets_) impl_->Note(id, false);
  if (impl_->Alive()) impl_->BuildToolBar();
}

QWidget* DecoratedFrame::MakeWidget(QWidget* parentWidget) {
  auto* f = static_cast<FrameWidget*>(FrameWindow::MakeWidget(parentWidget));
  // Must run before frame is replaced, since it disconnects from the old one. The old actions are
  // children of that old frame, so clearing the map below does not leak them.
  impl_->Unhook();  // a widget built before (Destroy, then Create again)
  impl_->frame = f;
  impl_->actions.clear();
  impl_->menus.clear();
  impl_->corner = nullptr;
  impl_->toolBar = nullptr;
  // The menu goes first so that shared commands get their menu text; BuildToolBar then finds those
  // actions and leaves the text alone.
  impl_->BuildMenu();
  impl_->BuildToolBar();

  auto* label = new QLabel(f);
  label->setTextFormat(Qt::PlainText);
  label->setContentsMargins(4, 0, 4, 0);
  f->statusBar()->addWidget(label, 1);
  f->statusBar()->setSizeGripEnabled(false);
  impl_->bar.SetLabel(label);
  // Sized a second time, because the base class measured the frame before the menu, tool bar and
  // message bar were added.
  if (Client() && Client()->Widget() && Client()->Widget()->sizeHint().isValid())
    f->resize(f->sizeHint());
  return f;
}

// Asks the target about each known command with a fresh enabler. Without a target the last known
// states stay and are applied again.
void DecoratedFrame::UpdateCommands() {
  for (int id : impl_->ids) {
    CommandEnabler ce(id);
    if (target_) {
      target_->EnableCommand(ce);
      impl_->enabled[id] = ce.Enabled();
      impl_->checked[id] = ce.Checked();
    }
    impl_->Apply(id);
  }
}

bool DecoratedFrame::IsCommandEnabled(int id) const {
  auto it = impl_->enabled.find(id);
  return it != impl_->enabled.end() && it->second;
}

bool DecoratedFrame::IsCommandChecked(int id) const {
  auto it = impl_->checked.find(id);
  return it != impl_->checked.end() && it->second;
}

bool DecoratedFrame::HasCommand(int id) const {
  return id != 0 && std::find(impl_->ids.begin(), impl_->ids.end(), id) != impl_->ids.end();
}

// Works from the stored state rather than a QAction, so it needs no native window. Refreshing
// first means a command the target has just disabled is not run.
void DecoratedFrame::Trigger(int id) {
  if (!HasCommand(id)) return;
  UpdateCommands();  // as when the menu opens
  if (IsCommandEnabled(id) && target_) target_->Command(id);
}

void DecoratedFrame::Highlight(int id) {
  if (HasCommand(id))
    impl_->bar.ShowHint(LoadString(id));
  else
    impl_->bar.Restore();
}

std::vector<int> DecoratedFrame::ToolBarGadgets() const { return gadgets_; }

int DecoratedFrame::ToolBarWidth() const {
  // toolBar is a plain pointer that dies with the frame, so it is trusted only while the QPointer
  // to the frame is still set.
  const QToolBar* bar = impl_ && impl_->frame ? impl_->toolBar : nullptr;
  if (!bar) return 0;
  const QMargins margins = impl_->frame->contentsMargins();
  return bar->sizeHint().width() + margins.left() + margins.right();
}

}  // namespace kova
