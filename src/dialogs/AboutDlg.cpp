// The About box: the template "ABOUT_DLG" shown modally with its OK button.
#include "dialogs/AboutDlg.h"

#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "resources/Resources.h"

namespace kova {

namespace {

// F1 in the About box opens the start-up window's page (help context 4), where About is.
class AboutBox : public Dialog {
 public:
  explicit AboutBox(Window* parent) : Dialog(parent, res::ABOUT_DLG()) {}
  void HelpKey() override { ShowHelp(ThisProgram().HelpPath, 4); }
};

}  // namespace

void ShowAbout(Window* parent) {
  AboutBox about(parent);
  about.Execute();
}

}  // namespace kova
