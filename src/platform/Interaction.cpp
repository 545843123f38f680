// The real interaction object: Qt message boxes, file dialogs and the print dialog.
#include "platform/Interaction.h"

#include <unistd.h>

#include <climits>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/InteractionImpl.h"
#include "platform/PlatformImpl.h"
#include "platform/Printer.h"
#include "platform/PrinterImpl.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>

namespace kova {

namespace {
// Not owned: Install stores the bare pointer, so the object must stay alive until another Install
// call replaces it.
Interaction* installed = nullptr;

// The setter and the reader share this one function-local object. It is built on first use, so a
// rule can be stored however early in start-up the call comes. It starts empty, which
// FileDialogDirectory takes as "no rule".
std::function<std::string()>& DialogDirectoryRule() {
  static std::function<std::string()> rule;
  return rule;
}

// Dialogs are parented to the top-level window that holds the owner's widget, not to the widget
// itself. With no owner, or an owner without a widget, the result is null and the dialog has no
// parent.
QWidget* OwnerWidget(Window* owner) {
  QWidget* w = owner ? owner->Widget() : nullptr;
  return w ? w->window() : nullptr;
}

// A closing pipe adds no empty part, so "a|b|" and "a|b" both give two parts. An empty part
// between two pipes is kept, because dropping it would shift the pairing of descriptions and
// patterns.
std::vector<std::string> SplitPipes(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}
}  // namespace

std::string QtNameFilters(const std::string& pipeFilter) {
  std::vector<std::string> parts = SplitPipes(pipeFilter);
  std::string out;
  // Parts are taken in twos, and a last description without patterns is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    std::string p;
    // The index runs one past the end, where a made-up ';' flushes the last pattern. Blanks are
    // skipped and empty patterns ignored, so "*.bmp; *.dib;" becomes "*.bmp *.dib".
    for (size_t k = 0; k <= parts[i + 1].size(); ++k) {
      char c = k < parts[i + 1].size() ? parts[i + 1][k] : ';';
      if (c != ';') {
        if (c != ' ') p += c;
        continue;
      }
      if (p.empty()) continue;
      if (p == "*.*") p = "*";
      patterns += (patterns.empty() ? "" : " ") + p;
      p.clear();
    }
    if (!out.empty()) out += ";;";
    out += parts[i] + " (" + patterns + ")";
  }
  return out;
}

int CaptionWidth(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.1);
  const QFontMetrics fm(font);
  // The icon and the buttons of a title bar are about as wide as the bar is high, which is
  // about twice a line of its text; six lines' height leave room for four of them.
  return fm.horizontalAdvance(caption) + 6 * fm.height();
}

// The spacer goes in a new row below the existing ones and spans every column. Being of zero
// height, it forces only the width. A box whose layout is not a grid is left as it is.
void FitCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  // A row of its own that is only as wide as the caption needs.
  grid->addItem(
      new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
      grid->rowCount(), 0, 1, grid->columnCount());
}

// The real object is built on the first call and kept even while another one is installed, so
// restoring it needs no more than a null pointer.
Interaction& Interaction::Current() {
  static Interaction real;
  return installed ? *installed : real;
}

void Interaction::Install(Interaction* interaction) { installed = interaction; }

void SetFileDialogDirectory(std::function<std::string()> dir) {
  DialogDirectoryRule() = std::move(dir);
}

// The rule is asked afresh on each call. An empty answer falls through to the current directory,
// and "." stands in when that cannot be read.
std::string FileDialogDirectory() {
  if (DialogDirectoryRule()) {
    std::string dir = DialogDirectoryRule()();
    if (!dir.empty()) return dir;
  }
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
}

int ShowMessage(Window* owner, const std::string& text, const std::string& caption, Icon icon,
                Buttons buttons) {
  return Interaction::Current().MessageBox(owner, text, caption, icon, buttons);
}

int Interaction::MessageBox(Window* owner, const std::string& text, const std::string& caption,
                            Icon icon, Buttons buttons) {
  QMessageBox box(OwnerWidget(owner));
  box.setWindowTitle(ToQ(caption));
  box.setText(ToQ(text));
  // Without this Qt may guess that a text containing tags is rich text and format it instead of
  // showing the characters.
  box.setTextFormat(Qt::PlainText);
  switch (icon) {
    case Icon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case Icon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case Icon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case Icon::Stop:
      box.setIcon(QMessageBox::Critical);
      break;
    case Icon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  switch (buttons) {
    case Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // The first button is the default, as in the program's own message boxes.
  box.setDefaultButton(buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel
                           ? QMessageBox::Yes
                           : QMessageBox::Ok);
  FitCaption(box);  // after the icon and buttons, which lay the box out anew
  switch (box.exec()) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      // Cancel arrives here, as does any result that is not OK, Yes or No. The answer is picked
      // from the button set, so the caller only gets an id that the box offered.
      return buttons == Buttons::Ok ? IDOK : buttons == Buttons::YesNo ? IDNO : IDCANCEL;
  }
}

// A directory that cannot be entered leaves the current one as it was.
static void ChangeDir(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) return;
}

