// The graph window's client: paint, legend, zoom, and the copy, save and print commands.
#include "windows/DumDlg.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/FileDialogs.h"
#include "graph/GraphDraw.h"
#include "graph/GraphText.h"
#include "graph/Layout.h"
#include "graph/SnapshotMarks.h"
#include "model/CFormat.h"
#include "model/Paths.h"
#include "platform/GraphPictures.h"
#include "platform/Image.h"
#include "platform/Interaction.h"
#include "windows/SaveCommands.h"

namespace kova {

DumDlg::DumDlg(GraphKind kind, int32_t node, const NetRecord& net, Printer* printer,
               const GraphSource& source, int numColors)
    : printer_(printer) {
  built_ = BuildGraph(g_, kind, node, net, source, numColors);
  if (g_.IsContour && !g_.Contour.ContourOK) built_ = 0;
}

void DumDlg::AttachSnapshots(const SnapshotLink& link, const std::string& historyPath,
                             bool hasTestSet) {
  snapshots_ = link;
  if (!link.AutoSavePath.empty())
    BuildSnapshotMarks(g_, link.AutoSavePath, historyPath, hasTestSet);
}

void DumDlg::Paint(DeviceContext& dc) {
  // The frame's caption is the graph's title (on paper the title heads the page instead).
  if (Window* frame = Parent(); frame && frame->Caption() != g_.Curves.Title)
    frame->SetCaption(g_.Curves.Title);
  PaintGraph(g_, dc);
}

void DumDlg::Resized() { Invalidate(); }

void DumDlg::ToggleLegend() {
  if (!CanToggleLegend()) return;
  g_.LegendOn = !g_.LegendOn;
  // Off: only the box's area is drawn again. On: the box is placed anew from its fractions of
  // the frame, which may have changed size while it was off. A contour graph's plotting area
  // gives up or takes back the colour bar's room beside it: all is drawn again.
  if (g_.LegendOn || g_.IsContour)
    Invalidate();
  else
    RepaintNow(g_.LegendRect.ToRect());
}

// The box's top-left corner goes to p; the old and the new place are drawn again at once.
void DumDlg::MoveLegend(Point p) {
  const GraphRect& f = g_.FrameRect;
  if (!g_.LegendOn || f.Width() <= 0 || f.Height() <= 0) return;
  const GraphRect old = g_.LegendRect;
  g_.LegendPos[0] = float(p.x - f.left) / float(f.Width());
  g_.LegendPos[1] = float(p.y - f.top) / float(f.Height());
  const int left = std::min(old.left, p.x);
  int top = std::min(old.top, p.y);
  if (top != 0) --top;
  const int right = std::max(old.right, p.x + old.Width());
  const int bottom = std::max(old.bottom, p.y + old.Height());
  RepaintNow(Rect{left, top, right - left, bottom - top});
}

void DumDlg::ArmZoom() {
  g_.ZoomArmed = 1;
  SetCursorShape(CursorShape::Cross);
}

void DumDlg::ResetZoom() {
  g_.Zoomed = 0;
  SetCursorShape(CursorShape::Arrow);
  Invalidate();
}

void DumDlg::MouseDown(MouseButton button, Point p) {
  if (button == MouseButton::Right) {
    ToggleLegend();
    return;
  }
  if (button != MouseButton::Left) return;
  if (!g_.ZoomArmed) {
    if (const std::optional<int> k = MarkNear(p)) {
      SelectSnapshot(*k);
      return;
    }
    // Pressed on the legend box: dragging moves it.
    const GraphRect& r = g_.LegendRect;
    if (g_.LegendOn && r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) {
      legendDrag_ = true;
      legendGrab_ = Point{p.x - r.left, p.y - r.top};
    }
    return;
  }
  g_.Dragging = 1;
  g_.ZoomRect[0] = g_.ZoomRect[2] = p.x;
  g_.ZoomRect[1] = g_.ZoomRect[3] = p.y;
}

// The first move ends the armed state: after this drag a new Zoom command is needed.
void DumDlg::MouseMove(Point p) {
  if (legendDrag_) {
    MoveLegend(Point{p.x - legendGrab_.x, p.y - legendGrab_.y});
    return;
  }
  if (!g_.Dragging) return;
  g_.ZoomArmed = 0;
  g_.ZoomRect[2] = p.x;
  g_.ZoomRect[3] = p.y;
  ShowFocusRect(Point{g_.ZoomRect[0], g_.ZoomRect[1]}, p);
}

void DumDlg::MouseUp(MouseButton button, Point p) {
  if (button == MouseButton::Left) legendDrag_ = false;
  if (button != MouseButton::Left || !g_.Dragging) return;
  HideFocusRect();
  g_.Dragging = 0;
  g_.ZoomRect[2] = p.x;
  g_.ZoomRect[3] = p.y;
  // A click without a move leaves the window armed for the next drag, and its cross cursor.
  if (!g_.ZoomArmed) SetCursorShape(CursorShape::Arrow);
  g_.Zoomed = 1;
  Zoom();
  Invalidate();
}

// A double click on a mark writes its snapshot; anywhere else it moves the legend.
void DumDlg::DoubleClick(MouseButton button, Point p) {
  if (button != MouseButton::Left) return;
  if (const std::optional<int> k = !g_.ZoomArmed ? MarkNear(p) : std::nullopt) {
    SelectSnapshot(*k);
    SaveSelectedSnapshot("Save Kova Network As...");
    return;
  }
  MoveLegend(p);
}

bool DumDlg::KeyDown(Key key) {
  const SnapshotMarkSet& m = g_.Snapshots;
  if (!m.On || m.Empty()) return false;
  const int last = int(m.Iterations.size()) - 1;
  switch (key) {
    case Key::Left:
      SelectSnapshot(m.Selected < 0 ? last : std::max(m.Selected - 1, 0));
      return true;
    case Key::Right:
      SelectSnapshot(m.Selected < 0 ? 0 : std::min(m.Selected + 1, last));
      return true;
    case Key::Return:
      if (m.Selected >= 0) SaveSelectedSnapshot("Save Kova Network As...");
      return m.Selected >= 0;
    default:
      return false;
  }
}

// Within two character widths of a mark's centre (at least 6 pixels).
std::optional<int> DumDlg::MarkNear(Point p) const {
  return NearestSnapshotMark(g_, p, std::max(2 * g_.CharWidth, 6));
}

void DumDlg::SelectSnapshot(int k) {
  if (k < 0 || size_t(k) >= g_.Snapshots.Iterations.size()) return;
  g_.Snapshots.Selected = k;
  Status(SnapshotStatusText(g_, k));
  Invalidate();
}

std::string BestSnapshotName(const std::string& networkFile, int32_t iteration) {
  const size_t slash = networkFile.rfind('/');
  std::string name = networkFile.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.empty()) name = "untitled";
  return CFormat("%s-best-%d.net", name.c_str(), int(iteration));
}

