// The modal About box (resource "ABOUT_DLG"), shown from the start-up dialog and the main
// windows.
#pragma once

namespace kova {

class Window;

void ShowAbout(Window* parent);

}  // namespace kova
