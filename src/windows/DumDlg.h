// DumDlg: the client of a NetGraph window. It builds its graph once, when it is made, and draws
// it again at every paint (graph/GraphDraw.h); it handles the window's own commands (Save As,
// Print, Copy, Legend Toggle, Zoom, Reset Zoom) and the mouse: a right click toggles the legend,
// a left double click moves it, and a left-button drag after Zoom zooms into the rectangle.
// A history graph of the training window marks its AutoSave snapshots: a click near a mark, or
// the left and right arrow keys, show the mark's figures in the status bar, and Enter or a
// double click on it writes that snapshot as a network file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graph/GraphModel.h"
#include "graph/SeriesBuilders.h"
#include "model/NetRecord.h"
#include "platform/GraphPrintout.h"
#include "platform/Image.h"
#include "platform/Printer.h"
#include "platform/Window.h"

namespace kova {

// The AutoSave store a training window's history graph marks. A snapshot written from the graph
// is another iteration's network: it leaves the saved state of the network in memory alone.
// The Save As filter (PNG first: the default) and the Save Data As filter.
extern const char* const kGraphPictureFilter;
extern const char* const kGraphDataFilter;

struct SnapshotLink {
  std::string AutoSavePath;  // empty: no marks
  std::string NetworkFile;   // the network in memory's file, which names a saved snapshot
};

// The name Save Best Snapshot proposes: "NAME-best-ITERATION.net", NAME the network file's name
// without its folder and extension ("untitled" for none).
std::string BestSnapshotName(const std::string& networkFile, int32_t iteration);

class DumDlg : public Window {
 public:
  // Builds graph `kind` for `node` from net and source, with numColors contour colours (256 on
  // displays of 16 bits per pixel or more, else 10). printer (borrowed, may be null) serves the
  // Print command. Neither net nor source is kept.
  DumDlg(GraphKind kind, int32_t node, const NetRecord& net, Printer* printer,
         const GraphSource& source, int numColors);

  // 1 when the graph was built; 0 when memory ran out or, for a contour graph, the contours
  // could not be made (ContourOK 0).
  int Built() const { return built_; }
  const GraphState& State() const { return g_; }

  void Paint(DeviceContext& dc) override;
  void Resized() override;  // the whole graph is laid out again for the new size
  void MouseDown(MouseButton button, Point p) override;
  void MouseMove(Point p) override;
  void MouseUp(MouseButton button, Point p) override;
  void DoubleClick(MouseButton button, Point p) override;
  bool KeyDown(Key key) override;  // left and right move between marks, Enter saves the mark

  // Save As and Copy take the graph as the window shows it, with its title as heading.
  // 136: the graph as a picture, by the file's type: PNG (the default), BMP (as the window
  // shows it, the title as heading), SVG or PDF (drawn by the same code, the PDF as printed).
  void SaveAs();
  // "Save Data As...": the graph's numbers, as kova-cli graph writes them (.txt layout), or for a
  // ".csv" name one CSV table per curve (GraphCsvTables): the first at the name chosen, the
  // others beside it as NAME-2.csv, NAME-3.csv ...; the status bar says what was written.
  void SaveData();
  void Print();         // 137
  void Copy();          // 138: the graph's picture to the clipboard
  void ToggleLegend();  // 139, and the right button
  void ArmZoom();       // 140
  void ResetZoom();     // 141
  // Legend Toggle works once a legend has been drawn (a history graph has none); Reset Zoom
  // while the graph is zoomed.
  bool CanToggleLegend() const { return g_.LegendRect.Width() > 0; }
  bool CanResetZoom() const { return g_.Zoomed != 0; }

  // The AutoSave snapshot marks (history graphs opened with an AutoSave store that holds
  // snapshots): switched on and off from the View menu; Save Best Snapshot writes the snapshot
  // with the lowest test RMS error (training RMS without a test set) and says which it chose.
  bool HasSnapshots() const { return !g_.Snapshots.Empty(); }
  bool SnapshotsShown() const { return g_.Snapshots.On != 0; }
  void ToggleSnapshots();
  void SaveBestSnapshot();
  // Selects mark k (index in store order) and shows its figures in the status bar.
  void SelectSnapshot(int k);
  // Writes the selected mark's snapshot through the save dialog titled `title`; false when
  // nothing was written. savedPath (when given) receives the file's path.
  bool SaveSelectedSnapshot(const std::string& title, std::string* savedPath = nullptr,
                            const std::string& initialName = "");

  // Marks the snapshots of link's store on a history graph (any other graph, or an empty path,
  // marks nothing), with the figures of the history store at historyPath.
  void AttachSnapshots(const SnapshotLink& link, const std::string& historyPath, bool hasTestSet);
  // Where the status-bar texts go (the frame's message bar).
  void SetStatusSink(std::function<void(const std::string&)> sink) { status_ = std::move(sink); }

 private:
  void MoveLegend(Point p);
  // The graph painted at the client area's size with its title as heading.
  std::unique_ptr<Image> Picture() const;
  void Zoom();
  std::optional<int> MarkNear(Point p) const;
  void Status(const std::string& text) {
    if (status_) status_(text);
  }

  GraphState g_;
  SnapshotLink snapshots_;
  std::function<void(const std::string&)> status_;
  Printer* printer_;
  int built_ = 0;
  // A drag of the legend box with the left button: where in the box it was taken.
  bool legendDrag_ = false;
  Point legendGrab_{};
};

}  // namespace kova
