// The recall window: built by TKovaApp when a network runs in recall mode, it shows the recall
// panel, runs the recall pass at once and then offers the reports, graphs and the outputs
// export on the results. Its commands share the training window's handlers (TrainWindow.cpp).
#include "app/TKovaApp.h"

#include <memory>
#include <vector>

#include "analysis/Recall.h"
#include "app/AppPaths.h"
#include "platform/Frame.h"
#include "resources/Resources.h"
#include "windows/StatusPanels.h"

namespace kova {

namespace {

// The frame in the font's character units (the panel RECALL_DLG is 162 x 108 dialog units).
constexpr int kFrameWidthUnits = 163, kFrameHeightUnits = 127;

// Exit, two separators, the two output graphs, the four reports, Help.
const std::vector<int> kRecallTools = {230, 0, 0, 219, 218, 0, 233, 223, 225, 226, 0, 24341};

}  // namespace

void TKovaApp::BuildRecallWindow() {
  auto panel = std::make_unique<RecallRunDlg>(&Net);
  RecallRunDlg* panelPtr = panel.get();
  auto frame = std::make_unique<DecoratedFrame>(nullptr, "", std::move(panel), true);
  DecoratedFrame* f = frame.get();
  f->SetCommandTarget(this);
  f->SetIcon("KOVA");
  f->SetMenu(res::RECALL_MENU());
  f->Bar().SetText("Processing Recall Inputs...");
  f->SetToolBar(kRecallTools);

  CloseMainWindow();
  RecallFrame = f;
  RecallPanel = panelPtr;
  SetMainWindow(f);
  mainOwner_ = std::move(frame);
  // Only Exit and Restart leave the window: the close box is grayed.
  f->SetCloseEnabled(false);
  f->Create();  // the panel fills its fields here
  f->Show();
  SizeMainFrame(*f, *panelPtr, kFrameWidthUnits, kFrameHeightUnits, ScreenRect());
  f->SetCaption(MakeCaption(f, "Kova - ", Net.FileName));

  // The window shows its "Processing" text before the pass, which does not yield.
  f->UpdateNow();
  RecallPass(Net);
  SetStatusText("Recall Complete");
}

}  // namespace kova
