// Dialogs from templates in dialog units, with their controls addressed by id.
#include "platform/Dialog.h"

#include <algorithm>
#include <map>

#include "platform/Interaction.h"
#include "platform/PlatformImpl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

namespace kova {

// ---------------------------------------------------------------------------------------------
// DialogWidget

DialogWidget::DialogWidget(Window* owner, QWidget* parent, bool child)
    : QDialog(parent), Bridge(owner) {
  // QDialog makes itself a window whatever it is given; a frame's client is a plain child.
  if (child)
    setWindowFlags(Qt::Widget);
  else
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QSize DialogWidget::sizeHint() const {
  return preferred.isValid() ? preferred : QDialog::sizeHint();
}

void DialogWidget::done(int r) { QDialog::done(r); }

void DialogWidget::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  PaintHook(this);
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
  if (KeyHook(e)) return;
  auto* dlg = dynamic_cast<Dialog*>(Owner());
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Escape is Cancel; a dialog inside a frame only reacts when it has a Cancel button.
    if (dlg && (!WidgetBridge::IsFrameClient(*dlg) || dlg->HasItem(IDCANCEL)))
      dlg->Command(IDCANCEL);
    return;
  }
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier && dlg) {
    dlg->HelpKey();
    return;
  }
  QDialog::keyPressEvent(e);
}

void DialogWidget::closeEvent(QCloseEvent* e) { CloseHook(e); }

