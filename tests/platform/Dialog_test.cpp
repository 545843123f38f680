// Dialogs from templates: dialog-unit layout, controls by id, radio groups, Press, and modal
// runs through the scripted interaction object.
#include "platform/Dialog.h"

#include <map>
#include <vector>

#include "platform/PlatformImpl.h"
#include "support/ScriptedInteraction.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace kova {
namespace {

// Enumerators without a value count on from the one before, so ID_R2 to ID_R5 are 112 to 115 and
// ID_LABEL is 134. An entry inserted in the middle shifts those after it up to the next explicit
// value.
enum {
  ID_EDIT = 101,
  ID_R1 = 111,
  ID_R2,
  ID_R3,
  ID_R4,
  ID_R5,
  ID_CHECK = 121,
  ID_LIST = 131,
  ID_MULTI,
  ID_COMBO,
  ID_LABEL,
  ID_OFF = 141
};

// Builds the template most of these tests share. Some tests find the edit and the label by widget
// type rather than by id, so a second Edit or Static control here could make them pick the wrong
// one.
DialogTemplate Sample() {
  DialogTemplate t;
  t.name = "SAMPLE_DLG";
  t.title = "Sample";
  t.width = 200;
  t.height = 120;
  using K = ControlKind;
  // Each row gives id, kind, text, then x, y, width and height in dialog units, then the style
  // flags. The trailing 5 on the edit is its text limit, which the typing test below counts on.
  t.controls = {
      {ID_EDIT, K::Edit, "start", 10, 10, 60, 12, kBorder | kGroup, 5},
      // Two radio groups: a group runs from one kGroup control to the next.
      {ID_R1, K::RadioButton, "One", 10, 30, 40, 10, kGroup},
      {ID_R2, K::RadioButton, "Two", 10, 40, 40, 10},
      {ID_R3, K::RadioButton, "Three", 10, 50, 40, 10},
      {ID_R4, K::RadioButton, "Four", 60, 30, 40, 10, kGroup},
      {ID_R5, K::RadioButton, "Five", 60, 40, 40, 10},
      {ID_CHECK, K::CheckBox, "Check", 10, 64, 50, 10, kGroup},
      {ID_LIST, K::ListBox, "", 110, 10, 80, 40, kVScroll},
      {ID_MULTI, K::ListBox, "", 110, 52, 80, 30, kMultiSelect},
      {ID_COMBO, K::ComboBox, "", 110, 84, 80, 50, kSorted},
      {ID_LABEL, K::Static, "Label", 10, 78, 60, 8, kCentred},
      {-1, K::GroupBox, "Frame", 5, 25, 100, 38},
      {ID_OFF, K::PushButton, "Off", 10, 100, 40, 14, kDisabled},
      {IDOK, K::DefPushButton, "OK", 100, 100, 40, 14},
      {IDCANCEL, K::PushButton, "Cancel", 150, 100, 40, 14},
  };
  return t;
}

// Records the commands it receives.
class SampleDlg : public Dialog {
 public:
  SampleDlg() : Dialog(nullptr, Sample()) {}
  // The id is recorded before the base class sees it, and is still passed on because the tests
  // that press IDOK or IDCANCEL expect the dialog to close.
  void Command(int id) override {
    commands.push_back(id);
    Dialog::Command(id);
  }
  // Overwrites the template's "Label", so reading "set up" back proves that this hook ran and that
  // the control already existed.
  void SetupWindow() override { SetItemText(ID_LABEL, "set up"); }
  std::vector<int> commands;
};

TEST(Dialog, LaysOutControlsInDialogUnitsOfItsFont) {
  SampleDlg dlg;
  dlg.Create();
  QFont font = DialogFont(9);
  int cw = AverageCharWidth(font), ch = QFontMetrics(font).height();
  // Horizontal units are quarters of the average character width and vertical units are eighths of
  // the font height. Adding half the divisor rounds to the nearest pixel: 14 units at a height of
  // 17 make 238 / 8 = 29.75, and (238 + 4) / 8 gives 30 where plain division would give 29.
  EXPECT_EQ(dlg.Widget()->width(), (200 * cw + 2) / 4);
  EXPECT_EQ(dlg.Widget()->height(), (120 * ch + 4) / 8);
  // The first child is just a non-null starting value; the loop replaces it with the widget whose
  // kovaId property is IDOK.
  QWidget* ok = dlg.Widget()->findChildren<QWidget*>().at(0);
  for (QWidget* w : dlg.Widget()->findChildren<QWidget*>())
    if (w->property("kovaId").toInt() == IDOK) ok = w;
  Rect r = dlg.UnitsToPixels(100, 100, 40, 14);
  EXPECT_EQ(ok->geometry(), QRect(r.x, r.y, r.w, r.h));
  EXPECT_EQ(r.x, (100 * cw + 2) / 4);
  EXPECT_EQ(r.h, (14 * ch + 4) / 8);
  EXPECT_EQ(dlg.Caption(), "Sample");
}

TEST(Dialog, EveryControlKindIsMadeAtItsRectangle) {
  using K = ControlKind;
  const K kinds[] = {K::PushButton, K::DefPushButton, K::RadioButton, K::CheckBox,
                     K::Edit,       K::Static,        K::GroupBox,    K::Shade,
                     K::ListBox,    K::ComboBox,      K::IconFrame};
  DialogTemplate t;
  t.width = 200;
  t.height = 200;
  int id = 200;
  for (K kind : kinds) {
    // The id carries the index of the kind: the fourth kind gets id 203 and y = 48. The checks
    // below work the row out again from the id, so both expressions must change together. A step
    // of 16 for a height of 12 keeps the rows apart.
    t.controls.push_back({id, kind, "KOVA", 10, (id - 200) * 16, 60, 12});
    ++id;
  }
  Dialog dlg(nullptr, t);
  dlg.Create();
  for (QWidget* w : dlg.Widget()->findChildren<QWidget*>()) {
    const int wid = w->property("kovaId").toInt();
    // Widgets without the property, such as the inner parts of a composite control, read as 0 and
    // are skipped.
    if (wid < 200) continue;
    const Rect r = dlg.UnitsToPixels(10, (wid - 200) * 16, 60, 12);
    EXPECT_EQ(w->pos(), QPoint(r.x, r.y)) << "kind " << wid - 200;
    EXPECT_EQ(w->width(), r.w) << "kind " << wid - 200;
  }
  // The loop above checks just the widgets it finds, so a kind that produced none would go
  // unnoticed without asking for each id.
  for (int i = 200; i < id; ++i) EXPECT_TRUE(dlg.HasItem(i)) << "kind " << i - 200;
}

TEST(Dialog, ControlsByIdHoldTextsStatesAndLists) {
  SampleDlg dlg;
  dlg.Create();
  EXPECT_EQ(dlg.GetItemText(ID_LABEL), "set up");  // SetupWindow ran with the controls made
  EXPECT_EQ(dlg.GetItemText(ID_EDIT), "start");
  // The text limit stops typing; a longer text set by the program is shown whole.
  auto* edit = dlg.Widget()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // Sends key presses straight to the edit. The cursor first goes to the end with nothing
  // selected, so the characters are appended instead of replacing the text.
  const auto type = [&](const char* keys) {
    edit->setFocus();
    edit->end(false);
    for (const char* k = keys; *k; ++k) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*k)));
      QApplication::sendEvent(edit, &press);
    }
  };
  dlg.SetItemText(ID_EDIT, "12");
  type("abcdef");
  // Two characters are there and the limit is 5, so a, b and c fit and d, e and f are dropped.
  EXPECT_EQ(dlg.GetItemText(ID_EDIT), "12abc");
  dlg.SetItemText(ID_EDIT, "1234567");
  type("8");
  EXPECT_EQ(dlg.GetItemText(ID_EDIT), "1234567");
  EXPECT_FALSE(dlg.IsItemEnabled(ID_OFF));
  dlg.EnableItem(ID_OFF, true);
  EXPECT_TRUE(dlg.IsItemEnabled(ID_OFF));
  EXPECT_FALSE(dlg.HasItem(999));
  EXPECT_EQ(dlg.GetItemText(999), "");

  for (const char* s : {"a", "b", "c"}) dlg.AddString(ID_LIST, s);
  EXPECT_EQ(dlg.ListCount(ID_LIST), 3);
  // Adding strings selects nothing. An index of -1 means no selection, and passing it to
  // SetSelIndex clears the list again.
  EXPECT_EQ(dlg.GetSelIndex(ID_LIST), -1);
  dlg.SetSelIndex(ID_LIST, 2);
  EXPECT_EQ(dlg.GetSelIndex(ID_LIST), 2);
  EXPECT_EQ(dlg.GetItemText(ID_LIST), "c");
  dlg.SetSelIndex(ID_LIST, -1);
  EXPECT_EQ(dlg.GetSelIndex(ID_LIST), -1);

  for (const char* s : {"x", "y", "z", "w"}) dlg.AddString(ID_MULTI, s);
  dlg.SetSel(ID_MULTI, 1, true);
  dlg.SetSel(ID_MULTI, 3, true);
  EXPECT_EQ(dlg.GetSelIndices(ID_MULTI), (std::vector<int>{1, 3}));
  dlg.SetSel(ID_MULTI, 1, false);
  EXPECT_EQ(dlg.GetSelIndices(ID_MULTI), (std::vector<int>{3}));

  // Added as pear, apple, fig, the strings are held as apple, fig, pear, so index 1 below is "fig"
  // although it was added last.
  for (const char* s : {"pear", "apple", "fig"}) dlg.AddString(ID_COMBO, s);
  EXPECT_EQ(dlg.ListString(ID_COMBO, 0), "apple");  // sorted
  EXPECT_EQ(dlg.ListString(ID_COMBO, 2), "pear");
  dlg.SetSelIndex(ID_COMBO, 1);
  EXPECT_EQ(dlg.GetItemText(ID_COMBO), "fig");
  dlg.ClearList(ID_COMBO);
  EXPECT_EQ(dlg.ListCount(ID_COMBO), 0);
}

