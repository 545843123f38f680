// Window: the base of every window Kova shows. It owns a native widget (created by Create),
// a caption, a parent, default-font metrics for dialog units, and overridable hooks for
// windows that draw themselves (paint, keys, vertical scroll bar, resize, close request).
// Only platform code sees the widget; windows above use this interface.
//
// Ownership: a window made with a parent is a child of it and is deleted with the parent unless
// it was deleted first (a dialog on the stack simply goes away before its parent). Frames own
// their client instead (Frame.h). Native widgets are released with deferred deletion, so a
// window may destroy itself, or be deleted, from inside one of its own handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class QWidget;

namespace kova {

class DeviceContext;
class WidgetBridge;

class Window {
 public:
  explicit Window(Window* parent = nullptr);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Builds the native window if not built yet, then its children made so far, then calls
  // SetupWindow; children made inside SetupWindow are created after it returns.
  void Create();
  bool IsCreated() const;
  // Called once right after the native window exists (dialogs: controls exist, like
  // EvInitDialog after the base class).
  virtual void SetupWindow() {}

  void Show(ShowMode mode = ShowMode::Normal);
  void Hide();
  // Destroys the native window (children too). The object stays; a later Create rebuilds it.
  void Destroy();

  Window* Parent() const { return parent_; }
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  bool IsIconic() const;  // minimised
  bool IsVisible() const;

  void MoveTo(int x, int y);
  void Resize(int width, int height);  // outer size of a top-level window
  void SetClientSize(int width, int height);
  // Keeps a created window at its present size: the user can neither resize nor maximise it.
  void FixSize();
  bool IsFixedSize() const;
  Rect WindowRect() const;  // position and outer size
  Rect ClientRect() const;  // 0, 0, client width, client height
  void Enable(bool enabled);
  void SetFocus();
  void Invalidate();  // repaint soon (Paint is called)
  // Repaints the area r of the client now (Paint is called, its drawing limited to r).
  void RepaintNow(const Rect& r);
  // The pointer's shape over the window.
  void SetCursorShape(CursorShape shape);
  // A focus rectangle over the window's contents (the zoom rectangle of a graph), from one
  // corner to the other in either order, until hidden; it never changes what Paint drew.
  void ShowFocusRect(Point a, Point b);
  void HideFocusRect();
  bool FocusRectShown() const;
  // Shows the window's current state on screen now, during long work on the UI thread (the
  // load-status window): window-system events are processed, user input is not.
  void UpdateNow();

  // Metrics of the window's default font, in pixels (dialog units use these).
  int AvgCharWidth() const;
  int CharHeight() const;
  int TextWidth(const std::string& text) const;

  // Vertical scroll bar of a self-drawn window (VirtualList).
  void ShowVScrollBar(bool show);
  void SetVScrollRange(int min, int max);
  void SetVScrollPos(int pos);
  void SetVScrollPage(int page);
  int VScrollPos() const;

  // Hooks for self-drawn windows. KeyDown returns true when it handled the key.
  virtual void Paint(DeviceContext& dc) { (void)dc; }
  virtual bool KeyDown(Key key) {
    (void)key;
    return false;
  }
  virtual void VScroll(ScrollCode code, int pos) {
    (void)code;
    (void)pos;
  }
  virtual void Resized() {}
  // Mouse hooks of self-drawn windows, at client pixels. A double click arrives as MouseDown,
  // MouseUp, DoubleClick, MouseUp; moves arrive while a button is held down.
  virtual void MouseDown(MouseButton button, Point p) {
    (void)button;
    (void)p;
  }
  virtual void MouseUp(MouseButton button, Point p) {
    (void)button;
    (void)p;
  }
  virtual void MouseMove(Point p) { (void)p; }
  virtual void DoubleClick(MouseButton button, Point p) {
    (void)button;
    (void)p;
  }
  // The user asked to close the window (close box, Alt+F4). Default: CanClose() then Destroy().
  virtual void CloseRequested();
  virtual bool CanClose() { return true; }

  // Platform use only.
  QWidget* Widget() const;
  void AttachWidget(QWidget* widget);  // adopts an externally built widget

 protected:
  // Builds the native widget for this kind of window; the default is a plain widget that
  // forwards paint, keys, scroll and resize to the hooks above.
  virtual QWidget* MakeWidget(QWidget* parentWidget);

 private:
  friend class WidgetBridge;
  void CreateChildren();
  Window* parent_;
  QWidget* widget_ = nullptr;
  std::string caption_;
  bool setupDone_ = false;
  bool frameClient_ = false;       // adopted as the client of a frame
  bool ownedByParent_ = false;     // in the parent's children_
  std::vector<Window*> children_;  // deleted with this window
  // Geometry asked for before the native window exists (-1: not asked).
  int pendingX_ = -1, pendingY_ = -1, pendingW_ = -1, pendingH_ = -1;
  bool pendingClientSize_ = false;
  bool pendingEnabled_ = true;
};

// A single-line static text window placed at a pixel rectangle inside its parent (the rows of
// the information browser). Text beyond textLimit characters is cut.
class StaticText : public Window {
 public:
  StaticText(Window* parent, Rect rect, int textLimit);
  void SetText(const std::string& text);
  std::string Text() const;
  void UseFixedFont();  // the system's fixed-pitch font

 protected:
  QWidget* MakeWidget(QWidget* parentWidget) override;

 private:
  Rect rect_;
  int textLimit_;
  std::string text_;
  bool fixed_ = false;
};

// The wait cursor over every window of the program (SetWaitCursor(true) / (false)).
void SetWaitCursor(bool wait);

}  // namespace kova
