// Small value types of Kova's windowing layer: message-box icons and buttons, the standard
// dialog results and keys; rectangles come with the device context.
#pragma once

#include <string>

#include "graph/DeviceContext.h"

namespace kova {

enum class Icon { None, Exclamation, Question, Information, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// Dialog and message-box results; OK, Cancel and Help buttons carry the ids 1, 2 and 998.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7, IDHELP = 998 };

// Keys delivered to Window::KeyDown.
enum class Key { Other, PageUp, PageDown, Home, End, Up, Down, Left, Right, Return, Escape };

// Vertical scroll-bar actions delivered to Window::VScroll.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, Top, Bottom };

enum class ShowMode { Normal, Maximized, Minimized };

// Mouse buttons delivered to the mouse hooks of Window, and the pointer shapes a window shows.
enum class MouseButton { Left, Right, Middle };
enum class CursorShape { Arrow, Cross };

}  // namespace kova
