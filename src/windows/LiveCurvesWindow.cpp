// The Live Curves window: its frame and commands, the timer that follows the run, and the
// pictures it saves, copies and prints.
#include "windows/LiveCurvesWindow.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "dialogs/FileDialogs.h"
#include "graph/GraphDraw.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/GraphPictures.h"
#include "platform/GraphPrintout.h"
#include "platform/Image.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {

// Draws the error curves of a run while it goes on, reading the network record and the run state
// through const references. Each timer tick calls Refresh, which goes on to Rebuild only when the
// history has new records or the number of snapshots has changed. Rebuild refills the view's
// GraphState, and painting, saving, printing and copying all start from that one state. Open
// starts the timer and Close stops it, so a closed window does no polling.
constexpr int kLiveHelp = 26;  // help context of the Live Curves window

const std::vector<int> kLiveTools = {kCmdGraphSaveAs, kCmdGraphPrint, kCmdGraphExit, kToolSeparator,
                                     kCmdGraphCopy,   kToolSeparator, kCmdHelp};

std::string LowerEnding(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "/a.b/curve" gives "" while
  // "/a.b/Curve.PNG" gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ending = path.substr(dot);
  // The cast matters for bytes above 127: where char is signed they are negative, and tolower is
  // undefined for such values.
  for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ending;
}

}  // namespace

void LiveCurvesView::Paint(DeviceContext& dc) { PaintGraph(g_, dc); }

void LiveCurvesView::MouseDown(MouseButton button, Point p) {
  (void)p;
  if (button == MouseButton::Right) ToggleLegend();
}

void LiveCurvesView::ToggleLegend() {
  g_.LegendOn = !g_.LegendOn;
  Invalidate();
}

// net and run are kept by reference, so both must outlive the window.
LiveCurvesWindow::LiveCurvesWindow(Window* parent, const NetRecord& net, const RunState& run)
    : DecoratedFrame(parent, "", std::make_unique<LiveCurvesView>(), true),
      net_(net),
      run_(run),
      timer_(kLiveRefreshMs, [this] { Refresh(); }) {
  SetCommandTarget(this);
  Bar().SetText("Live Error Curves");
  SetToolBar(kLiveTools);
  SetIcon("KOVA");
  SetMenu(res::LIVE_MENU());
  SetShortcut(kCmdHelp, "F1");
  AddCommands();
}

LiveCurvesWindow::~LiveCurvesWindow() {
  // The timer's action calls Refresh on this object, so the timer is stopped before the members it
  // uses are destroyed.
  timer_.Stop();
  SetCommandTarget(nullptr);
}

LiveCurvesView& LiveCurvesWindow::View() const { return *static_cast<LiveCurvesView*>(Client()); }

void LiveCurvesWindow::AddCommands() {
  const auto always = [] { return true; };
  CommandTable& t = commands_;
  t.Add(
      kCmdGraphSaveAs, [this] { SaveAs(); }, always);
  t.Add(
      kCmdGraphPrint, [this] { Print(); }, always);
  t.Add(
      kCmdGraphExit, [this] { Close(); }, always);
  t.Add(
      kCmdGraphCopy, [this] { Copy(); }, always);
  constexpr std::pair<int, LiveFigure> kFigures[] = {{kCmdLiveRms, LiveFigure::Rms},
                                                     {kCmdLiveCorrelation, LiveFigure::Correlation},
                                                     {kCmdLiveTolerance, LiveFigure::Tolerance}};
  for (const auto& [id, figure] : kFigures) {
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20;
    // capturing it by value also keeps it valid after the loop.
    const LiveFigure f = figure;
    t.Add(
        id, [this, f] { SetFigure(f); }, always, [this, f] { return figure_ == f; });
  }
  // With marks_ on, the item needs at least one snapshot in the graph. With marks_ off it stays
  // enabled whatever the graph holds, so the marks can be turned on again.
  t.Add(
      kCmdGraphSnapshots,
      [this] {
        marks_ = !marks_;
        Rebuild();
      },
      [this] { return !View().State().Snapshots.Empty() || !marks_; }, [this] { return marks_; });
  t.Add(
      kCmdHelp, [] { ShowHelp(ThisProgram().HelpPath, kLiveHelp); }, always);
}

void LiveCurvesWindow::Command(int id) { commands_.Run(id); }

