// The scripted interaction object's answers, defaults and log, and the conversion of the
// program's file filters to Qt's form, the width of the real message boxes, and the real save
// dialog's default suffix.
#include "support/ScriptedInteraction.h"

#include "platform/InteractionImpl.h"
#include "platform/Printer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

namespace kova {
namespace {

// Checks the object that stands in for a user: it is the current Interaction while it lives, so
// ShowMessage and the file dialogs get queued answers, or a default when none is queued, and the
// calls are logged. Two further tests cover helpers of the real interaction, the filter conversion
// and the widening of message boxes to fit their caption.
TEST(ScriptedInteraction, DefaultsWhenNothingIsQueued) {
  ScriptedInteraction script;
  struct Case {
    Buttons buttons;
    int answer;
  };
  // The default is the most cautious button the box has: Cancel where there is one, No for YesNo,
  // and OK when it is alone.
  for (Case c : {Case{Buttons::Ok, IDOK}, Case{Buttons::OkCancel, IDCANCEL},
                 Case{Buttons::YesNo, IDNO}, Case{Buttons::YesNoCancel, IDCANCEL}})
    EXPECT_EQ(ShowMessage(nullptr, "t", "c", Icon::Question, c.buttons), c.answer);
  std::string path = "unchanged";
  EXPECT_FALSE(script.OpenFile(nullptr, FileDialogSpec{}, &path));
  EXPECT_FALSE(script.SaveFile(nullptr, FileDialogSpec{}, &path));
  EXPECT_EQ(path, "unchanged");
  Printer printer;
  EXPECT_FALSE(script.PrintDialog(nullptr, printer, false));
  EXPECT_TRUE(script.AllAnswersUsed());
}

TEST(ScriptedInteraction, AnswersInOrderAndRecordsWhatWasShown) {
  ScriptedInteraction script;
  // Messages and files have separate queues, so the calls below can alternate: IDYES, then the
  // path, then IDNO, then the empty name, which cancels the save.
  script.AnswerMessage(IDYES);
  script.AnswerMessage(IDNO);
  script.AnswerFile("/tmp/a.net");
  script.AnswerFile("");  // cancelled
  EXPECT_FALSE(script.AllAnswersUsed());

  EXPECT_EQ(
      ShowMessage(nullptr, "Save Network File?", "Kova", Icon::Question, Buttons::YesNoCancel),
      IDYES);
  FileDialogSpec spec;
  spec.title = "Open Network File";
  spec.filter = "Kova Files (*.net)|*.net|";
  std::string path;
  EXPECT_TRUE(Interaction::Current().OpenFile(nullptr, spec, &path));
  EXPECT_EQ(path, "/tmp/a.net");
  EXPECT_EQ(ShowMessage(nullptr, "Bad value", "Kova Error"), IDNO);
  EXPECT_FALSE(Interaction::Current().SaveFile(nullptr, spec, &path));
  EXPECT_TRUE(script.AllAnswersUsed());

  // The calls are logged in order: message, open, message, save. For a file dialog the text is the
  // title and the caption is the filter.
  ASSERT_EQ(script.Log().size(), 4u);
  EXPECT_EQ(script.Log()[1].kind, "open");
  EXPECT_EQ(script.Log()[1].text, "Open Network File");
  EXPECT_EQ(script.Log()[1].caption, "Kova Files (*.net)|*.net|");
  auto messages = script.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Save Network File?");
  EXPECT_EQ(messages[0].icon, Icon::Question);
  EXPECT_EQ(messages[0].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(messages[1].caption, "Kova Error");
  EXPECT_EQ(messages[1].icon, Icon::Exclamation);  // ShowMessage's defaults
  EXPECT_EQ(messages[1].buttons, Buttons::Ok);
}

TEST(ScriptedInteraction, InstallsItselfAndRestoresTheRealOne) {
  Interaction* real = &Interaction::Current();
  {
    // Construction installs the script, and the end of the block puts back the object found
    // before.
    ScriptedInteraction script;
    EXPECT_EQ(&Interaction::Current(), &script);
  }
  EXPECT_EQ(&Interaction::Current(), real);
}

TEST(FileFilters, PipeFormBecomesQtNameFilters) {
  struct Case {
    const char* pipe;
    const char* qt;
  };
  for (Case c : {
           Case{"Kova Files (*.net)|*.net|All Files (*.*)|*.*|",
                "Kova Files (*.net) (*.net);;All Files (*.*) (*)"},
           Case{"Data (*.dat;*.txt)|*.dat;*.txt", "Data (*.dat;*.txt) (*.dat *.txt)"},
           Case{"", ""},
           Case{"Lonely description|", ""},
       })
    EXPECT_EQ(QtNameFilters(c.pipe), c.qt) << c.pipe;
}

// A box whose text is only the typed value is still wide enough for its whole caption.
TEST(MessageBoxSize, CaptionShowsWhole) {
  for (const char* caption : {"Learn Rate Eta Invalid", "File Save Error - FILE NOT SAVED!"}) {
    QMessageBox box;
    box.setWindowTitle(caption);
    // One character of text asks for little width by itself, so the room for the caption has to
    // come from FitCaption.
    box.setText("2");
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    FitCaption(box);
    box.show();
    EXPECT_GE(box.width(), CaptionWidth(caption)) << caption;
    box.hide();
  }
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// The real save dialog adds the default suffix to a name typed without one (before its
// overwrite question), so a later open dialog finds the file under the name Save wrote.
TEST(RealFileDialog, SaveAddsTheDefaultSuffixToAPlainName) {
  test::ScratchDir dir;
  FileDialogSpec spec;
  spec.title = "Save Network As...";
  spec.filter = "Kova Files (*.net)|*.net|";
  spec.initialDir = dir.Path();
  spec.defaultSuffix = "net";
  for (const char* typed : {"plain", "dotted.model"}) {
    QTimer::singleShot(0, [typed] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      dlg->selectFile(QString::fromLatin1(typed));
      QMetaObject::invokeMethod(dlg, "accept");
    });
    std::string path;
    ASSERT_TRUE(Interaction::Current().SaveFile(nullptr, spec, &path));
    EXPECT_EQ(path, dir.Path() + "/" + (std::string(typed) == "plain" ? "plain.net" : typed));
  }
}

}  // namespace
}  // namespace kova
