// An interaction object for tests: answers every message box, file dialog, print dialog and
// modal dialog from a script, in order, and records what was shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Interaction.h"

namespace kova {

class ScriptedInteraction : public Interaction {
 public:
  struct Shown {
    std::string kind;     // "message", "open", "save", "print", "dialog"
    std::string text;     // message text; file dialog title; dialog title
    std::string caption;  // message caption; file dialog filter; dialog resource name
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::string dir;   // file dialog: the folder it starts in ("" for the default)
    std::string name;  // file dialog: the name it proposes
  };
  // A modal dialog's script: runs with the dialog created and set up, may set control texts and
  // must close it (e.g. dialog.Press(IDOK)); the dialog's result is returned. With no script
  // queued the dialog is closed with IDCANCEL.
  using DialogScript = std::function<void(Dialog&)>;

  ScriptedInteraction();            // installs itself
  ~ScriptedInteraction() override;  // restores the real interaction

  // Answers are used in order. With none queued a message box returns IDOK (Ok), IDCANCEL
  // (OkCancel, YesNoCancel) or IDNO (YesNo), a file or print dialog is cancelled.
  void AnswerMessage(int answer);            // next message box returns answer
  void AnswerFile(const std::string& path);  // next file dialog returns path ("" = cancel)
  void AnswerPrint(bool print);
  // The next print dialog is confirmed with "Print to File": the pages go into a PDF file.
  void AnswerPrintToPdf(const std::string& path);
  void AnswerDialog(DialogScript script);

  const std::vector<Shown>& Log() const { return log_; }
  const Shown& Last() const { return log_.back(); }
  std::vector<Shown> Messages() const;  // only the message boxes
  void ClearLog() { log_.clear(); }
  bool AllAnswersUsed() const;

  int MessageBox(Window* owner, const std::string& text, const std::string& caption, Icon icon,
                 Buttons buttons) override;
  bool OpenFile(Window* owner, const FileDialogSpec& spec, std::string* path) override;
  bool SaveFile(Window* owner, const FileDialogSpec& spec, std::string* path) override;
  bool PrintDialog(Window* owner, Printer& printer, bool pageRange) override;
  int ExecuteDialog(Dialog& dialog) override;

 private:
  std::deque<int> messages_;
  std::deque<std::string> files_;
  std::deque<std::string> prints_;  // "" cancels, "*" prints, else a PDF file's path
  std::deque<DialogScript> dialogs_;
  std::vector<Shown> log_;
};

}  // namespace kova
