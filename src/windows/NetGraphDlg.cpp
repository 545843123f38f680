// The NetGraph frame, its commands and enablers, and the life of a graph window.
#include "windows/NetGraphDlg.h"

#include <utility>

#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "platform/Printer.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

constexpr int kGraphHelp = 25;  // help context of the NetGraph window

const std::vector<int> kGraphTools = {kCmdGraphSaveAs,       kCmdGraphPrint, kCmdGraphExit,
                                      kToolSeparator,        kCmdGraphCopy,  kToolSeparator,
                                      kCmdGraphLegendToggle, kCmdGraphZoom,  kCmdGraphResetZoom,
                                      kToolSeparator,        kCmdHelp};

}  // namespace

NetGraphDlg::NetGraphDlg(Window* parent, std::unique_ptr<DumDlg> graph)
    : DecoratedFrame(parent, "", std::move(graph), true) {
  SetCommandTarget(this);
  Bar().SetText("NetGraph");
  SetToolBar(kGraphTools);
  SetIcon("KOVA");
  SetMenu(res::GRAPH_MENU());
  Graph()->SetStatusSink([this](const std::string& text) { Bar().SetText(text); });
}

DumDlg* NetGraphDlg::Graph() const { return static_cast<DumDlg*>(Client()); }

void NetGraphDlg::Command(int id) {
  DumDlg& graph = *Graph();
  switch (id) {
    case kCmdGraphSaveAs:
      graph.SaveAs();
      break;
    case kCmdGraphPrint:
      graph.Print();
      break;
    case kCmdGraphCopy:
      graph.Copy();
      break;
    case kCmdGraphLegendToggle:
      graph.ToggleLegend();
      break;
    case kCmdGraphZoom:
      graph.ArmZoom();
      break;
    case kCmdGraphResetZoom:
      graph.ResetZoom();
      break;
    case kCmdGraphSnapshots:
      graph.ToggleSnapshots();
      break;
    case kCmdGraphSaveBestSnapshot:
      graph.SaveBestSnapshot();
      break;
    case kCmdGraphExit:
      closed_ = true;
      break;
    case kCmdHelp:
      ShowHelp(ThisProgram().HelpPath, kGraphHelp);
      break;
    default:
      break;
  }
}

void NetGraphDlg::EnableCommand(CommandEnabler& ce) {
  if (ce.Id() == kCmdGraphLegendToggle) ce.Enable(Graph()->CanToggleLegend());
  if (ce.Id() == kCmdGraphResetZoom) ce.Enable(Graph()->CanResetZoom());
  if (ce.Id() == kCmdGraphSnapshots) {
    ce.Enable(Graph()->HasSnapshots());
    ce.SetCheck(Graph()->SnapshotsShown());
  }
  if (ce.Id() == kCmdGraphSaveBestSnapshot) ce.Enable(Graph()->HasSnapshots());
}

void OpenGraph(Application& app, int32_t& graphOpen, const NetRecord& net, GraphKind kind,
               int32_t node, const GraphSource& source, const SnapshotLink& snapshots) {
  graphOpen = 1;
  auto printer = std::make_unique<Printer>();
  const int numColors = app.ScreenDepth() >= 16 ? 256 : 10;
  auto graph = std::make_unique<DumDlg>(kind, node, net, printer.get(), source, numColors);
  if (!graph->Built()) {
    if (graph->State().IsContour)
      ShowMessage(app.MainWindow(), "Memory Error generating Contours", "NetGraph Error");
    else
      ShowMessage(app.MainWindow(), "Kova has run out of memory!", "Kova Error");
    graphOpen = 0;
    return;
  }
  graph->AttachSnapshots(snapshots, source.HistoryPath,
                         net.RunMode == kTrainingMode && net.testPats > 0);
  auto frame = std::make_unique<NetGraphDlg>(app.MainWindow(), std::move(graph));
  frame->Create();
  frame->Show(ShowMode::Maximized);
  app.RunLocalLoop(frame->Closed());
  frame->Destroy();
  frame.reset();
  if (app.MainWindow()) app.MainWindow()->SetFocus();
  graphOpen = 0;
  printer.reset();
}

}  // namespace kova
