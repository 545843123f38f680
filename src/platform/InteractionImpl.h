// Private to the platform layer: conversions the real file dialogs use and the sizing of the
// real message boxes (tested directly).
#pragma once

#include <string>

class QMessageBox;
class QString;

namespace kova {

// "Kova Files (*.net)|*.net|All Files (*.*)|*.*|" -> Qt's name filters
// "Kova Files (*.net) (*.net);;All Files (*.*) (*)": each description is kept as written (the
// dialog hides the pattern part Qt reads, HideNameFilterDetails), patterns are separated by
// blanks, and "*.*" becomes "*" so that names without a dot are listed too.
std::string QtNameFilters(const std::string& pipeFilter);

// The width a window needs for the window manager to show its caption whole: the caption in a
// bold title font a tenth larger than the application's, and room for the window's icon and
// three title-bar buttons.
int CaptionWidth(const QString& caption);
// Widens a message box to at least CaptionWidth of its window title (many messages carry their
// meaning in the caption and show only the typed value as text).
void FitCaption(QMessageBox& box);

}  // namespace kova
