// Private to the platform layer: the help viewer window that ShowHelp opens (tested directly).
// One viewer at a time, reused for every request. It shows one page: a section of the help
// file or the contents page, which links every section; each section links back to the
// contents. Escape closes it. Opened while a modal dialog runs, the viewer is that dialog's
// child window, so that it can be focused, scrolled and closed while the dialog stays open.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/HelpFile.h"

class QLabel;
class QTextBrowser;
class QUrl;

namespace kova {

class HelpViewer : public QWidget {
 public:
  explicit HelpViewer(QWidget* parent);
  // The file's sections (an empty file and a notice when it could not be read).
  void SetFile(HelpFile file, const QString& notice);
  void ShowContext(int context);  // the section, or a notice naming the missing context
  void ShowContents();
  QString Title() const;
  QStringList Links() const;  // the page's link targets, in order ("#contents", "#N")
  void FollowLink(const QString& target);
  QTextBrowser* Browser() const { return text_; }

 private:
  void ShowPage(const QString& title, const QString& html);
  void Present();

  QLabel* title_;
  QTextBrowser* text_;
  HelpFile file_;
  QString notice_;
  QStringList links_;
};

// The viewer now shown (or hidden), or nullptr.
HelpViewer* CurrentHelpViewer();
// The viewer for a new request: made, or moved under the modal dialog that runs now (or out
// from under one that has ended).
HelpViewer* HelpViewerForRequest();

}  // namespace kova
