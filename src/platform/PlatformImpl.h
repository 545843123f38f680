// Private to the platform layer: the Qt widgets that carry Kova's windows, the bridge that
// reaches into Window for them, and small conversions. Never included above platform/.
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/Window.h"

#include <QDialog>
#include <QFont>
#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QRubberBand;
class QScrollBar;

namespace kova {

inline QString ToQ(const std::string& s) { return QString::fromStdString(s); }
inline std::string FromQ(const QString& s) { return s.toStdString(); }

// The pixmap registered under id or name; a null pixmap when none is.
QPixmap BitmapFor(int id);
QPixmap BitmapFor(const std::string& name);

// Metrics of a font the way dialog units want them: the average width of the 52 letters
// (rounded) and the line height.
int AverageCharWidth(const QFont& font);
int LineHeight(const QFont& font);
// The sans-serif dialog font at points.
QFont DialogFont(int points);

// Reaches into Window for the widget classes below (friend of Window).
class WidgetBridge {
 public:
  static void Detach(Window& w) {
    w.widget_ = nullptr;
    w.setupDone_ = false;
  }
  static void SetFrameClient(Window& w, Window* frame);
  static void CreateIn(Window& w, QWidget* parentWidget);
  static bool IsFrameClient(const Window& w) { return w.frameClient_; }
  static void ApplyPending(Window& w);
};

// Forwards the native events of a widget to its Window's hooks. owner is cleared when the
// Window goes away first, so a widget waiting for deferred deletion never calls into it.
class Bridge {
 public:
  explicit Bridge(Window* owner) : owner_(owner) {}
  virtual ~Bridge();
  Window* Owner() const { return owner_; }
  void Disown() { owner_ = nullptr; }
  QSize preferred;  // the size the window asked for (sizeHint), invalid when none

 protected:
  // Helpers the widget classes call from their event handlers; each returns true when handled.
  void PaintHook(QWidget* w);
  bool KeyHook(QKeyEvent* e);
  void ResizeHook();
  void CloseHook(QCloseEvent* e);
  void MouseHook(QMouseEvent* e);

 private:
  Window* owner_;
};

// The widget of a plain or self-drawn window, with an optional vertical scroll bar.
class PlainWidget : public QWidget, public Bridge {
 public:
  PlainWidget(Window* owner, QWidget* parent);
  QScrollBar* VBar();  // made on first use
  QScrollBar* ExistingVBar() const { return vbar_; }
  QRubberBand* Band();  // the focus rectangle, made on first use
  QRubberBand* ExistingBand() const { return band_; }
  int ClientWidth() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void PlaceBar();
  int wheelRest_ = 0;  // eighths of a degree not yet turned into line steps
  QScrollBar* vbar_ = nullptr;
  QRubberBand* band_ = nullptr;
};

// The widget of a frame: a main window whose central widget is the client's.
class FrameWidget : public QMainWindow, public Bridge {
 public:
  FrameWidget(Window* owner, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
};

// The widget of a dialog (top-level, or a child when it is the client of a frame).
class DialogWidget : public QDialog, public Bridge {
 public:
  DialogWidget(Window* owner, QWidget* parent, bool child);
  QSize sizeHint() const override;
  void done(int r) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Watches the controls for F1 before they see it (a list or a combo box takes every key).
  bool eventFilter(QObject* watched, QEvent* e) override;
};

Bridge* BridgeOf(QWidget* w);
Key KeyFromQt(int qtKey);

}  // namespace kova