// Both OpenFile and SaveFile run through here. The path is written only when a choice is accepted;
// after a cancel the caller's string is untouched.
static bool RunFileDialog(Window* owner, const FileDialogSpec& spec, std::string* path, bool save) {
  char cwd[PATH_MAX];
  // Remembered before the dialog runs so that the directory can be put back after a cancel or
  // under noChangeDir. If it cannot be read, nothing is put back.
  bool haveCwd = getcwd(cwd, sizeof cwd) != nullptr;
  QFileDialog dlg(OwnerWidget(owner), ToQ(spec.title));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(!save && spec.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The option is a negative one: it is off, and Qt asks before replacing a file, only when saving
  // with overwritePrompt set.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !(save && spec.overwritePrompt));
  dlg.setDirectory(ToQ(spec.initialDir.empty() ? FileDialogDirectory() : spec.initialDir));
  // QtNameFilters joins its entries with ";;", and the split turns them back into the list Qt
  // takes.
  if (!spec.filter.empty()) dlg.setNameFilters(ToQ(QtNameFilters(spec.filter)).split(";;"));
  if (!spec.defaultSuffix.empty()) {
    dlg.setDefaultSuffix(ToQ(spec.defaultSuffix));
    // A filter of one extension chosen in the dialog ("Bitmap Files (*.bmp)") gives its
    // extension to a name typed without one; "All Files" keeps the suffix as it was.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
      // The last group is the one that counts, since QtNameFilters appends the patterns after a
      // description that may hold its own. In "Bitmap Files (*.bmp)" open is 13 and close 19, so
      // three characters from 16 give "bmp". "(*)" does not match, and a group of several patterns
      // is rejected below for its blank.
      const int open = filter.lastIndexOf(QStringLiteral("(*."));
      const int close = filter.indexOf(QLatin1Char(')'), open);
      if (open < 0 || close < 0) return;
      const QString ext = filter.mid(open + 3, close - open - 3);
      if (!ext.isEmpty() && !ext.contains(QLatin1Char(' ')) && !ext.contains(QLatin1Char('*')))
        dlg.setDefaultSuffix(ext);
    });
  }
  if (!spec.initialName.empty()) dlg.selectFile(ToQ(spec.initialName));
  bool ok = false;
  // A rejected path brings the same dialog up again with its state kept; the loop ends on a valid
  // choice or a cancel.
  while (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
    QString chosen = dlg.selectedFiles().first();
    QFileInfo info(chosen);
    // Only the directory part is tested: for "/tmp/none/a.net" that is "/tmp/none". The file
    // itself may be new.
    if (spec.pathMustExist && !info.absoluteDir().exists()) {
      QMessageBox::warning(&dlg, ToQ(spec.title), QStringLiteral("The path does not exist."));
      continue;
    }
    *path = chosen.toLocal8Bit().toStdString();
    ok = true;
    break;
  }
  // The common dialogs change into the chosen file's directory unless told not to.
  if (ok && !spec.noChangeDir)
    ChangeDir(QFileInfo(ToQ(*path)).absolutePath().toLocal8Bit().toStdString());
  else if (haveCwd)
    ChangeDir(cwd);
  return ok;
}

bool Interaction::OpenFile(Window* owner, const FileDialogSpec& spec, std::string* path) {
  return RunFileDialog(owner, spec, path, false);
}

bool Interaction::SaveFile(Window* owner, const FileDialogSpec& spec, std::string* path) {
  return RunFileDialog(owner, spec, path, true);
}

// The dialog works directly on the printer's own QPrinter, so the chosen range and pages are
// already there when Printer::Print goes on to render. Print resets the range beforehand, so an
// earlier choice does not carry over.
bool Interaction::PrintDialog(Window* owner, Printer& printer, bool pageRange) {
  QPrintDialog dlg(&printer.impl()->printer, OwnerWidget(owner));
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
  return dlg.exec() == QDialog::Accepted;
}

// Being virtual, this lets an installed object answer for a dialog without entering its modal
// loop.
int Interaction::ExecuteDialog(Dialog& dialog) { return dialog.RunModal(); }

}  // namespace kova
