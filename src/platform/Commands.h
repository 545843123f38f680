// Commands: menus and tool-bar buttons share one command id; a command target handles them;
// command enablers decide, at idle time and whenever a menu opens, whether each item is
// enabled and checked. The string table holds hint texts by command id.
#pragma once

#include <string>
#include <vector>

namespace kova {

struct MenuItem {
  int id = 0;        // 0 with separator set: a separator line
  std::string text;  // "&" marks the access key
  bool separator = false;
  bool grayed = false;  // state in the menu resource before the first enabler pass
};

struct MenuPopup {
  std::string text;
  std::vector<MenuItem> items;
  bool rightAligned = false;  // the Help popup sits at the right end of the menu bar
};

using MenuTemplate = std::vector<MenuPopup>;

// One enabler per command id per pass; the target sets the state.
class CommandEnabler {
 public:
  explicit CommandEnabler(int id) : id_(id) {}
  int Id() const { return id_; }
  void Enable(bool enabled) { enabled_ = enabled; }
  void SetCheck(bool checked) { checked_ = checked; }
  bool Enabled() const { return enabled_; }
  bool Checked() const { return checked_; }

 private:
  int id_;
  bool enabled_ = true;
  bool checked_ = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual void Command(int id) = 0;
  // Leaves the enabler as it is (enabled, unchecked) for commands it does not know.
  virtual void EnableCommand(CommandEnabler& ce) { (void)ce; }
};

// The string table: hint texts (and any other texts) by id.
void RegisterString(int id, const std::string& text);
// The text of id, or an empty string.
std::string LoadString(int id);

// Tool-bar and other pictures by resource id or name: XPM data (our own drawings).
void RegisterBitmap(int id, const char* const* xpm);
void RegisterBitmap(const std::string& name, const char* const* xpm);

}  // namespace kova
