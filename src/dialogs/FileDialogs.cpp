// The file dialogs' filters and options.
#include "dialogs/FileDialogs.h"

namespace kova {

const char* const kNetFilter = "Kova Files (*.net)|*.net|All Files (*.*)|*.*|";
const char* const kDataFilter = "All Files (*.*)|*.*|";

FileDialogSpec SaveDialog(const char* title, const char* filter, bool noChangeDir) {
  FileDialogSpec dialog;
  dialog.title = title;
  dialog.filter = filter;
  dialog.overwritePrompt = true;
  dialog.hideReadOnly = true;
  dialog.noChangeDir = noChangeDir;
  dialog.pathMustExist = true;
  return dialog;
}

FileDialogSpec OpenDialog(const char* title, const char* filter, bool noChangeDir) {
  FileDialogSpec dialog;
  dialog.title = title;
  dialog.filter = filter;
  dialog.hideReadOnly = true;
  dialog.noChangeDir = noChangeDir;
  dialog.pathMustExist = true;
  dialog.fileMustExist = true;
  return dialog;
}

}  // namespace kova
