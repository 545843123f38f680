// Reading a dialog's edit field as the setup dialogs do: one line of a limited length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kova {

class Dialog;

// The text of edit id when it holds at most maxChars characters; nothing when it is longer
// (the field's value is then not taken).
std::optional<std::string> FieldText(const Dialog& dialog, int id, size_t maxChars);

}  // namespace kova
