// Every menu item and tool-bar button of every window with a menu (training, recall, NetGraph,
// information browser) has an entry in its window's command table: an id the table lacks would
// stay enabled and do nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "analysis/ReportFile.h"
#include "platform/Frame.h"
#include "platform/Printer.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "windows/CommandTable.h"
#include "windows/InfoBrowser.h"
#include "windows/MainWindowTestSupport.h"
#include "windows/NetGraphDlg.h"

namespace kova {
namespace {

// Walks the popups first and then the tool bar, looking each id up in the window's table. The
// checks are EXPECTs, so one run reports all the missing ids of a window instead of stopping at
// the first, and the trace adds the window's name to each failure.
void ExpectEveryCommandInTable(const DecoratedFrame& frame, const CommandTable& table,
                               const std::string& window) {
  SCOPED_TRACE(window);
  int items = 0;
  for (const MenuPopup& popup : frame.Menu())
    for (const MenuItem& item : popup.items) {
      if (item.separator) continue;
      ++items;
      EXPECT_TRUE(table.Contains(item.id))
          << popup.text << " > " << item.text << " (" << item.id << ")";
    }
  // A frame without menu items would pass the loop with nothing checked, so at least one item must
  // have been seen.
  EXPECT_GT(items, 0);
  for (int id : frame.ToolBarGadgets()) {
    // The gadget list holds separators among the command ids; they stand for no command and are
    // skipped.
    if (id == kToolSeparator) continue;
    EXPECT_TRUE(table.Contains(id)) << "button " << id;
  }
}

class MenuCommandsTest : public test::AppTest {
 protected:
  static void SetUpTestSuite() { res::RegisterAll(); }
  std::string Network() { return test::WriteNetwork(dir_, test::NetShape()); }
};

TEST_F(MenuCommandsTest, EveryMenuCommandOfEveryWindowHasATableEntry) {
  ASSERT_TRUE(test::LoadNetwork(app_->Net, Network(), kTrainingMode));
  app_->BuildTrainingWindow();
  ASSERT_NE(app_->TrainFrame(), nullptr);
  ExpectEveryCommandInTable(*app_->TrainFrame(), app_->TrainFrame()->Commands(), "training");

  app_->Net.Iteration = 5;
  Printer printer;
  NetGraphDlg graph(nullptr, std::make_unique<DumDlg>(GraphKind::OutputSequence, 1, app_->Net,
                                                      &printer, GraphSource{}, 256));
  ExpectEveryCommandInTable(graph, graph.Commands(), "NetGraph");

  ReportFile report(70);
  ASSERT_TRUE(report.ok());
  report.Line("Network Information");
  // The report is closed before its path goes to the browser's list, so that its lines are in the
  // file by then.
  report.Close();
  TEditFrame browser(nullptr, "Network Information",
                     std::make_unique<VirtualList>(nullptr, report.Path(), 70));
  ExpectEveryCommandInTable(browser, browser.Commands(), "information browser");

  // The recall network is loaded into the same record, so the training network is closed first.
  app_->CloseNetworkOp();
  ASSERT_TRUE(test::LoadNetwork(app_->Net, Network(), kRecallMode));
  app_->BuildRecallWindow();
  ASSERT_NE(app_->RecallFrame(), nullptr);
  ExpectEveryCommandInTable(*app_->RecallFrame(), app_->RecallFrame()->Commands(), "recall");
}

// Within one popup no two items share an access key: with two, Alt+F then X only moves between
// them, so File > Exit is no longer one key away.
TEST(MenuAccessKeys, NoTwoItemsOfAPopupShareOne) {
  const std::pair<const char*, const MenuTemplate*> menus[] = {
      {"training", &res::TRAIN_MENU()},
      {"recall", &res::RECALL_MENU()},
      {"information browser", &res::INFO_MENU()},
      {"NetGraph", &res::GRAPH_MENU()},
      {"Live Curves", &res::LIVE_MENU()}};
  for (const auto& [window, menu] : menus)
    for (const MenuPopup& popup : *menu) {
      // A fresh map for each popup: the same key may serve in two different popups.
      std::map<char, std::string> seen;
      for (const MenuItem& item : popup.items) {
        const size_t amp = item.text.find('&');
        // An item without an ampersand, or with one as its last character, has no access key; the
        // length test also keeps the index below inside the text.
        if (item.separator || amp == std::string::npos || amp + 1 >= item.text.size()) continue;
        // Keys are compared in lower case: "E&xit" gives 'x', as "&Xyz" would. The cast is needed
        // because tolower is undefined for negative char values.
        const char key = char(std::tolower(static_cast<unsigned char>(item.text[amp + 1])));
        // emplace leaves an existing entry alone, so on a clash the iterator points to the item
        // that took the key first and the message can name both.
        const auto [at, fresh] = seen.emplace(key, item.text);
        EXPECT_TRUE(fresh) << window << " " << popup.text << ": \"" << item.text << "\" and \""
                           << at->second << "\"";
      }
    }
}

}  // namespace
}  // namespace kova
