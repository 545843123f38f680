// Private to the platform layer: conversions the real file dialogs use (tested directly).
#pragma once

#include <string>

namespace kova {

// "Kova Files (*.net)|*.net|All Files(*.*)|*.*|" -> Qt's name filters
// "Kova Files (*.net) (*.net);;All Files(*.*) (*)": each description is kept as written (the
// dialog hides the pattern part Qt reads, HideNameFilterDetails), patterns are separated by
// blanks, and "*.*" becomes "*" so that names without a dot are listed too.
std::string QtNameFilters(const std::string& pipeFilter);

}  // namespace kova