bool DumDlg::SaveSelectedSnapshot(const std::string& title, std::string* savedPath,
                                  const std::string& initialName) {
  const SnapshotMarkSet& m = g_.Snapshots;
  if (m.Selected < 0 || size_t(m.Selected) >= m.Iterations.size()) return false;
  const int32_t iteration = m.Iterations[size_t(m.Selected)];
  std::string path;
  if (!SaveSnapshotAs(this, snapshots_.AutoSavePath, iteration, title, &path, initialName))
    return false;
  Status(CFormat("AutoSave snapshot of iteration %d saved as %s", int(iteration), path.c_str()));
  if (savedPath) *savedPath = path;
  return true;
}

void DumDlg::ToggleSnapshots() {
  if (!HasSnapshots()) return;
  g_.Snapshots.On = !g_.Snapshots.On;
  // The marks' legend row brings back a legend that the empty curve legend had switched off.
  if (g_.Snapshots.On) g_.LegendOn = 1;
  if (!g_.Snapshots.On) Status("NetGraph");
  Invalidate();
}

void DumDlg::SaveBestSnapshot() {
  const std::optional<int> best = BestSnapshotMark(g_);
  if (!best) {
    ShowMessage(this, "No AutoSave snapshot has recorded figures", "AutoSave Error");
    return;
  }
  if (!g_.Snapshots.On) ToggleSnapshots();
  SelectSnapshot(*best);
  const SnapshotMarkSet& m = g_.Snapshots;
  const int32_t iteration = m.Iterations[size_t(*best)];
  const SnapshotCriterion by = DefaultCriterion(m.HasTestSet != 0);
  const std::string chosen =
      CFormat("Best snapshot: iteration %d, %s RMS error %.6f", int(iteration),
              by == SnapshotCriterion::TestRms ? "lowest test" : "lowest training",
              double(CriterionFigure(m.Records[size_t(*best)], by)));
  Status(chosen);
  std::string path;
  if (SaveSelectedSnapshot(CFormat("Save Best Snapshot (Iteration %d) As...", int(iteration)),
                           &path, BestSnapshotName(snapshots_.NetworkFile, iteration)))
    Status(chosen + " - saved as " + path);
}

