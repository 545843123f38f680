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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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
  QDialog::keyPressEvent(e);
}

void DialogWidget::closeEvent(QCloseEvent* e) { CloseHook(e); }

// ---------------------------------------------------------------------------------------------
// Dialog

struct Dialog::Impl {
  std::map<int, QPointer<QWidget>> controls;  // by id, while the native dialog exists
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

Dialog::~Dialog() { Destroy(); }

Rect Dialog::UnitsToPixels(int x, int y, int w, int h) const {
  // Rounded like MulDiv: base-unit pixels per 4 horizontal and 8 vertical units.
  auto sx = [this](int v) { return (v * impl_->avgW + 2) / 4; };
  auto sy = [this](int v) { return (v * impl_->lineH + 4) / 8; };
  return Rect{sx(x), sy(y), sx(w), sy(h)};
}

static Qt::Alignment TextAlign(unsigned style) {
  Qt::Alignment h = (style & kCentred) ? Qt::AlignHCenter
                    : (style & kRight) ? Qt::AlignRight
                                       : Qt::AlignLeft;
  return h;
}

QWidget* Dialog::MakeWidget(QWidget* parentWidget) {
  bool child = WidgetBridge::IsFrameClient(*this);
  auto* d = new DialogWidget(this, parentWidget, child);
  d->setFont(impl_->font);
  if (!Caption().empty()) d->setWindowTitle(ToQ(Caption()));
  Rect size = UnitsToPixels(0, 0, tmpl_.width, tmpl_.height);
  d->preferred = QSize(size.w, size.h);
  if (child)
    d->resize(size.w, size.h);
  else
    d->setFixedSize(size.w, size.h);

  impl_->controls.clear();
  QButtonGroup* group = nullptr;
  std::vector<QGroupBox*> boxes;
  for (const ControlTemplate& c : tmpl_.controls) {
    if (c.style & kGroup) group = nullptr;  // a new group starts here
    QWidget* w = nullptr;
    int id = c.id;
    switch (c.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton: {
        auto* b = new QPushButton(ToQ(c.text), d);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        QObject::connect(b, &QPushButton::clicked, d, [this, id, d]() {
          if (d->Owner()) Command(id);
        });
        w = b;
        break;
      }
      case ControlKind::RadioButton: {
        auto* b = new QRadioButton(ToQ(c.text), d);
        b->setAutoExclusive(false);
        if (!group) {
          group = new QButtonGroup(d);
          group->setExclusive(true);
        }
        group->addButton(b);
        QObject::connect(b, &QRadioButton::clicked, d, [this, id, d]() {
          if (d->Owner()) Command(id);
        });
        w = b;
        break;
      }
      case ControlKind::CheckBox: {
        auto* b = new QCheckBox(ToQ(c.text), d);
        QObject::connect(b, &QCheckBox::clicked, d, [this, id, d]() {
          if (d->Owner()) Command(id);
        });
        w = b;
        break;
      }
      case ControlKind::Edit: {
        auto* e = new QLineEdit(ToQ(c.text), d);
        if (c.limit > 0) e->setMaxLength(c.limit);
        e->setReadOnly(c.style & kReadOnly);
        e->setAlignment(TextAlign(c.style) | Qt::AlignVCenter);
        e->setTextMargins(1, 0, 1, 0);
        w = e;
        break;
      }
      case ControlKind::Static: {
        auto* l = new QLabel(ToQ(c.text), d);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(TextAlign(c.style) | Qt::AlignTop);
        l->setWordWrap(c.h >= 16);  // two lines or more: the text wraps at words
        if (c.style & kBorder) {
          l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
          l->setAlignment(TextAlign(c.style) | Qt::AlignVCenter);
        }
        w = l;
        break;
      }
      case ControlKind::GroupBox: {
        auto* g = new QGroupBox(ToQ(c.text), d);
        boxes.push_back(g);
        w = g;
        break;
      }
      case ControlKind::Shade: {
        auto* f = new QFrame(d);
        f->setFrameShape(c.w >= c.h ? QFrame::HLine : QFrame::VLine);
        f->setFrameShadow(QFrame::Sunken);
        w = f;
        break;
      }
      case ControlKind::ListBox: {
        auto* l = new QListWidget(d);
        l->setSelectionMode((c.style & kMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        l->setSortingEnabled(c.style & kSorted);
        l->setVerticalScrollBarPolicy((c.style & kVScroll) ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
        l->setUniformItemSizes(true);
        w = l;
        break;
      }
      case ControlKind::ComboBox: {
        auto* cb = new QComboBox(d);
        cb->setEditable(false);
        cb->setProperty("kovaSorted", bool(c.style & kSorted));
        w = cb;
        break;
      }
      case ControlKind::IconFrame: {
        auto* l = new QLabel(d);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::AlignCenter);
        QPixmap pm = BitmapFor(c.text);
        if (!pm.isNull()) l->setPixmap(pm);
        w = l;
        break;
      }
    }
    Rect r = UnitsToPixels(c.x, c.y, c.w, c.h);
    if (c.kind == ControlKind::ComboBox) {
      // The template's height includes the dropped list; the closed box is one line high.
      r.h = std::max(w->sizeHint().height(), std::min(r.h, UnitsToPixels(0, 0, 0, 14).h));
    }
    w->setGeometry(r.x, r.y, r.w, r.h);
    if (c.style & kDisabled) w->setEnabled(false);
    if (id != -1) {
      w->setProperty("kovaId", id);
      if (!impl_->controls.count(id)) impl_->controls[id] = w;
    }
  }
  for (QGroupBox* g : boxes) g->lower();  // frames behind the controls they surround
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
  if (modal_) {
    if (auto* d = dynamic_cast<DialogWidget*>(Widget())) d->done(result);
  } else {
    Destroy();
  }
}

void Dialog::CloseRequested() { Command(IDCANCEL); }

void Dialog::Command(int id) {
  if (id == IDOK)
    Ok();
  else if (id == IDCANCEL)
    Cancel();
}

// --- controls ---

namespace {

// A one-line static text wider than its field shows its beginning and an ellipsis, with the whole
// text as its tooltip (a long network name or path), instead of being cut at both ends; the
// control keeps the whole text for GetItemText.
constexpr char kFullText[] = "kovaFullText";

void SetLabelText(QLabel* l, const QString& text) {
  l->setProperty(kFullText, text);
  const int room = l->contentsRect().width() - 2 * l->margin() - 2;
  const QFontMetrics fm(l->font());
  if (l->wordWrap() || text.contains('\n') || room <= 0 || fm.horizontalAdvance(text) <= room) {
    l->setText(text);
    l->setToolTip(QString());
    return;
  }
  l->setText(fm.elidedText(text, Qt::ElideRight, room));
  l->setToolTip(text);
}

QString LabelText(const QLabel* l) {
  const QVariant full = l->property(kFullText);
  return full.isValid() ? full.toString() : l->text();
}

}  // namespace

void Dialog::SetItemText(int id, const std::string& text) {
  QWidget* w = impl_->Get(id);
  if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(ToQ(text));
  else if (auto* l = qobject_cast<QLabel*>(w))
    SetLabelText(l, ToQ(text));
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(ToQ(text));
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(ToQ(text));
  else if (auto* c = qobject_cast<QComboBox*>(w))
    c->setCurrentIndex(c->findText(ToQ(text)));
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
  if (auto* l = impl_->As<QListWidget>(id))
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

void Dialog::SetSel(int id, int index, bool selected) {
  auto* l = impl_->As<QListWidget>(id);
  if (!l || index < 0 || index >= l->count()) return;
  l->item(index)->setSelected(selected);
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
