// A main window's commands: per id a handler and an enabling rule (and, for a toggle, its check
// mark), used when the frame dispatches a menu item or button and when it asks for their state.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>

#include "platform/Commands.h"

namespace kova {

class CommandTable {
 public:
  using Handler = std::function<void()>;
  using Rule = std::function<bool()>;

  // A null handler leaves the command without an action (its window is not built yet): it is
  // disabled whatever its rule says, so that no enabled command does nothing. A null checked
  // rule leaves it unchecked.
  void Add(int id, Handler handler, Rule enabled, Rule checked = nullptr);
  void Add(std::initializer_list<int> ids, const Handler& handler, const Rule& enabled);
  bool Contains(int id) const { return entries_.count(id) != 0; }
  void Run(int id) const;                 // ids not in the table do nothing
  void Enable(CommandEnabler& ce) const;  // ids not in the table stay enabled

 private:
  struct Entry {
    Handler handler;
    Rule enabled;
    Rule checked;
  };
  std::map<int, Entry> entries_;
};

}  // namespace kova