TEST(Dialog, AStaticTextTooLongForItsFieldIsShortenedAndKeepsTheWholeText) {
  SampleDlg dlg;
  dlg.Create();
  const std::string name = "A network name far too long for a sixty-unit field";
  dlg.SetItemText(ID_LABEL, name);
  // The control's text and what the label shows differ from here on: GetItemText returns the full
  // string, while the QLabel holds a cut one ending in an ellipsis (U+2026) and the tool tip
  // carries the whole.
  EXPECT_EQ(dlg.GetItemText(ID_LABEL), name);
  auto* label = dlg.Widget()->findChild<QLabel*>();  // the only static text of the sample
  ASSERT_NE(label, nullptr);
  const QString shown = label->text();
  EXPECT_TRUE(shown.startsWith("A network")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_EQ(label->toolTip().toStdString(), name);
  // A path loses its middle: the label's start and the file name stay.
  const std::string path = "File: /home/someone/projects/networks/data/iris.dat";
  dlg.SetItemText(ID_LABEL, path);
  EXPECT_EQ(dlg.GetItemText(ID_LABEL), path);
  const QString cut = label->text();
  EXPECT_TRUE(cut.startsWith("File")) << cut.toStdString();
  EXPECT_TRUE(cut.endsWith(QString(QChar(0x2026)) + "/iris.dat")) << cut.toStdString();
  EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(cut), label->contentsRect().width());
  EXPECT_EQ(label->toolTip().toStdString(), path);
  dlg.SetItemText(ID_LABEL, "Short");
  EXPECT_EQ(label->text(), "Short");
  // The tool tip must go once the text fits, or it would still show the earlier path.
  EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(Dialog, RadioGroupsRunFromGroupToGroupAndPressClicks) {
  SampleDlg dlg;
  dlg.Create();
  dlg.Press(ID_R2);
  dlg.Press(ID_R4);
  EXPECT_TRUE(dlg.IsItemChecked(ID_R2));  // the second group leaves the first alone
  EXPECT_TRUE(dlg.IsItemChecked(ID_R4));
  dlg.Press(ID_R3);
  EXPECT_FALSE(dlg.IsItemChecked(ID_R2));
  EXPECT_TRUE(dlg.IsItemChecked(ID_R3));
  EXPECT_TRUE(dlg.IsItemChecked(ID_R4));
  // The program may uncheck a radio button of an exclusive group, and check another.
  dlg.CheckItem(ID_R3, false);
  // Qt's exclusive button groups refuse to uncheck their checked button directly, so CheckItem has
  // to get past that and leave the group with nothing checked.
  EXPECT_FALSE(dlg.IsItemChecked(ID_R3));
  dlg.CheckItem(ID_R1, true);
  EXPECT_TRUE(dlg.IsItemChecked(ID_R1));

  dlg.Press(ID_CHECK);
  EXPECT_TRUE(dlg.IsItemChecked(ID_CHECK));
  dlg.Press(ID_CHECK);
  EXPECT_FALSE(dlg.IsItemChecked(ID_CHECK));
  dlg.Press(ID_OFF);  // disabled: nothing
  // One command per effective press: the check box reports both turning on and turning off, while
  // the CheckItem calls and the disabled button add none.
  EXPECT_EQ(dlg.commands, (std::vector<int>{ID_R2, ID_R4, ID_R3, ID_CHECK, ID_CHECK}));
}

TEST(Dialog, ExecuteRunsThroughTheScriptAndKeepsTheControls) {
  ScriptedInteraction script;
  // The answer is queued first and runs during Execute, when the controls exist.
  script.AnswerDialog([](Dialog& d) {
    EXPECT_TRUE(d.IsCreated());
    d.SetItemText(ID_EDIT, "42");
    d.Press(IDOK);
  });
  SampleDlg dlg;
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_TRUE(dlg.IsClosed());
  EXPECT_EQ(dlg.GetItemText(ID_EDIT), "42");
  ASSERT_EQ(script.Log().size(), 1u);
  EXPECT_EQ(script.Last().kind, "dialog");
  EXPECT_EQ(script.Last().text, "Sample");
  EXPECT_EQ(script.Last().caption, "SAMPLE_DLG");

  // A second run starts afresh; with no script queued the dialog is cancelled.
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  // The "42" of the first run is gone, as the controls are made anew from the template.
  EXPECT_EQ(dlg.GetItemText(ID_EDIT), "start");
  EXPECT_TRUE(script.AllAnswersUsed());
}

TEST(Dialog, ModalRunEndsWithTheResultOfCloseDialog) {
  // The real modal run: a queued press closes it from inside its own event loop.
  SampleDlg dlg;
  // Queued, the press waits until RunModal's event loop handles it; a direct call would come
  // before the dialog runs.
  QMetaObject::invokeMethod(
      qApp, [&dlg]() { dlg.Press(IDCANCEL); }, Qt::QueuedConnection);
  EXPECT_EQ(dlg.RunModal(), IDCANCEL);
  EXPECT_EQ(dlg.commands, std::vector<int>{IDCANCEL});
}

TEST(Dialog, ModelessDialogIsDestroyedWhenClosed) {
  SampleDlg dlg;
  dlg.CreateModeless();
  EXPECT_TRUE(dlg.IsVisible());
  dlg.Press(IDOK);
  EXPECT_TRUE(dlg.IsClosed());
  EXPECT_EQ(dlg.Result(), IDOK);
  // Closing destroys the window but not the C++ object, so the result can still be read. After
  // Execute, by contrast, the controls remain readable.
  EXPECT_FALSE(dlg.IsCreated());
}

TEST(Dialog, FocusedItemNamesTheControlWithTheFocus) {
  SampleDlg dlg;
  dlg.Create();
  dlg.FocusItem(ID_EDIT);
  EXPECT_EQ(dlg.FocusedItem(), ID_EDIT);
  dlg.FocusItem(ID_LIST);
  EXPECT_EQ(dlg.FocusedItem(), ID_LIST);
}

TEST(Dialog, LabelWithAnAccessKeyLeadsToTheNextControlThatTakesTheFocus) {
  const DialogTemplate tmpl{"ACCESS_DLG",
                            "Access",
                            100,
                            60,
                            {
                                {-1, ControlKind::Static, "&Name:", 2, 2, 40, 10},
                                {-1, ControlKind::Static, "plain label", 2, 14, 40, 10},
                                {ID_EDIT, ControlKind::Edit, "", 44, 2, 40, 12},
                                {-1, ControlKind::Static, "No key:", 2, 26, 40, 10},
                                {ID_CHECK, ControlKind::CheckBox, "Check", 44, 26, 40, 10},
                                {-1, ControlKind::Static, "&Last:", 2, 40, 40, 10},
                            }};
  Dialog dlg(nullptr, tmpl);
  dlg.Create();
  std::map<std::string, int> buddies;
  // Maps each label's text to the id of its buddy, the control its access key leads to, with 0 for
  // no buddy.
  for (QLabel* l : dlg.Widget()->findChildren<QLabel*>())
    buddies[l->text().toStdString()] = l->buddy() ? l->buddy()->property("kovaId").toInt() : 0;
  EXPECT_EQ(buddies["&Name:"], ID_EDIT);  // past the label without a key
  // The check box follows this label, yet without an "&" no buddy is set.
  EXPECT_EQ(buddies["No key:"], 0);
  EXPECT_EQ(buddies["&Last:"], 0);  // nothing follows it
}

}  // namespace
}  // namespace kova
