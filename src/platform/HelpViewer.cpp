// The help viewer: one page at a time from KOVA.HLP, with a contents page that links every
// section, Escape to close, and usable over a modal dialog.
#include "platform/HelpViewer.h"

#include <utility>

#include "platform/PlatformImpl.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kova {

namespace {

// There is at most one viewer. It deletes itself on closing, and the QPointer then turns null, so
// the next request makes a new one.
QPointer<HelpViewer>& Viewer() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}

// Only text is escaped; target must already be fit for an attribute, as "#contents" and "#12" are.
// Passing both to one arg() call fills them in a single pass, so a "%1" inside a title is left
// alone.
QString Link(const QString& target, const QString& text) {
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
}

// A section's text as written: its line breaks and blanks kept, wrapped at the window's width.
QString Plain(const std::string& text) {
  return QStringLiteral("<div style=\"white-space: pre-wrap\">%1</div>")
      .arg(ToQ(text).toHtmlEscaped());
}

QString SectionName(const HelpSection& s) {
  return s.title.empty() ? QStringLiteral("Help topic %1").arg(s.context) : ToQ(s.title);
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Kova Help"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  QFont f = title_->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  title_->setFont(f);
  text_ = new QTextBrowser(this);
  // The browser must not load the targets itself, as they are context numbers and not documents.
  // It still reports clicks, which go to FollowLink.
  text_->setOpenLinks(false);
  QObject::connect(text_, &QTextBrowser::anchorClicked, this,
                   [this](const QUrl& url) { FollowLink(url.toString()); });
  layout->addWidget(title_);
  layout->addWidget(text_, 1);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);
  resize(560, 420);
}

// Changes no page on screen; the new file counts from the next ShowContext or ShowContents. A
// notice that is not empty takes the place of every topic ShowContext is asked for.
void HelpViewer::SetFile(HelpFile file, const QString& notice) {
  file_ = std::move(file);
  notice_ = notice;
}

// Shows the notice, a page saying the topic is missing, or the topic itself. links_ is set along
// with each page, so that Links() matches what is displayed.
void HelpViewer::ShowContext(int context) {
  if (!notice_.isEmpty()) {
    links_.clear();
    ShowPage(QStringLiteral("Help not available"), notice_.toHtmlEscaped());
    return;
  }
  const HelpSection* s = file_.Find(context);
  if (!s) {
    links_ = QStringList{QStringLiteral("#contents")};
    ShowPage(QStringLiteral("Help not available"),
             QStringLiteral("<p>The help file has no topic for context %1.</p><p>%2</p>")
                 .arg(context)
                 .arg(Link(links_[0], QStringLiteral("Contents"))));
    return;
  }
  links_ = QStringList{QStringLiteral("#contents")};
  ShowPage(SectionName(*s), QStringLiteral("<p>%1</p>%2")
                                .arg(Link(links_[0], QStringLiteral("Contents")), Plain(s->text)));
}

// Sections without a title are listed by number, so they can be reached too.
void HelpViewer::ShowContents() {
  links_.clear();
  QString html = QStringLiteral("<ul>");
  for (const HelpSection& s : file_.sections) {
    links_ << QStringLiteral("#%1").arg(s.context);
    html += QStringLiteral("<li>%1</li>").arg(Link(links_.back(), SectionName(s)));
  }
  html += QStringLiteral("</ul>");
  ShowPage(QStringLiteral("Contents"), html);
}

QString HelpViewer::Title() const { return title_->text(); }

QStringList HelpViewer::Links() const { return links_; }

// "#contents" opens the list and "#12" gives context 12; negative numbers work as well. Any other
// target is ignored.
void HelpViewer::FollowLink(const QString& target) {
  if (target == QStringLiteral("#contents")) {
    ShowContents();
    return;
  }
  bool ok = false;
  const int context = target.mid(1).toInt(&ok);
  if (target.startsWith('#') && ok) ShowContext(context);
}

void HelpViewer::ShowPage(const QString& title, const QString& html) {
  title_->setText(title);
  text_->setHtml(html);
  Present();
}

void HelpViewer::Present() {
  show();
  raise();
  activateWindow();
  text_->setFocus();  // the keys scroll the page at once
}

HelpViewer* CurrentHelpViewer() { return Viewer(); }

HelpViewer* HelpViewerForRequest() {
  // A modal dialog blocks every window but its own children: the viewer becomes one.
  QWidget* modal = QApplication::activeModalWidget();
  HelpViewer* viewer = Viewer();
  // This also works in reverse: with no modal dialog open, modal is null and a viewer still tied
  // to an earlier dialog becomes independent again.
  if (viewer && viewer->parentWidget() != modal) {
    // setParent hides the window and can move it, so its place is put back. It appears again when
    // a page is shown, through Present.
    const QRect place = viewer->geometry();
    viewer->setParent(modal, Qt::Window);
    viewer->setGeometry(place);
  }
  if (!viewer) viewer = Viewer() = new HelpViewer(modal);
  return viewer;
}

}  // namespace kova
