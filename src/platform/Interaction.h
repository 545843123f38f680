// The one replaceable interaction object: every message box, question, file dialog, print
// dialog and modal dialog goes through it. The desktop program installs none and gets the real
// windows; tests install a ScriptedInteraction that answers in order and records what was shown.
#pragma once

#include <functional>
#include <string>

#include "platform/Types.h"

namespace kova {

class Dialog;
class Printer;
class Window;

// A file dialog as the program describes it. The filter uses the pipe-separated form
// "Kova Files (*.net)|*.net|All Files (*.*)|*.*|": pairs of a description and patterns.
struct FileDialogSpec {
  std::string title;
  std::string filter;
  std::string initialName;
  std::string initialDir;  // empty: the current directory
  // save: added to a name typed without one ("net", no dot); choosing a filter of one
  // extension in the dialog makes that extension the suffix
  std::string defaultSuffix;
  bool overwritePrompt = false;  // save: ask before replacing an existing file
  bool hideReadOnly = true;
  bool noChangeDir = false;  // leave the current directory as it was
  bool pathMustExist = false;
  bool fileMustExist = false;  // open: only existing files
};

class Interaction {
 public:
  virtual ~Interaction() = default;
  // Returns IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(Window* owner, const std::string& text, const std::string& caption,
                         Icon icon, Buttons buttons);
  // True with the chosen path when the user confirmed. No default extension is added.
  virtual bool OpenFile(Window* owner, const FileDialogSpec& spec, std::string* path);
  virtual bool SaveFile(Window* owner, const FileDialogSpec& spec, std::string* path);
  // The print dialog for printer (page range off when the printout has one page). True: print.
  virtual bool PrintDialog(Window* owner, Printer& printer, bool pageRange);
  // Runs a modal dialog and returns the id it closed with.
  virtual int ExecuteDialog(Dialog& dialog);

  static Interaction& Current();
  // Installs an interaction object (not owned); nullptr restores the real one.
  static void Install(Interaction* interaction);
};

// Where a file dialog without an initialDir starts: the directory dir() names (the desktop
// program installs its rule at start-up); nullptr restores the default, the current directory.
void SetFileDialogDirectory(std::function<std::string()> dir);
std::string FileDialogDirectory();

// Shorthand for Interaction::Current().MessageBox(...).
int ShowMessage(Window* owner, const std::string& text, const std::string& caption,
                Icon icon = Icon::Exclamation, Buttons buttons = Buttons::Ok);

}  // namespace kova
