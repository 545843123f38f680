// The NetGraph frame, its command table, and the life of a graph window.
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

// Puts one graph in a frame of its own and holds the caller until the user closes it. OpenGraph
// builds the DumDlg first and makes the frame only if that worked; the frame then takes over the
// graph as its client. Menu and tool bar commands go through the command table to the graph, which
// does the work, while the frame itself handles Exit and Help.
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
  SetShortcut(kCmdHelp, "F1");
  // Lets the graph write to this frame's message bar. The callback holds a plain pointer to the
  // frame, so it must not be called once the frame is gone.
  Graph()->SetStatusSink([this](const std::string& text) { Bar().SetText(text); });
  AddCommands();
}

DumDlg* NetGraphDlg::Graph() const { return static_cast<DumDlg*>(Client()); }

void NetGraphDlg::AddCommands() {
  const auto always = [] { return true; };
  // Shared by the two snapshot commands; it asks the graph at each check, so it also follows
  // snapshots attached later.
  const auto snapshots = [this] { return Graph()->HasSnapshots(); };
  CommandTable& t = commands_;
  // File
  t.Add(
      kCmdGraphSaveAs, [this] { Graph()->SaveAs(); }, always);
  t.Add(
      kCmdGraphSaveData, [this] { Graph()->SaveData(); }, always);
  t.Add(
      kCmdGraphSaveBestSnapshot, [this] { Graph()->SaveBestSnapshot(); }, snapshots);
  t.Add(
      kCmdGraphPrint, [this] { Graph()->Print(); }, always);
  // Only sets the flag, because this runs inside the frame's own command handling; OpenGraph
  // destroys the frame after its loop has ended.
  t.Add(
      kCmdGraphExit, [this] { closed_ = true; }, always);
  // Edit
  t.Add(
      kCmdGraphCopy, [this] { Graph()->Copy(); }, always);
  // View
  t.Add(
      kCmdGraphLegendToggle, [this] { Graph()->ToggleLegend(); },
      [this] { return Graph()->CanToggleLegend(); });
  t.Add(
      kCmdGraphZoom, [this] { Graph()->ArmZoom(); }, always);
  t.Add(
      kCmdGraphResetZoom, [this] { Graph()->ResetZoom(); },
      [this] { return Graph()->CanResetZoom(); });
  t.Add(
      kCmdGraphSnapshots, [this] { Graph()->ToggleSnapshots(); }, snapshots,
      [this] { return Graph()->SnapshotsShown(); });
  // Help
  t.Add(
      kCmdHelp, [] { ShowHelp(ThisProgram().HelpPath, kGraphHelp); }, always);
}

void NetGraphDlg::Command(int id) { commands_.Run(id); }

void NetGraphDlg::EnableCommand(CommandEnabler& ce) { commands_.Enable(ce); }

void OpenGraph(Application& app, int32_t& graphOpen, const NetRecord& net, GraphKind kind,
               int32_t node, const GraphSource& source, const SnapshotLink& snapshots) {
  graphOpen = 1;
  // The graph gets a raw pointer to the printer, so the printer is made before the graph and
  // released after the frame that holds it.
  auto printer = std::make_unique<Printer>();
  const int numColors = app.ScreenDepth() >= 16 ? 256 : 10;
  auto graph = std::make_unique<DumDlg>(kind, node, net, printer.get(), source, numColors);
  if (!graph->Built()) {
    if (graph->State().IsContour)
      ShowMessage(app.MainWindow(), "Memory Error generating Contours", "NetGraph Error");
    else
      ShowMessage(app.MainWindow(), "Kova has run out of memory!", "Kova Error");
    // This early return has to clear the flag itself; left at 1, it would report an open graph
    // that does not exist.
    graphOpen = 0;
    return;
  }
  // Must come before the move below, which leaves graph null. The last argument is true only for a
  // network in training mode that has test patterns.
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
