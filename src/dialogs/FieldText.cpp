// Edit fields read with a length limit.
#include "dialogs/FieldText.h"

#include "platform/Dialog.h"

namespace kova {

namespace {
// Characters of UTF-8 text: every byte that does not continue a character.
size_t CharCount(const std::string& text) {
  size_t n = 0;
  for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

std::optional<std::string> FieldText(const Dialog& dialog, int id, size_t maxChars) {
  std::string text = dialog.GetItemText(id);
  if (CharCount(text) > maxChars) return std::nullopt;
  return text;
}

}  // namespace kova
