// The file dialogs' filters and options.
#include "dialogs/FileDialogs.h"

#include <utility>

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

std::string DefaultSuffix(FileKind kind, const std::string& filter) {
  switch (kind) {
    case FileKind::Network:
      return "net";
    case FileKind::Report:
      return "txt";
    case FileKind::Picture: {
      // "Bitmap Files (*.bmp)|*.bmp|...": the first pattern after the first '|'.
      const size_t bar = filter.find('|');
      if (bar == std::string::npos || filter.compare(bar + 1, 2, "*.") != 0) return "";
      const size_t end = filter.find_first_of("|;", bar + 3);
      const std::string ext = filter.substr(bar + 3, end - (bar + 3));
      return ext == "*" ? "" : ext;
    }
    default:
      return "";
  }
}

std::string WithSuffix(const std::string& path, const std::string& suffix) {
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (suffix.empty() || name.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + suffix;
}

namespace {

bool AskFile(Window* owner, FileDialogSpec spec, FileKind kind, std::string* path, bool save) {
  if (spec.initialDir.empty()) spec.initialDir = KindFolder(kind);
  if (save) spec.defaultSuffix = DefaultSuffix(kind, spec.filter);
  Interaction& ui = Interaction::Current();
  std::string chosen;
  if (!(save ? ui.SaveFile(owner, spec, &chosen) : ui.OpenFile(owner, spec, &chosen))) return false;
  if (chosen.empty()) return false;
  *path = save ? WithSuffix(chosen, spec.defaultSuffix) : chosen;
  NoteKindFolder(kind, *path);
  return true;
}

}  // namespace

bool AskOpenFile(Window* owner, FileDialogSpec spec, FileKind kind, std::string* path) {
  return AskFile(owner, std::move(spec), kind, path, false);
}

bool AskSaveFile(Window* owner, FileDialogSpec spec, FileKind kind, std::string* path) {
  return AskFile(owner, std::move(spec), kind, path, true);
}

}  // namespace kova
