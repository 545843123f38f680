// The command table: one entry per command id.
#include "windows/CommandTable.h"

#include <utility>

namespace kova {

// Assigning through operator[] replaces an id's earlier entry whole, its check rule included.
void CommandTable::Add(int id, Handler handler, Rule enabled, Rule checked) {
  entries_[id] = Entry{std::move(handler), std::move(enabled), std::move(checked)};
}

void CommandTable::Add(std::initializer_list<int> ids, const Handler& handler,
                       const Rule& enabled) {
  // Each id stores its own copies of the handler and rule, and no check rule.
  for (int id : ids) Add(id, handler, enabled);
}

void CommandTable::Run(int id) const {
  const auto it = entries_.find(id);
  if (it != entries_.end() && it->second.handler) it->second.handler();
}

void CommandTable::Enable(CommandEnabler& ce) const {
  const auto it = entries_.find(ce.Id());
  if (it == entries_.end()) return;
  // A missing handler overrides the rule. With a handler but a null rule, the enabler's state is
  // left untouched.
  if (!it->second.handler)
    ce.Enable(false);
  else if (it->second.enabled)
    ce.Enable(it->second.enabled());
  if (it->second.checked) ce.SetCheck(it->second.checked());
}

}  // namespace kova