void DialogWidget::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (auto* dlg = dynamic_cast<Dialog*>(Owner())) dlg->ArrangeControls();
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    auto* dlg = dynamic_cast<Dialog*>(Owner());
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && dlg) {
      dlg->HelpKey();
      return true;
    }
    // Return or Enter on a notifying list box's current entry.
    auto* list = qobject_cast<QListWidget*>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && list && list->property("kovaNotify").toBool() && list->currentItem() && dlg) {
      dlg->Command(list->property("kovaId").toInt());
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Dialog

struct Dialog::Impl {
  std::map<int, QPointer<QWidget>> controls;  // by id, while the native dialog exists
  QPointer<QTimer> timer;                     // StartTimer's, while the dialog is open
  // The controls of a resizable dialog that follow its size: their rectangles at the
  // template's size and their style flags.
  struct Placed {
    QPointer<QWidget> widget;
    QRect base;
    unsigned style;
  };
  std::vector<Placed> placed;
  QSize baseSize;
  QFont font;
  int avgW = 0, lineH = 0;

  template <class T>
  T* As(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : qobject_cast<T*>(it->second.data());
  }
  QWidget* Get(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second.data();
  }
};

Dialog::Dialog(Window* parent, const DialogTemplate& tmpl)
    : Window(parent), impl_(std::make_unique<Impl>()), tmpl_(tmpl) {
  SetCaption(tmpl.title);
  impl_->font = DialogFont(tmpl.fontPoints);
  impl_->avgW = AverageCharWidth(impl_->font);
  impl_->lineH = LineHeight(impl_->font);
}

Dialog::~Dialog() {
  delete impl_->timer.data();  // no tick may reach a dialog that is gone
  Destroy();
}

Rect Dialog::UnitsToPixels(int x, int y, int w, int h) const {
  // Rounded like MulDiv: base-unit pixels per 4 horizontal and 8 vertical units.
  auto sx = [this](int v) { return (v * impl_->avgW + 2) / 4; };
  auto sy = [this](int v) { return (v * impl_->lineH + 4) / 8; };
  return Rect{sx(x), sy(y), sx(w), sy(h)};
}

// ---------------------------------------------------------------------------------------------
// Controls from the template: one maker per control kind, found in a table by kind.

namespace {

// The template's text limit of an edit, kept on its widget for SetItemText.
constexpr char kLimitProperty[] = "kovaTextLimit";

Qt::Alignment TextAlign(unsigned style) {
  return (style & kCentred) ? Qt::AlignHCenter : (style & kRight) ? Qt::AlignRight : Qt::AlignLeft;
}

// What the makers share while one dialog's controls are made.
struct ControlBuild {
  Dialog* dialog;
  DialogWidget* widget;                // the parent of every control
  QButtonGroup* radioGroup = nullptr;  // radio buttons join it until the next kGroup control
  std::vector<QGroupBox*> groupBoxes;  // lowered behind the other controls once all exist
};

// A maker builds the control of one template entry; pixels is the control's rectangle, which
// a maker may adjust before the control is placed there.
using ControlMaker = QWidget* (*)(const ControlTemplate& c, Rect& pixels, ControlBuild& build);

// Clicks on a button reach the dialog's Command with the control's id while the dialog lives.
void ForwardClicks(QAbstractButton* button, int id, ControlBuild& build) {
  Dialog* dialog = build.dialog;
  DialogWidget* d = build.widget;
  QObject::connect(button, &QAbstractButton::clicked, d, [dialog, id, d]() {
    if (d->Owner()) dialog->Command(id);
  });
}

// The notifications of a kNotify (or watched) control reach the dialog's Command with its id:
// an edit's every text change, a list box's clicks on an entry (Return: see
// DialogWidget::eventFilter).
void ForwardChanges(QWidget* w, int id, Dialog* dialog, DialogWidget* d) {
  const auto forward = [dialog, id, d]() {
    if (d->Owner()) dialog->Command(id);
  };
  if (auto* e = qobject_cast<QLineEdit*>(w))
    QObject::connect(e, &QLineEdit::textChanged, d, forward);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    QObject::connect(l, &QListWidget::itemClicked, d, forward);
    l->setProperty("kovaNotify", true);
  }
}

QWidget* MakePushButton(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* b = new QPushButton(ToQ(c.text), build.widget);
  b->setDefault(c.kind == ControlKind::DefPushButton);
  // A button pressed through its access key takes the focus as a click does, so that the
  // focus is back on it when the dialog it opened closes.
  QObject::connect(b, &QAbstractButton::clicked, b, [b] { b->setFocus(Qt::OtherFocusReason); });
  ForwardClicks(b, c.id, build);
  return b;
}

// Radio buttons are automatic: each group is exclusive.
QWidget* MakeRadioButton(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* b = new QRadioButton(ToQ(c.text), build.widget);
  b->setAutoExclusive(false);
  if (!build.radioGroup) {
    build.radioGroup = new QButtonGroup(build.widget);
    build.radioGroup->setExclusive(true);
  }
  build.radioGroup->addButton(b);
  ForwardClicks(b, c.id, build);
  return b;
}

QWidget* MakeCheckBox(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* b = new QCheckBox(ToQ(c.text), build.widget);
  ForwardClicks(b, c.id, build);
  return b;
}

QWidget* MakeEdit(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* e = new QLineEdit(ToQ(c.text), build.widget);
  if (c.limit > 0) {
    e->setMaxLength(c.limit);
    e->setProperty(kLimitProperty, c.limit);
  }
  if (c.style & kNotify) ForwardChanges(e, c.id, build.dialog, build.widget);
  e->setReadOnly(c.style & kReadOnly);
  e->setAlignment(TextAlign(c.style) | Qt::AlignVCenter);
  e->setTextMargins(1, 0, 1, 0);
  return e;
}

QWidget* MakeStatic(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* l = new QLabel(ToQ(c.text), build.widget);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(TextAlign(c.style) | Qt::AlignTop);
  l->setWordWrap(c.h >= 16);  // two lines or more: the text wraps at words
  if (c.style & kBorder) {
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(TextAlign(c.style) | Qt::AlignVCenter);
  }
  return l;
}

QWidget* MakeGroupBox(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* g = new QGroupBox(ToQ(c.text), build.widget);
  build.groupBoxes.push_back(g);
  return g;
}

QWidget* MakeShade(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* f = new QFrame(build.widget);
  f->setFrameShape(c.w >= c.h ? QFrame::HLine : QFrame::VLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

QWidget* MakeListBox(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* l = new QListWidget(build.widget);
  l->setSelectionMode((c.style & kMultiSelect) ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
  l->setSortingEnabled(c.style & kSorted);
  l->setVerticalScrollBarPolicy((c.style & kVScroll) ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
  l->setUniformItemSizes(true);
  if (c.style & kNotify) ForwardChanges(l, c.id, build.dialog, build.widget);
  return l;
}

// The template's height includes the dropped list; the closed box is one line (14 units) high,
// or as high as the style needs.
QWidget* MakeComboBox(const ControlTemplate& c, Rect& pixels, ControlBuild& build) {
  auto* cb = new QComboBox(build.widget);
  cb->setEditable(false);
  cb->setProperty("kovaSorted", bool(c.style & kSorted));
  const int oneLine = build.dialog->UnitsToPixels(0, 0, 0, 14).h;
  pixels.h = std::max(cb->sizeHint().height(), std::min(pixels.h, oneLine));
  return cb;
}

// A read-only grid: no editing, no selection; rows one text line high.
QWidget* MakeTable(const ControlTemplate&, Rect&, ControlBuild& build) {
  auto* t = new QTableWidget(build.widget);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->setWordWrap(false);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  return t;
}

// A bordered picture; the text names a registered bitmap.
QWidget* MakeIconFrame(const ControlTemplate& c, Rect&, ControlBuild& build) {
  auto* l = new QLabel(build.widget);
  l->setFrameStyle(QFrame::Box | QFrame::Plain);
  l->setAlignment(Qt::AlignCenter);
  QPixmap pm = BitmapFor(c.text);
  if (!pm.isNull()) l->setPixmap(pm);
  return l;
}

struct MakerEntry {
  ControlKind kind;
  ControlMaker make;
};

QWidget* MakeProgressBar(const ControlTemplate&, Rect&, ControlBuild& build) {
  auto* bar = new QProgressBar(build.widget);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);  // the dialog says the percent in words
  return bar;
}

constexpr MakerEntry kMakers[] = {
    {ControlKind::PushButton, MakePushButton},
    {ControlKind::DefPushButton, MakePushButton},
    {ControlKind::RadioButton, MakeRadioButton},
    {ControlKind::CheckBox, MakeCheckBox},
    {ControlKind::Edit, MakeEdit},
    {ControlKind::Static, MakeStatic},
    {ControlKind::GroupBox, MakeGroupBox},
    {ControlKind::Shade, MakeShade},
    {ControlKind::ListBox, MakeListBox},
    {ControlKind::Table, MakeTable},
    {ControlKind::ComboBox, MakeComboBox},
    {ControlKind::IconFrame, MakeIconFrame},
    {ControlKind::ProgressBar, MakeProgressBar},
};

ControlMaker MakerFor(ControlKind kind) {
  for (const MakerEntry& entry : kMakers)
    if (entry.kind == kind) return entry.make;
  return nullptr;
}

}  // namespace

QWidget* Dialog::MakeWidget(QWidget* parentWidget) {
  bool child = WidgetBridge::IsFrameClient(*this);
  auto* d = new DialogWidget(this, parentWidget, child);
  d->setFont(impl_->font);
  if (!Caption().empty()) d->setWindowTitle(ToQ(Caption()));
  Rect size = UnitsToPixels(0, 0, tmpl_.width, tmpl_.height);
  d->preferred = QSize(size.w, size.h);
  if (child) {
    d->resize(size.w, size.h);
  } else if (tmpl_.resizable) {
    d->setMinimumSize(size.w, size.h);
    d->resize(size.w, size.h);
  } else {
    d->setFixedSize(size.w, size.h);
  }
  impl_->baseSize = QSize(size.w, size.h);
  impl_->placed.clear();

  impl_->controls.clear();
  ControlBuild build{this, d, nullptr, {}};
  // A static text with an access key ("&Name:") gives the keyboard focus to the next control
  // that takes it, as a label names the edit that follows it.
  QLabel* accessLabel = nullptr;
  for (const ControlTemplate& c : tmpl_.controls) {
    if (c.style & kGroup) build.radioGroup = nullptr;  // a new group starts here
    const ControlMaker make = MakerFor(c.kind);
    if (!make) continue;
    Rect r = UnitsToPixels(c.x, c.y, c.w, c.h);
    QWidget* w = make(c, r, build);
    w->setGeometry(r.x, r.y, r.w, r.h);
    if (accessLabel && (w->focusPolicy() & Qt::TabFocus)) {
      accessLabel->setBuddy(w);
      accessLabel = nullptr;
    }
    if (c.kind == ControlKind::Static && c.text.find('&') != std::string::npos)
      accessLabel = qobject_cast<QLabel*>(w);
    if (c.style & kDisabled) w->setEnabled(false);
    w->installEventFilter(d);
    constexpr unsigned kFollows = kGrowW | kGrowHalfW | kMoveX | kMoveHalfX | kGrowH;
    if (tmpl_.resizable && (c.style & kFollows))
      impl_->placed.push_back({w, QRect(r.x, r.y, r.w, r.h), c.style});
    if (c.id != -1) {
      w->setProperty("kovaId", c.id);
      if (!impl_->controls.count(c.id)) impl_->controls[c.id] = w;
    }
  }
  for (QGroupBox* g : build.groupBoxes) g->lower();  // frames behind the controls they surround
  return d;
}

int Dialog::Execute() { return Interaction::Current().ExecuteDialog(*this); }

int Dialog::RunModal() {
  if (Widget()) Destroy();  // every run starts from a fresh dialog and SetupWindow
  closed_ = false;
  result_ = IDCANCEL;
  modal_ = true;
  Create();
  auto* d = dynamic_cast<DialogWidget*>(Widget());
  if (!closed_ && d) {
    d->setWindowModality(Qt::ApplicationModal);
    d->exec();
  }
  if (!closed_) {
    closed_ = true;
    result_ = IDCANCEL;
  }
  modal_ = false;
  return result_;
}

void Dialog::CreateModeless() {
  closed_ = false;
  Create();
  if (!WidgetBridge::IsFrameClient(*this)) Show();
}

void Dialog::CloseDialog(int result) {
  result_ = result;
  closed_ = true;
  if (impl_->timer) impl_->timer->stop();
  if (modal_) {
    if (auto* d = dynamic_cast<DialogWidget*>(Widget())) d->done(result);
  } else {
    Destroy();
  }
}

void Dialog::CloseRequested() { Command(IDCANCEL); }

void Dialog::HelpKey() {
  if (HasItem(IDHELP) && IsItemEnabled(IDHELP)) Command(IDHELP);
}

void Dialog::Command(int id) {
  if (id == IDOK)
    Ok();
  else if (id == IDCANCEL)
    Cancel();
}

// --- controls ---

namespace {

// A one-line static text wider than its field is shortened, with the whole text as its tooltip,
// instead of being cut at both ends; the control keeps the whole text for GetItemText. A text
// holding a path loses the middle of the path, so that its beginning (the label) and the file
// name stay visible: "Input Node Data File: /home/a…/iris.dat". Other texts (a long network
// name) show their beginning and an ellipsis.
constexpr char kFullText[] = "kovaFullText";

QString Shortened(const QString& text, const QFontMetrics& fm, int room) {
  const int slash = text.lastIndexOf('/');
  if (slash < 0) return fm.elidedText(text, Qt::ElideRight, room);
  const QString tail = QChar(0x2026) + text.mid(slash);
  const int headRoom = room - fm.horizontalAdvance(tail);
  if (headRoom <= 0) return fm.elidedText(text, Qt::ElideMiddle, room);
  QString head = text.left(slash);
  while (!head.isEmpty() && fm.horizontalAdvance(head) > headRoom) head.chop(1);
  return head + tail;
}

void SetLabelText(QLabel* l, const QString& text) {
  l->setProperty(kFullText, text);
  const int room = l->contentsRect().width() - 2 * l->margin() - 2;
  const QFontMetrics fm(l->font());
  if (l->wordWrap() || text.contains('\n') || room <= 0 || fm.horizontalAdvance(text) <= room) {
    l->setText(text);
    l->setToolTip(QString());
    return;
  }
  l->setText(Shortened(text, fm, room));
  l->setToolTip(text);
}

QString LabelText(const QLabel* l) {
  const QVariant full = l->property(kFullText);
  return full.isValid() ? full.toString() : l->text();
}

}  // namespace

void Dialog::SetItemText(int id, const std::string& text) {
  QWidget* w = impl_->Get(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // Typing stops at the template's limit; a longer text set here is shown whole (never cut),
    // and typing cannot lengthen it.
    const QString q = ToQ(text);
    if (const int limit = e->property(kLimitProperty).toInt(); limit > 0)
      e->setMaxLength(std::max(limit, int(q.size())));
    e->setText(q);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    SetLabelText(l, ToQ(text));
  } else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(ToQ(text));
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(ToQ(text));
  else if (auto* c = qobject_cast<QComboBox*>(w))
    c->setCurrentIndex(c->findText(ToQ(text)));
}

void Dialog::SetItemValue(int id, int value) {
  if (auto* bar = impl_->As<QProgressBar>(id)) bar->setValue(value);
}

int Dialog::ItemValue(int id) const {
  const auto* bar = impl_->As<QProgressBar>(id);
  return bar ? bar->value() : -1;
}

void Dialog::StartTimer(int ms) {
  if (!Widget()) return;
  delete impl_->timer.data();
  impl_->timer = new QTimer(Widget());  // goes with the dialog's widget at the latest
  QObject::connect(impl_->timer, &QTimer::timeout, Widget(), [this] { TimerTick(); });
  impl_->timer->start(ms);
}

std::string Dialog::GetItemText(int id) const {
  QWidget* w = impl_->Get(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQ(e->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return FromQ(LabelText(l));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return FromQ(g->title());
  if (auto* c = qobject_cast<QComboBox*>(w)) return FromQ(c->currentText());
  if (auto* l = qobject_cast<QListWidget*>(w))
    return l->currentItem() ? FromQ(l->currentItem()->text()) : std::string();
  return std::string();
}

void Dialog::CheckItem(int id, bool checked) {
  auto* b = impl_->As<QAbstractButton>(id);
  if (!b) return;
  QButtonGroup* g = b->group();
  // An exclusive group refuses to uncheck its checked button; step out of it for that.
  if (g && !checked) g->setExclusive(false);
  b->setChecked(checked);
  if (g && !checked) g->setExclusive(true);
}

bool Dialog::IsItemChecked(int id) const {
  auto* b = impl_->As<QAbstractButton>(id);
  return b && b->isChecked();
}

void Dialog::EnableItem(int id, bool enabled) {
  if (QWidget* w = impl_->Get(id)) w->setEnabled(enabled);
}

bool Dialog::IsItemEnabled(int id) const {
  QWidget* w = impl_->Get(id);
  return w && w->isEnabled();
}

void Dialog::FocusItem(int id) {
  if (QWidget* w = impl_->Get(id)) w->setFocus(Qt::OtherFocusReason);
}

void Dialog::SelectItemText(int id) {
  if (auto* e = impl_->As<QLineEdit>(id)) e->selectAll();
}

std::string Dialog::SelectedItemText(int id) const {
  auto* e = impl_->As<QLineEdit>(id);
  return e ? FromQ(e->selectedText()) : std::string();
}

int Dialog::FocusedItem() const {
  if (!Widget()) return -1;
  for (QWidget* w = Widget()->focusWidget(); w && w != Widget(); w = w->parentWidget()) {
    QVariant v = w->property("kovaId");
    if (v.isValid()) return v.toInt();
  }
  return -1;
}

bool Dialog::HasItem(int id) const {
  if (Widget()) return impl_->Get(id) != nullptr;
  return std::any_of(tmpl_.controls.begin(), tmpl_.controls.end(),
                     [id](const ControlTemplate& c) { return c.id == id; });
}

void Dialog::ArrangeControls() {
  if (!Widget() || impl_->placed.empty()) return;
  const int dw = std::max(0, Widget()->width() - impl_->baseSize.width());
  const int dh = std::max(0, Widget()->height() - impl_->baseSize.height());
  for (const Impl::Placed& p : impl_->placed) {
    if (!p.widget) continue;
    QRect r = p.base;
    if (p.style & kMoveX) r.translate(dw, 0);
    if (p.style & kMoveHalfX) r.translate(dw / 2, 0);
    if (p.style & kGrowW) r.setWidth(r.width() + dw);
    if (p.style & kGrowHalfW) r.setWidth(r.width() + dw / 2);
    if (p.style & kGrowH) r.setHeight(r.height() + dh);
    p.widget->setGeometry(r);
  }
}

void Dialog::SetItemTip(int id, const std::string& tip) {
  if (QWidget* w = impl_->Get(id)) w->setToolTip(ToQ(tip));
}

std::string Dialog::ItemTip(int id) const {
  QWidget* w = impl_->Get(id);
  return w ? FromQ(w->toolTip()) : std::string();
}

void Dialog::WatchItem(int id) {
  auto* d = Widget() ? dynamic_cast<DialogWidget*>(Widget()) : nullptr;
  if (QWidget* w = impl_->Get(id); w && d) ForwardChanges(w, id, this, d);
}

namespace {

// The cell shades of the column marks: a light blue for inputs, a light orange for targets,
// a light violet for a column that is both.
QColor MarkColour(unsigned marks) {
  if (marks == (kColumnInput | kColumnTarget)) return QColor(0xe0, 0xd0, 0xf4);
  if (marks & kColumnInput) return QColor(0xcc, 0xe0, 0xff);
  if (marks & kColumnTarget) return QColor(0xff, 0xe0, 0xb8);
  return QColor();
}

}  // namespace

void Dialog::SetTable(int id, const std::vector<std::string>& heads,
                      const std::vector<std::vector<std::string>>& rows) {
  auto* t = impl_->As<QTableWidget>(id);
  if (!t) return;
  t->clear();
  t->setColumnCount(int(heads.size()));
  t->setRowCount(int(rows.size()));
  QStringList labels;
  for (const std::string& h : heads) labels << ToQ(h);
  t->setHorizontalHeaderLabels(labels);
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < int(heads.size()); ++c) {
      const std::string text = c < int(rows[size_t(r)].size()) ? rows[size_t(r)][size_t(c)] : "";
      auto* item = new QTableWidgetItem(ToQ(text));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      t->setItem(r, c, item);
    }
  for (int c = 0; c < int(heads.size()); ++c) t->horizontalHeaderItem(c)->setData(Qt::UserRole, 0u);
  t->resizeColumnsToContents();
}

void Dialog::MarkTableColumn(int id, int column, unsigned marks) {
  auto* t = impl_->As<QTableWidget>(id);
  if (!t || column < 0 || column >= t->columnCount()) return;
  t->horizontalHeaderItem(column)->setData(Qt::UserRole, marks);
  const QColor shade = MarkColour(marks);
  for (int r = 0; r < t->rowCount(); ++r)
    if (QTableWidgetItem* item = t->item(r, column))
      item->setBackground(shade.isValid() ? QBrush(shade) : QBrush());
}

int Dialog::TableRowCount(int id) const {
  auto* t = impl_->As<QTableWidget>(id);
  return t ? t->rowCount() : 0;
}

int Dialog::TableColumnCount(int id) const {
  auto* t = impl_->As<QTableWidget>(id);
  return t ? t->columnCount() : 0;
}

std::string Dialog::TableHead(int id, int column) const {
  auto* t = impl_->As<QTableWidget>(id);
  QTableWidgetItem* item = t ? t->horizontalHeaderItem(column) : nullptr;
  return item ? FromQ(item->text()) : std::string();
}

std::string Dialog::TableText(int id, int row, int column) const {
  auto* t = impl_->As<QTableWidget>(id);
  QTableWidgetItem* item = t ? t->item(row, column) : nullptr;
  return item ? FromQ(item->text()) : std::string();
}

unsigned Dialog::TableColumnMarks(int id, int column) const {
  auto* t = impl_->As<QTableWidget>(id);
  QTableWidgetItem* item = t ? t->horizontalHeaderItem(column) : nullptr;
  return item ? item->data(Qt::UserRole).toUInt() : 0u;
}

void Dialog::ClearList(int id) {
  if (auto* l = impl_->As<QListWidget>(id))
    l->clear();
  else if (auto* c = impl_->As<QComboBox>(id))
    c->clear();
}

void Dialog::AddString(int id, const std::string& text) {
  if (auto* l = impl_->As<QListWidget>(id)) {
    l->addItem(ToQ(text));
  } else if (auto* c = impl_->As<QComboBox>(id)) {
    int at = c->count();
    if (c->property("kovaSorted").toBool()) {
      at = 0;
      while (at < c->count() && c->itemText(at).compare(ToQ(text), Qt::CaseInsensitive) <= 0) ++at;
    }
    c->insertItem(at, ToQ(text));
  }
}

void Dialog::AddStrings(int id, const std::vector<std::string>& texts) {
  auto* l = impl_->As<QListWidget>(id);
  if (!l) {
    for (const std::string& text : texts) AddString(id, text);
    return;
  }
  QStringList list;
  list.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) list.push_back(ToQ(text));
  l->addItems(list);
}

int Dialog::ListCount(int id) const {
  if (auto* l = impl_->As<QListWidget>(id)) return l->count();
  if (auto* c = impl_->As<QComboBox>(id)) return c->count();
  return 0;
}

std::string Dialog::ListString(int id, int index) const {
  if (auto* l = impl_->As<QListWidget>(id))
    return index >= 0 && index < l->count() ? FromQ(l->item(index)->text()) : std::string();
  if (auto* c = impl_->As<QComboBox>(id))
    return index >= 0 && index < c->count() ? FromQ(c->itemText(index)) : std::string();
  return std::string();
}

int Dialog::GetSelIndex(int id) const {
  if (auto* l = impl_->As<QListWidget>(id)) {
    if (l->selectionMode() == QAbstractItemView::SingleSelection)
      return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
    return l->currentItem() ? l->currentRow() : -1;
  }
  if (auto* c = impl_->As<QComboBox>(id)) return c->currentIndex();
  return -1;
}

void Dialog::SetSelIndex(int id, int index) {
  if (auto* l = impl_->As<QListWidget>(id)) {
    if (index < 0 || index >= l->count()) {
      l->clearSelection();
      l->setCurrentRow(-1);
    } else {
      l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
  } else if (auto* c = impl_->As<QComboBox>(id)) {
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  }
}

std::vector<int> Dialog::GetSelIndices(int id) const {
  std::vector<int> out;
  // From the selection model rather than item by item, which takes seconds in a list of a
  // hundred thousand entries.
  if (auto* l = impl_->As<QListWidget>(id))
    for (const QModelIndex& index : l->selectionModel()->selectedIndexes())
      out.push_back(index.row());
  std::sort(out.begin(), out.end());
  return out;
}

void Dialog::SetSel(int id, int index, bool selected) {
  auto* l = impl_->As<QListWidget>(id);
  if (!l || index < 0 || index >= l->count()) return;
  l->item(index)->setSelected(selected);
}

void Dialog::SetCaretIndex(int id, int index) {
  auto* l = impl_->As<QListWidget>(id);
  if (!l || index < 0 || index >= l->count()) return;
  l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

void Dialog::Press(int id) {
  QWidget* w = impl_->Get(id);
  if (!w || !w->isEnabled()) return;
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->click();  // toggles as a click would
  else
    Command(id);
}

}  // namespace kova
