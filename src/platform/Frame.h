// Frames: a top-level window holding one client window (FrameWindow), and one decorated with a
// menu, a tool bar along the top and a message bar along the bottom (DecoratedFrame). A
// decorated frame passes every menu and tool-bar command to its command target and shows the
// hint of a highlighted menu item or of the tool-bar button under the pointer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Commands.h"
#include "platform/Window.h"

namespace kova {

class FrameWindow : public Window {
 public:
  // The frame owns its client. With shrinkToClient the frame takes the client's size.
  FrameWindow(Window* parent, const std::string& title, std::unique_ptr<Window> client,
              bool shrinkToClient);
  ~FrameWindow() override;
  Window* Client() const { return client_.get(); }
  void SetIcon(const std::string& name);  // a registered bitmap, e.g. "KOVA"
  // Grays the Close item of the system menu: the close box does nothing, Alt+F4 neither.
  void SetCloseEnabled(bool enabled);
  bool CloseEnabled() const { return closeEnabled_; }
  // A frame without caption bar or border (the splash window): a click on it, or a key while
  // it has the focus, calls dismissed.
  void SetBare(std::function<void()> dismissed);
  void CloseRequested() override;  // ignored while Close is grayed

 protected:
  QWidget* MakeWidget(QWidget* parentWidget) override;

 private:
  std::unique_ptr<Window> client_;
  bool shrink_;
  bool closeEnabled_ = true;
  bool bare_ = false;
  std::function<void()> dismissed_;
  std::string icon_;
};

// The message bar of a decorated frame: one text, temporarily replaced by hints.
class MessageBar {
 public:
  virtual ~MessageBar() = default;
  virtual void SetText(const std::string& text) = 0;  // the bar's own text
  virtual std::string Text() const = 0;               // the bar's own text (not a hint)
  virtual std::string Shown() const = 0;              // what is visible now (hint or text)
};

class DecoratedFrame : public FrameWindow {
 public:
  DecoratedFrame(Window* parent, const std::string& title, std::unique_ptr<Window> client,
                 bool trackMenuSelection);
  ~DecoratedFrame() override;

  void SetMenu(const MenuTemplate& menu);
  // Tool bar: command ids left to right; 0 is a separator 6 pixels wide. Each button shows the
  // bitmap registered under its id (16 x 16) and the hint LoadString(id).
  void SetToolBar(const std::vector<int>& gadgets);
  // A key combination in Qt's portable form ("Ctrl+Shift+S", "F1") that triggers the command
  // while the frame is active, shown beside its menu item; it follows the command's enabler.
  void SetShortcut(int id, const std::string& keys);
  std::string Shortcut(int id) const;
  void SetCommandTarget(CommandTarget* target) { target_ = target; }
  CommandTarget* Target() const { return target_; }
  MessageBar& Bar();

  // Runs the enablers of every menu item and tool-bar button now (idle time, menu opening).
  void UpdateCommands();

  // For tests and scripting: the state after the last UpdateCommands, triggering as the user
  // would (a disabled command does nothing), and the hint shown for a highlighted id.
  // Trigger runs the enablers first, as opening the menu does; Highlight of an id that is not
  // a command of this frame (0, say) ends the hint, as the pointer leaving the item.
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  bool HasCommand(int id) const;
  void Trigger(int id);
  void Highlight(int id);  // as if the pointer were over the item / button
  std::vector<int> ToolBarGadgets() const;
  // The width in pixels the frame needs to show every tool-bar gadget (0 without a tool bar or
  // before the frame is created).
  int ToolBarWidth() const;
  const MenuTemplate& Menu() const { return menu_; }

  // All decorated frames alive (the application runs their enablers at idle time).
  static const std::vector<DecoratedFrame*>& All();

 protected:
  QWidget* MakeWidget(QWidget* parentWidget) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  MenuTemplate menu_;
  std::vector<int> gadgets_;
  CommandTarget* target_ = nullptr;
  bool track_;
};

}  // namespace kova
