// The scripted interaction object of the tests: answers in order, records what was shown.
#include "support/ScriptedInteraction.h"

#include "platform/Dialog.h"
#include "platform/PrinterImpl.h"

namespace kova {

ScriptedInteraction::ScriptedInteraction() { Interaction::Install(this); }

// Uninstalls only itself: when another object has been installed since, that one stays current.
ScriptedInteraction::~ScriptedInteraction() {
  if (&Interaction::Current() == this) Interaction::Install(nullptr);
}

void ScriptedInteraction::AnswerMessage(int answer) { messages_.push_back(answer); }
void ScriptedInteraction::AnswerFile(const std::string& path) { files_.push_back(path); }
// Print answers share one queue of strings: * accepts the dialog with the printer as it is, an
// empty string cancels, and other text is the path of a PDF file.
void ScriptedInteraction::AnswerPrint(bool print) { prints_.push_back(print ? "*" : ""); }
void ScriptedInteraction::AnswerPrintToPdf(const std::string& path) { prints_.push_back(path); }
void ScriptedInteraction::AnswerDialog(DialogScript script) {
  dialogs_.push_back(std::move(script));
}

std::vector<ScriptedInteraction::Shown> ScriptedInteraction::Messages() const {
  std::vector<Shown> out;
  for (const Shown& s : log_)
    if (s.kind == "message") out.push_back(s);
  return out;
}

bool ScriptedInteraction::AllAnswersUsed() const {
  return messages_.empty() && files_.empty() && prints_.empty() && dialogs_.empty();
}

int ScriptedInteraction::MessageBox(Window*, const std::string& text, const std::string& caption,
                                    Icon icon, Buttons buttons) {
  log_.push_back(Shown{"message", text, caption, icon, buttons});
  if (!messages_.empty()) {
    int answer = messages_.front();
    messages_.pop_front();
    return answer;
  }
  // With no answer queued, the reply is the least committing button: Cancel where there is one,
  // otherwise No, or OK when it stands alone.
  switch (buttons) {
    case Buttons::Ok:
      return IDOK;
    case Buttons::YesNo:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

// An empty answer is used up like any other and means cancelled; path is written only on success.
// Open and save dialogs draw from the same queue, so answers must be queued in the order the
// dialogs appear.
static bool NextFile(std::deque<std::string>& files, std::string* path) {
  if (files.empty()) return false;
  std::string answer = files.front();
  files.pop_front();
  if (answer.empty()) return false;
  if (path) *path = answer;
  return true;
}

bool ScriptedInteraction::OpenFile(Window*, const FileDialogSpec& spec, std::string* path) {
  log_.push_back(Shown{"open", spec.title, spec.filter, Icon::None, Buttons::Ok, spec.initialDir,
                       spec.initialName});
  return NextFile(files_, path);
}

bool ScriptedInteraction::SaveFile(Window*, const FileDialogSpec& spec, std::string* path) {
  log_.push_back(Shown{"save", spec.title, spec.filter, Icon::None, Buttons::Ok, spec.initialDir,
                       spec.initialName});
  return NextFile(files_, path);
}

bool ScriptedInteraction::PrintDialog(Window*, Printer& printer, bool) {
  log_.push_back(Shown{"print", "", ""});
  if (prints_.empty()) return false;
  const std::string answer = prints_.front();
  prints_.pop_front();
  if (answer.empty()) return false;
  if (answer != "*") {
    printer.impl()->printer.setOutputFormat(QPrinter::PdfFormat);
    printer.impl()->printer.setOutputFileName(QString::fromLocal8Bit(answer.c_str()));
  }
  return true;
}

int ScriptedInteraction::ExecuteDialog(Dialog& dialog) {
  // As Dialog::RunModal, but the script takes the place of the user and the event loop.
  if (dialog.IsCreated()) dialog.Destroy();
  // Reset before Create, so that a close during setup is noticed below and no result lingers from
  // an earlier run.
  dialog.closed_ = false;
  dialog.result_ = IDCANCEL;
  dialog.modal_ = true;
  // An index rather than a reference, as Create may log further entries, which could move this one
  // in memory.
  size_t entry = log_.size();
  log_.push_back(Shown{"dialog", dialog.Template().title, dialog.Template().name});
  dialog.Create();
  log_[entry].text = dialog.Caption();  // SetupWindow may have set the caption
  if (!dialog.closed_ && !dialogs_.empty()) {
    DialogScript script = std::move(dialogs_.front());
    // Taken off the queue before it runs, so a dialog opened from within the script gets the next
    // one.
    dialogs_.pop_front();
    if (script) script(dialog);
  }
  // A dialog still open here, after its script or for want of one, ends as cancelled.
  if (!dialog.closed_) dialog.CloseDialog(IDCANCEL);
  dialog.modal_ = false;
  return dialog.result_;
}

}  // namespace kova
