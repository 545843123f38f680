// The About box: the template "ABOUT_DLG" shown modally with its OK button.
#include "dialogs/AboutDlg.h"

#include "platform/Dialog.h"
#include "resources/Resources.h"

namespace kova {

void ShowAbout(Window* parent) {
  Dialog about(parent, res::ABOUT_DLG());
  about.Execute();
}

}  // namespace kova
