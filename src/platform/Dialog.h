// Dialogs built from templates in dialog units (x * average char width / 4, y * char height /
// 8 of the dialog's font), with controls addressed by integer id. Modal dialogs run through the
// interaction object (Interaction.h), so tests can script them; modeless dialogs and dialogs
// that are the client of a frame are created like any window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace kova {

enum class ControlKind {
  PushButton,     // BN_CLICKED -> Dialog::Command(id)
  DefPushButton,  // the default button (Return)
  RadioButton,    // automatic; a group runs from a kGroup control to the next kGroup
  CheckBox,       // automatic
  Edit,
  Static,
  GroupBox,  // a framed, titled group ("shade" with a caption)
  Shade,     // a plain vertical or horizontal line
  ListBox,
  ComboBox,     // drop-down list
  IconFrame,    // a bordered picture: text names a registered bitmap
  ProgressBar,  // a bar from 0 to 100 percent (SetItemValue)
  Table,        // a read-only grid of texts with headed, numbered columns (a data preview)
};

// Marks of a table column (bits): the colour its cells are shaded in.
enum : unsigned { kColumnInput = 1u << 0, kColumnTarget = 1u << 1 };

// Style flags of a control.
enum : unsigned {
  kGroup = 1u << 0,        // starts a group (radio buttons)
  kCentred = 1u << 1,      // centred text (static)
  kBorder = 1u << 2,       // bordered static or edit
  kMultiSelect = 1u << 3,  // list box: multiple and extended selection
  kVScroll = 1u << 4,      // list box: vertical scroll bar
  kSorted = 1u << 5,       // list or combo box: sorted (default unsorted)
  kReadOnly = 1u << 6,     // edit
  kDisabled = 1u << 7,     // initially disabled
  kRight = 1u << 8,        // right-aligned text
  // Notifications reach Command(id): list box, a click on an entry or Return on the current
  // one; edit, every change of its text (typed or set).
  kNotify = 1u << 9,
  // In a resizable dialog, how a control follows the dialog's extra width and height: its
  // width grows by all (kGrowW) or half (kGrowHalfW) of it, it moves right by all (kMoveX) or
  // half (kMoveHalfX) of it; its height grows by the extra height (kGrowH).
  kGrowW = 1u << 10,
  kGrowHalfW = 1u << 11,
  kMoveX = 1u << 12,
  kMoveHalfX = 1u << 13,
  kGrowH = 1u << 14,
};

struct ControlTemplate {
  int id = -1;  // -1: no id (labels, shades)
  ControlKind kind = ControlKind::Static;
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
  unsigned style = 0;
  int limit = 0;  // edit / combo text limit in characters; 0 = none
};

struct DialogTemplate {
  std::string name;  // resource name, e.g. "DATAENT_DLG"
  std::string title;
  int width = 0, height = 0;  // dialog units
  std::vector<ControlTemplate> controls;
  int fontPoints = 9;      // the dialog font (a sans-serif face)
  bool resizable = false;  // the template's size is the smallest; kGrow/kMove controls follow
};

class Dialog : public Window {
 public:
  Dialog(Window* parent, const DialogTemplate& tmpl);
  ~Dialog() override;

  // Runs the dialog modally and returns the id it was closed with (IDOK, IDCANCEL, ...).
  // Goes through Interaction::Current().ExecuteDialog, so tests can script it.
  int Execute();
  // The real modal run (what the default interaction does).
  int RunModal();
  // Creates the dialog modeless (shown at once) or as a child (the client of a frame).
  void CreateModeless();
  // Closes the dialog: a modal run returns result; a modeless one is destroyed.
  void CloseDialog(int result);
  int Result() const { return result_; }
  bool IsClosed() const { return closed_; }

  // A button was clicked (also radio buttons and check boxes). Default: IDOK -> Ok(),
  // IDCANCEL -> Cancel(), anything else ignored.
  virtual void Command(int id);
  virtual void Ok() { CloseDialog(IDOK); }
  virtual void Cancel() { CloseDialog(IDCANCEL); }
  // The close box of a dialog of its own is Cancel (Command(IDCANCEL)).
  void CloseRequested() override;
  // F1 pressed in the dialog (and not taken by a shortcut of its frame). Default: the enabled
  // Help button's command (Command(IDHELP)); a dialog without one does nothing.
  virtual void HelpKey();

  // Controls by id.
  void SetItemText(int id, const std::string& text);
  std::string GetItemText(int id) const;
  void CheckItem(int id, bool checked);
  bool IsItemChecked(int id) const;
  void EnableItem(int id, bool enabled);
  // The tooltip of control id (also shown while it is disabled); "" removes it.
  void SetItemTip(int id, const std::string& tip);
  std::string ItemTip(int id) const;
  bool IsItemEnabled(int id) const;
  void FocusItem(int id);
  int FocusedItem() const;  // id of the control with the keyboard focus, or -1
  // Edits: selects the whole text, so that typing replaces it; the selected text.
  void SelectItemText(int id);
  std::string SelectedItemText(int id) const;
  bool HasItem(int id) const;
  // Progress bars: the value shown (0 .. 100); -1 for other controls.
  void SetItemValue(int id, int value);
  int ItemValue(int id) const;
  // Calls TimerTick every ms milliseconds while the dialog is shown (start it in SetupWindow);
  // the timer stops when the dialog closes and ends with it.
  void StartTimer(int ms);
  virtual void TimerTick() {}
  // List and combo boxes.
  void ClearList(int id);
  void AddString(int id, const std::string& text);
  // Appends many entries to an unsorted list box at once (much faster than one by one).
  void AddStrings(int id, const std::vector<std::string>& texts);
  int ListCount(int id) const;
  std::string ListString(int id, int index) const;
  int GetSelIndex(int id) const;  // -1 when nothing is selected
  void SetSelIndex(int id, int index);
  std::vector<int> GetSelIndices(int id) const;  // multiple-selection list boxes
  void SetSel(int id, int index, bool selected);
  // Multiple-selection list boxes: moves the keyboard caret to index (scrolled into view) and
  // leaves the selection as it is.
  void SetCaretIndex(int id, int index);

  // From now on (until the dialog is made again) the notifications of control id reach
  // Command(id), as kNotify makes them.
  void WatchItem(int id);

  // Tables: column heads (a head may hold a line break), rows of texts (a row shorter than the
  // heads leaves its last cells empty); the row heads number the rows from 1. Replaces what
  // was shown and clears the marks.
  void SetTable(int id, const std::vector<std::string>& heads,
                const std::vector<std::vector<std::string>>& rows);
  void MarkTableColumn(int id, int column, unsigned marks);  // column from 0; marks: kColumn...
  int TableRowCount(int id) const;
  int TableColumnCount(int id) const;
  std::string TableHead(int id, int column) const;
  std::string TableText(int id, int row, int column) const;
  unsigned TableColumnMarks(int id, int column) const;

  // As if the user clicked control id (a disabled control does nothing). For tests.
  void Press(int id);

  const DialogTemplate& Template() const { return tmpl_; }
  // Pixels of a dialog-unit rectangle with this dialog's font.
  Rect UnitsToPixels(int x, int y, int w, int h) const;

 protected:
  QWidget* MakeWidget(QWidget* parentWidget) override;

 private:
  friend class ScriptedInteraction;  // runs dialogs without an event loop
  friend class DialogWidget;         // lays the controls out when a resizable dialog resizes
  void ArrangeControls();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  DialogTemplate tmpl_;
  int result_ = 0;
  bool closed_ = false;
  bool modal_ = false;
};

}  // namespace kova