void LiveCurvesWindow::EnableCommand(CommandEnabler& ce) { commands_.Enable(ce); }

// A 640 x 480 desktop gives 576 x 432. The multiplication comes first because 9 / 10 alone is 0 in
// integers.
std::pair<int, int> LiveCurvesWindowSize(int desktopWidth, int desktopHeight) {
  // Nine tenths of the desktop leaves room for the title bar and the panel of the desktop.
  return {std::min(720, desktopWidth * 9 / 10), std::min(520, desktopHeight * 9 / 10)};
}

void LiveCurvesWindow::Open() {
  // Close only hides the window, so this block runs once and reopening does not set the size
  // again.
  if (!IsCreated()) {
    Create();
    const Application* app = Application::Instance();
    const Rect screen = app ? app->ScreenRect() : Rect{0, 0, 1920, 1080};
    const auto [w, h] = LiveCurvesWindowSize(screen.w, screen.h);
    Resize(w, h);
  }
  // Comes before Show so that the window appears with the current records, not with the graph of
  // its last use.
  Rebuild();
  Show();
  SetFocus();
  open_ = true;
  timer_.Start();
}

void LiveCurvesWindow::Close() {
  timer_.Stop();
  open_ = false;
  if (IsCreated()) Hide();
}

bool LiveCurvesWindow::Refresh() {
  const bool added = follower_.Poll(run_.HistoryName);
  // The test is for a different count, not a larger one, so a snapshot list that was emptied also
  // causes a redraw.
  if (!added && run_.Snapshots.size() == snapshotsSeen_) return false;
  Rebuild();
  return true;
}

void LiveCurvesWindow::Rebuild() {
  // Refresh has just polled, but Open, SetFigure and the snapshot command come here directly and
  // need the newest records too.
  follower_.Poll(run_.HistoryName);
  std::vector<int32_t> snapshots;
  for (const SnapshotFigures& s : run_.Snapshots) snapshots.push_back(s.Iteration);
  snapshotsSeen_ = run_.Snapshots.size();
  GraphState& g = View().State();
  BuildLiveCurves(g, figure_, follower_.Records(), net_.testPats > 0, snapshots, marks_);
  if (Caption() != g.Curves.Title) SetCaption(g.Curves.Title);
  ++redraws_;
  View().Invalidate();
}

void LiveCurvesWindow::SetFigure(LiveFigure figure) {
  figure_ = figure;
  Rebuild();
}

void LiveCurvesWindow::SaveAs() {
  const FileDialogSpec spec = SaveDialog(
      "Save Live Curves as...",
      "PNG Pictures (*.png)|*.png|SVG Pictures (*.svg)|*.svg|Bitmap Files (*.bmp)|*.bmp|", true);
  std::string path;
  // Pictures' folder and extension: a plain name gets ".png" (or the chosen filter's).
  if (!AskSaveFile(this, spec, FileKind::Picture, &path)) return;
  const std::string ending = LowerEnding(path);
  // A name without an ending gives "" and is refused here as well, before anything is written.
  if (ending != ".png" && ending != ".svg" && ending != ".bmp") {
    ShowMessage(this, "Name the picture with the ending of its kind: .png, .svg or .bmp",
                "Picture Save Error");
    return;
  }
  // Works on a copy, so that setting Picture does not change the graph on the screen.
  GraphState picture = View().State();
  picture.Picture = 1;
  const Rect client = View().ClientRect();
  const PictureResult result = MakePictureWriter()->Write(picture, path, Size{client.w, client.h});
  if (result == PictureResult::TooSmall)
    ShowMessage(this, "The window is too small for a picture of the graph", "Picture Save Error");
  else if (result != PictureResult::Written)
    ShowMessage(this, "Cannot write the file " + path, "Picture Save Error");
}

void LiveCurvesWindow::Print() {
  GraphPrintout printout(View().State());
  printer_.Print(this, printout, true);
}

void LiveCurvesWindow::Copy() {
  const Rect client = View().ClientRect();
  // The graph is drawn afresh at the size of the view's client area, so the copy does not depend
  // on what covers the window.
  Image image(client.w, client.h);
  GraphState picture = View().State();
  picture.Picture = 1;
  PaintGraph(picture, image.DC());
  image.CopyToClipboard();
}

}  // namespace kova