// The view becomes the dragged rectangle, in data units of the graph as last drawn: anchor at
// the top left, corner at the bottom right. Any other rectangle restores the view and shows the
// graph unzoomed.
void DumDlg::Zoom() {
  const float old[4] = {g_.ViewXMin, g_.ViewXMax, g_.ViewYMin, g_.ViewYMax};
  g_.ViewXMin = XToValue(g_, g_.ZoomRect[0]);
  g_.ViewXMax = XToValue(g_, g_.ZoomRect[2]);
  g_.ViewYMin = YToValue(g_, g_.ZoomRect[3]);
  g_.ViewYMax = YToValue(g_, g_.ZoomRect[1]);
  if (g_.ViewXMin < g_.ViewXMax && g_.ViewYMin < g_.ViewYMax) return;
  g_.ViewXMin = old[0], g_.ViewXMax = old[1], g_.ViewYMin = old[2], g_.ViewYMax = old[3];
  ShowMessage(this, "Define Zoom Area TOP/LEFT to BOTTOM/RIGHT", "Invalid Zoom Area");
  g_.Zoomed = 0;
}

std::unique_ptr<Image> DumDlg::Picture() const {
  const Rect client = ClientRect();
  auto image = std::make_unique<Image>(client.w, client.h);
  GraphState picture = g_;
  picture.Picture = 1;
  PaintGraph(picture, image->DC());
  return image;
}

void DumDlg::Copy() { Picture()->CopyToClipboard(); }

namespace {

// The ending of path in lower case (".png"), or "".
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  SafeFileWriter writer(path);
  std::FILE* f = writer.Open();
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return written && writer.Commit();
}

// path with "-N" before its extension: "a/b.csv", 2 -> "a/b-2.csv".
std::string Numbered(const std::string& path, size_t n) {
  const std::string ext = LowerExtension(path);
  return path.substr(0, path.size() - ext.size()) + CFormat("-%d", int(n)) +
         path.substr(path.size() - ext.size());
}

}  // namespace

const char* const kGraphPictureFilter =
    "PNG Pictures (*.png)|*.png|Bitmap Files (*.bmp)|*.bmp|SVG Pictures (*.svg)|*.svg|"
    "PDF Documents (*.pdf)|*.pdf|";
const char* const kGraphDataFilter =
    "Text Files (*.txt)|*.txt|CSV Tables (*.csv)|*.csv|All Files (*.*)|*.*|";

void DumDlg::SaveAs() {
  const std::unique_ptr<Image> picture = Picture();
  const FileDialogSpec spec = SaveDialog("Save NetGraph Picture as...", kGraphPictureFilter, true);
  std::string path;
  if (!AskSaveFile(this, spec, FileKind::Picture, &path)) return;
  const std::string ext = LowerExtension(path);
  bool written;
  if (ext == ".svg" || ext == ".pdf") {
    GraphState copy = g_;
    const Rect client = ClientRect();
    written =
        MakePictureWriter()->Write(copy, path, Size{client.w, client.h}) == PictureResult::Written;
  } else {
    written = picture->Save(path);  // PNG, else a BMP file
  }
  if (!written)
    ShowMessage(this, "Cannot write the file " + path + " (" + std::strerror(errno) + ")",
                "Bitmap Save Error");
}

void DumDlg::SaveData() {
  const FileDialogSpec spec = SaveDialog("Save NetGraph Data as...", kGraphDataFilter, true);
  std::string path;
  if (!AskSaveFile(this, spec, FileKind::Report, &path)) return;
  std::vector<std::string> files;
  if (LowerExtension(path) == ".csv") {
    const std::vector<std::string> tables = GraphCsvTables(g_);
    if (tables.empty()) {
      ShowMessage(this, "This graph has no curves to write as CSV tables: save it as .txt",
                  "NetGraph Error");
      return;
    }
    for (size_t k = 0; k < tables.size(); ++k) {
      const std::string name = k == 0 ? path : Numbered(path, k + 1);
      if (!WriteWhole(name, tables[k])) {
        ShowMessage(this, "Cannot write the file " + name, "NetGraph Error");
        return;
      }
      files.push_back(name);
    }
  } else {
    if (!WriteWhole(path, GraphText(g_, 1, 1))) {
      ShowMessage(this, "Cannot write the file " + path, "NetGraph Error");
      return;
    }
    files.push_back(path);
  }
  Status(files.size() == 1 ? "Graph data saved as " + path
                           : CFormat("Graph data saved as %d CSV tables: ", int(files.size())) +
                                 path + " to " + files.back());
}

void DumDlg::Print() {
  if (!printer_) return;
  GraphPrintout printout(g_);
  printer_->Print(this, printout, true);
}

}  // namespace kova
