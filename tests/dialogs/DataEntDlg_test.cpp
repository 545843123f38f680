// The one-value prompt: what the caller's buffer holds after OK or Cancel.
#include "dialogs/DataEntDlg.h"

#include <gtest/gtest.h>

#include "platform/ScriptedInteraction.h"
#include "resources/Ids.h"

namespace kova {
namespace {

struct PromptCase {
  const char* name;
  std::string typed;
  int button;
  std::string expected;
};

class PromptTest : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, BufferAfterClose) {
  const PromptCase& c = GetParam();
  ScriptedInteraction ui;
  std::string shownValue, shownLabel, shownCaption;
  ui.AnswerDialog([&](Dialog& d) {
    shownValue = d.GetItemText(kCtlEntryEdit);
    shownLabel = d.GetItemText(kCtlEntryLabel);
    shownCaption = d.Caption();
    d.SetItemText(kCtlEntryEdit, c.typed);
    d.Press(c.button);
  });
  EXPECT_EQ(PromptValue(nullptr, "Set Learn Rate", "Enter Learn Rate (0 - 1.0):", "0.5"),
            c.expected);
  EXPECT_EQ(shownValue, "0.5");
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
                    PromptCase{"CancelEmpties", "0.25", IDCANCEL, ""},
                    PromptCase{"CancelEmptiesUntouched", "0.5", IDCANCEL, ""}),
    [](const testing::TestParamInfo<PromptCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kova
