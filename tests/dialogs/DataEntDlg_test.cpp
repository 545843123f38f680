// The one-value prompt: what the caller gets back after OK, Cancel, Escape or the close box,
// and the proposed value selected when it opens.
#include "dialogs/DataEntDlg.h"

#include <gtest/gtest.h>

#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace kova {
namespace {

// How the prompt is closed: a button by id, the close box, or the Escape key.
constexpr int kCloseBox = -1;
constexpr int kEscape = -2;

struct PromptCase {
  const char* name;
  std::string typed;
  int button;
  std::optional<std::string> expected;  // nothing: cancelled
};

class PromptTest : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, AnswerAfterClose) {
  const PromptCase& c = GetParam();
  ScriptedInteraction ui;
  std::string shownValue, shownLabel, shownCaption, selected;
  int focused = -1;
  ui.AnswerDialog([&](Dialog& d) {
    shownValue = d.GetItemText(kCtlEntryEdit);
    shownLabel = d.GetItemText(kCtlEntryLabel);
    shownCaption = d.Caption();
    selected = d.SelectedItemText(kCtlEntryEdit);
    focused = d.FocusedItem();
    d.SetItemText(kCtlEntryEdit, c.typed);
    if (c.button == kCloseBox) {
      d.CloseRequested();
    } else if (c.button == kEscape) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(d.Widget(), &escape);
    } else {
      d.Press(c.button);
    }
  });
  EXPECT_EQ(PromptValue(nullptr, "Set Learn Rate", "Enter Learn Rate (0 - 1.0):", "0.5"),
            c.expected);
  EXPECT_EQ(shownValue, "0.5");
  EXPECT_EQ(selected, "0.5");
  EXPECT_EQ(focused, 101);
  EXPECT_EQ(shownLabel, "Enter Learn Rate (0 - 1.0):");
  EXPECT_EQ(shownCaption, "Set Learn Rate");
  EXPECT_TRUE(ui.AllAnswersUsed());
}

INSTANTIATE_TEST_SUITE_P(
    DataEntDlg, PromptTest,
    testing::Values(PromptCase{"Answer", "0.25", IDOK, "0.25"},
                    PromptCase{"EmptyKeepsProposal", "", IDOK, "0.5"},
                    PromptCase{"ThirtyEightTaken", std::string(38, '7'), IDOK,
                               std::string(38, '7')},
                    PromptCase{"ThirtyNineIgnored", std::string(39, '7'), IDOK, "0.5"},
                    PromptCase{"Cancel", "0.25", IDCANCEL, std::nullopt},
                    PromptCase{"CloseBox", "0.25", kCloseBox, std::nullopt},
                    PromptCase{"Escape", "0.25", kEscape, std::nullopt}),
    [](const testing::TestParamInfo<PromptCase>& i) { return std::string(i.param.name); });

// Cancel leaves the caller's buffer as it was, whatever was typed.
TEST(DataEntDlg, CancelKeepsTheBuffer) {
  ScriptedInteraction ui;
  ui.AnswerDialog([](Dialog& d) {
    d.SetItemText(kCtlEntryEdit, "0.25");
    d.Press(IDCANCEL);
  });
  std::string buffer = "0.5";
  DataEntDlg dlg(nullptr, "Set Momentum Factor", "Alpha (between 0. and 1.):", &buffer);
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_EQ(buffer, "0.5");
}

// The real modal run: the shown prompt has its proposal selected in the focused edit, so a
// typed key replaces it.
TEST(DataEntDlg, TypingReplacesTheProposal) {
  std::string buffer = "0.800000";
  DataEntDlg dlg(nullptr, "Set Momentum Factor", "Alpha (between 0. and 1.):", &buffer);
  std::string selected;
  QTimer::singleShot(0, [&] {
    selected = dlg.SelectedItemText(kCtlEntryEdit);
    if (QWidget* focus = dlg.Widget()->focusWidget()) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
      QCoreApplication::sendEvent(focus, &key);
    }
    dlg.Press(IDOK);
  });
  EXPECT_EQ(dlg.RunModal(), IDOK);
  EXPECT_EQ(selected, "0.800000");
  EXPECT_EQ(buffer, "7");
}

}  // namespace
}  // namespace kova
