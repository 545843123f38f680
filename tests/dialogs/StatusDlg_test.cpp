// The load-status window shows the stage text it is given.
#include "dialogs/StatusDlg.h"
#include "resources/Ids.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(StatusDlg, ShowsEachStageText) {
  StatusDlg dlg(nullptr);
  dlg.CreateModeless();
  EXPECT_EQ(dlg.Caption(), "Network Load Status");
  EXPECT_EQ(dlg.GetItemText(kCtlStatusText), "Status");
  dlg.SetStatus("Allocating Network Storage");
  EXPECT_EQ(dlg.GetItemText(kCtlStatusText), "Allocating Network Storage");
  dlg.SetStatus("Loading Weights");
  EXPECT_EQ(dlg.GetItemText(kCtlStatusText), "Loading Weights");
  dlg.Destroy();
}

}  // namespace
}  // namespace kova
