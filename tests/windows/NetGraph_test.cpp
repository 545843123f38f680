// The NetGraph window: its frame (menu, tool bar, hints, caption), the legend commands and mouse
// actions, zooming with the invalid-area message, Copy, Save As a BMP file, Print into a PDF
// file, and OpenGraph's local loop with the GraphOpen flag.
#include "windows/NetGraphDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <sys/stat.h>

#include <filesystem>

#include "graph/GraphText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/HistoryStore.h"
#include "graph/Layout.h"
#include "platform/Printer.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "support/RecordingDC.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "windows/GraphTestSupport.h"
#include "windows/MainWindowTestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;

// Handling one event can post others, such as a repaint after a resize, so the queue is run
// several times. It does not wait for events that are yet to come.
void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Builds the event with the button state Qt itself would report: a release no longer counts its
// own button as held, a move has no button of its own but the left one held, and a press or double
// click holds the button it names. Positions are in the widget's own coordinates.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Point p) {
  const QPointF at(p.x, p.y);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                   : Qt::MouseButtons(button);
  QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                held, Qt::NoModifier);
  // sendEvent delivers before it returns, so the event can live on the stack and the handler's
  // effects can be checked at once; repaints still need ProcessEvents.
  QApplication::sendEvent(w, &e);
}

class NetGraphTest : public test::AppTest {
 protected:
  static void SetUpTestSuite() { res::RegisterAll(); }
  // The base class makes app_, so it runs before the network is loaded into app_->Net. This
  // network has two outputs instead of the default one.
  void SetUp() override {
    test::AppTest::SetUp();
    test::NetShape shape;
    shape.units = {2, 3, 2};
    ASSERT_TRUE(test::LoadNetwork(app_->Net, test::WriteNetwork(dir_, shape), kTrainingMode));
    app_->Net.Iteration = 5;
  }
  // The graph was built on app_->Net, so the window goes before the application object that holds
  // the record.
  void TearDown() override {
    frame_.reset();
    test::AppTest::TearDown();
  }
  // A NetGraph window of that graph, shown at 900 x 700 and painted.
  void Show(GraphKind kind, int32_t node = 0, const GraphSource& source = {}) {
    // A second call in one test replaces the window and its state: legend, zoom and placement
    // start afresh. References taken from G() before the call must not be used after it.
    frame_ = std::make_unique<NetGraphDlg>(
        nullptr, std::make_unique<DumDlg>(kind, node, app_->Net, &printer_, source, 256));
    frame_->Create();
    frame_->Resize(900, 700);
    frame_->Show();
    ProcessEvents();
  }
  DumDlg& Graph() { return *frame_->Graph(); }
  // A reference to the live state, which changes with each command. A test that compares before
  // and after has to copy what it needs first.
  const GraphState& G() { return Graph().State(); }
  QWidget* Client() { return Graph().Widget(); }
  bool Enabled(int id) {
    // The enabled states are brought up to date first; otherwise the answer could date from before
    // the last command.
    frame_->UpdateCommands();
    return frame_->IsCommandEnabled(id);
  }
  // Press at one point, release at the other, with a single move between them unless that is
  // turned off. Without the move the widget sees a press and a release at different places.
  void Drag(Point from, Point to, bool move = true) {
    SendMouse(Client(), QEvent::MouseButtonPress, Qt::LeftButton, from);
    if (move) SendMouse(Client(), QEvent::MouseMove, Qt::LeftButton, to);
    SendMouse(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, to);
    ProcessEvents();
  }
  // A history store of n records with RmsTrain 0.5 - i / 100.
  std::string History(int n) {
    // Iterations count from 1, so record 1 holds 0.49 and record 20 holds 0.30. The error stays
    // above zero up to 49 records. The file is closed before its path is returned, so a reader
    // finds all the records.
    const std::string path = dir_.File("history");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 1; i <= n; ++i) AppendHistory(f, HistoryRecord{i, 0.5f - i / 100.0f});
    std::fclose(f);
    return path;
  }

  // Declared before frame_ because the graph keeps company with its address: members are destroyed
  // in reverse order, so the printer outlives the window.
  Printer printer_;
  std::unique_ptr<NetGraphDlg> frame_;
};

TEST_F(NetGraphTest, FrameHasItsMenuToolBarHintsAndTheTitleAsCaption) {
  Show(GraphKind::Scatter);
  // The whole vector is compared, so the order of the buttons and the places of the separators
  // count too.
  EXPECT_EQ(frame_->ToolBarGadgets(),
            (std::vector<int>{kCmdGraphSaveAs, kCmdGraphPrint, kCmdGraphExit, kToolSeparator,
                              kCmdGraphCopy, kToolSeparator, kCmdGraphLegendToggle, kCmdGraphZoom,
                              kCmdGraphResetZoom, kToolSeparator, kCmdHelp}));
  std::vector<std::string> items;
  for (const MenuPopup& popup : frame_->Menu()) {
    items.push_back(popup.text);
    // Each item is paired with the string stored under its own command id, which is the hint. A
    // popup's title stands alone, so the flat list also shows which items belong to which popup.
    for (const MenuItem& item : popup.items)
      if (!item.separator) items.push_back(item.text + "=" + LoadString(item.id));
  }
  EXPECT_EQ(items,
            (std::vector<std::string>{
                "&File", "&Save As...=Save to File",
                "Save &Data As...=Save the Graph's Numbers as Text or CSV Tables",
                "Save &Best Snapshot...=Save the AutoSave Snapshot with the Lowest Test "
                "Error as a Network File",
                "&Print...=Send to Printer", "E&xit=Exit", "&Edit", "&Copy=Copy Graph to Clipboard",
                "&View", "&Legend Toggle=Toggle Legend On/Off", "&Zoom=Toggle Zoom Mode On/Off",
                "&Reset Zoom=Reset Zoomed Graph",
                "&AutoSave Snapshots=Show or Hide the AutoSave Snapshots on the Curve", "&Help",
                "&Help=Kova Help"}));
  EXPECT_EQ(frame_->Bar().Text(), "NetGraph");
  EXPECT_EQ(frame_->Shortcut(kCmdHelp), "F1");
  // Highlighting an item puts its hint in the bar in place of the standing text checked above.
  frame_->Highlight(kCmdGraphCopy);
  EXPECT_EQ(frame_->Bar().Shown(), "Copy Graph to Clipboard");
  EXPECT_EQ(frame_->Caption(), G().Curves.Title);
  EXPECT_FALSE(G().Curves.Title.empty());
  // Laid out for the client area, which the tool and message bars leave.
  EXPECT_EQ(G().FrameRect.ToRect(), Graph().ClientRect());
}

TEST_F(NetGraphTest, LegendToggleFollowsTheLegendAndTheRightButton) {
  Show(GraphKind::Scatter);
  // Without a legend of some width the toggle checks below would prove nothing.
  ASSERT_GT(G().LegendRect.Width(), 0);
  EXPECT_TRUE(Enabled(kCmdGraphLegendToggle));
  frame_->Trigger(kCmdGraphLegendToggle);
  EXPECT_EQ(G().LegendOn, 0);
  EXPECT_TRUE(Enabled(kCmdGraphLegendToggle));  // so that it can come back
  // The right button toggles as the command does: it brings back the legend that the command has
  // just hidden.
  SendMouse(Client(), QEvent::MouseButtonPress, Qt::RightButton, Point{10, 10});
  EXPECT_EQ(G().LegendOn, 1);

  // A history graph has an empty legend text: no legend, nothing to toggle or move.
  Show(GraphKind::RmsTrainHistory, 0, GraphSource{History(20), {}, {}});
  EXPECT_EQ(G().LegendRect.Width(), 0);
  EXPECT_EQ(G().LegendOn, 0);
  EXPECT_FALSE(Enabled(kCmdGraphLegendToggle));
  // With no legend to place, the double click must leave the position at its unplaced mark instead
  // of storing the point.
  SendMouse(Client(), QEvent::MouseButtonDblClick, Qt::LeftButton, Point{100, 100});
  EXPECT_EQ(G().LegendPos[0], kLegendUnplaced);
}

TEST_F(NetGraphTest, DoubleClickMovesTheLegendWhichKeepsItsPlaceOnResize) {
  Show(GraphKind::Scatter);
  const int width = G().LegendRect.Width(), height = G().LegendRect.Height();
  // The double click puts the box's top left corner at the pointer. The position is kept as a
  // fraction of the frame and turned back into whole pixels, hence the tolerance of one pixel
  // below.
  SendMouse(Client(), QEvent::MouseButtonDblClick, Qt::LeftButton, Point{120, 90});
  ProcessEvents();
  EXPECT_NEAR(G().LegendRect.left, 120, 1);
  EXPECT_NEAR(G().LegendRect.top, 90, 1);
  EXPECT_EQ(G().LegendRect.Width(), width);
  EXPECT_EQ(G().LegendRect.Height(), height);
  // The fractions must survive the resize unchanged while the pixels follow the frame: a fraction
  // of 0.25 gives 200 in a frame 800 wide and 275 in one 1100 wide. The product is cut to an int,
  // and the checks below do the same.
  const float fx = G().LegendPos[0], fy = G().LegendPos[1];
  frame_->Resize(1200, 900);
  ProcessEvents();
  EXPECT_EQ(G().LegendPos[0], fx);
  EXPECT_EQ(G().LegendPos[1], fy);
  EXPECT_EQ(G().LegendRect.left, int(float(G().FrameRect.Width()) * fx));
  EXPECT_EQ(G().LegendRect.top, int(float(G().FrameRect.Height()) * fy));
}

// The legend box follows a drag with the left button, from where it was taken.
TEST_F(NetGraphTest, DraggingTheLegendMovesIt) {
  Show(GraphKind::Scatter);
  const GraphRect before = G().LegendRect;
  ASSERT_GT(before.Width(), 0);
  // A point inside the box, off its corner, so that the test can tell a box that keeps its
  // distance from the pointer from one whose corner jumps to it.
  const Point grab{before.left + 5, before.top + 4};
  SendMouse(Client(), QEvent::MouseButtonPress, Qt::LeftButton, grab);
  SendMouse(Client(), QEvent::MouseMove, Qt::LeftButton, Point{grab.x - 60, grab.y + 40});
  // Both moves are measured from the grab point, so the box ends 100 left and 70 down. Adding up
  // the two offsets would give 160 and 110.
  SendMouse(Client(), QEvent::MouseMove, Qt::LeftButton, Point{grab.x - 100, grab.y + 70});
  SendMouse(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, Point{grab.x - 100, grab.y + 70});
  ProcessEvents();
  EXPECT_NEAR(G().LegendRect.left, before.left - 100, 1);
  EXPECT_NEAR(G().LegendRect.top, before.top + 70, 1);
  EXPECT_EQ(G().LegendRect.Width(), before.Width());
  // A later move without the button pressed on the box leaves it.
  SendMouse(Client(), QEvent::MouseMove, Qt::LeftButton, Point{10, 10});
  // SendMouse reports the left button as held in a move, so the box stays put here because the
  // release ended the drag, not because of the event's buttons.
  ProcessEvents();
  EXPECT_NEAR(G().LegendRect.left, before.left - 100, 1);
}

// Dragging after Zoom: top left to bottom right zooms into the rectangle; any other rectangle,
// or a click, says so and shows the graph unzoomed.
TEST_F(NetGraphTest, ZoomIntoADraggedRectangle) {
  // The offsets a and b are the press and release points. A rectangle is valid when b lies both
  // right of and below a, as 300, 250 does from 40, 30.
  struct Case {
    const char* name;
    int ax, ay, bx, by;  // from the plotting area's top left
    bool move, valid;
  } cases[] = {
      {"top left to bottom right", 40, 30, 300, 250, true, true},
      {"bottom right to top left", 300, 250, 40, 30, true, false},
      {"top right to bottom left", 300, 30, 40, 250, true, false},
      {"a click", 100, 100, 100, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(GraphKind::Scatter);
    // The log is emptied so that the message counts below belong to this case alone.
    script_.ClearLog();
    // A full copy, since the zoom changes the state: the expected limits are worked out later from
    // the scale as it was during the drag.
    const GraphState before = G();
    const Point a{before.PlotRect.left + c.ax, before.PlotRect.top + c.ay};
    const Point b{before.PlotRect.left + c.bx, before.PlotRect.top + c.by};
    EXPECT_FALSE(Enabled(kCmdGraphResetZoom));
    frame_->Trigger(kCmdGraphZoom);
    EXPECT_EQ(G().ZoomArmed, 1);
    SendMouse(Client(), QEvent::MouseButtonPress, Qt::LeftButton, a);
    if (c.move) {
      SendMouse(Client(), QEvent::MouseMove, Qt::LeftButton, b);
      // The rubber-band rectangle shows while the button is down and must be gone after the
      // release, whether or not the zoom is accepted.
      EXPECT_TRUE(Graph().FocusRectShown());
    }
    SendMouse(Client(), QEvent::MouseButtonRelease, Qt::LeftButton, b);
    ProcessEvents();
    EXPECT_FALSE(Graph().FocusRectShown());
    // A drag uses the zoom command up even when its rectangle is refused. A click without a move
    // leaves it armed, although it brings the same message.
    EXPECT_EQ(G().ZoomArmed, c.move ? 0 : 1);
    if (c.valid) {
      EXPECT_TRUE(script_.Messages().empty());
      EXPECT_EQ(G().Zoomed, 1);
      EXPECT_EQ(G().ViewXMin, XToValue(before, a.x));
      EXPECT_EQ(G().ViewXMax, XToValue(before, b.x));
      // Pixels grow downwards and values upwards, so the lower point b gives the smallest y value
      // and the upper point a the largest.
      EXPECT_EQ(G().ViewYMin, YToValue(before, b.y));
      EXPECT_EQ(G().ViewYMax, YToValue(before, a.y));
      // The ticks widen the view to whole steps.
      EXPECT_LE(G().XLow, G().ViewXMin);
      EXPECT_GE(G().XHigh, G().ViewXMax);
      // The ticks may widen the view, but the axis must still span less than it did before the
      // zoom.
      EXPECT_LT(G().XHigh - G().XLow, before.XHigh - before.XLow);
      EXPECT_TRUE(Enabled(kCmdGraphResetZoom));
      frame_->Trigger(kCmdGraphResetZoom);
      ProcessEvents();
    } else {
      ASSERT_EQ(script_.Messages().size(), 1u);
      EXPECT_EQ(script_.Last().text, "Define Zoom Area TOP/LEFT to BOTTOM/RIGHT");
      EXPECT_EQ(script_.Last().caption, "Invalid Zoom Area");
      EXPECT_EQ(script_.Last().icon, Icon::Exclamation);
    }
    // Both branches meet here unzoomed: the valid case through Reset Zoom, the others because they
    // never zoomed. The limits must be exactly those of the start.
    EXPECT_EQ(G().Zoomed, 0);
    EXPECT_FALSE(Enabled(kCmdGraphResetZoom));
    EXPECT_EQ(G().ViewXMin, before.ViewXMin);
    EXPECT_EQ(G().ViewYMax, before.ViewYMax);
  }
}

TEST_F(NetGraphTest, ADragNeedsTheZoomCommandEachTime) {
  Show(GraphKind::Scatter);
  // Copied once and used for all the drags, so they keep the same pixels while the graph behind
  // them changes its scale.
  const GraphRect p = G().PlotRect;
  Drag({p.left + 10, p.top + 10}, {p.left + 200, p.top + 200});
  EXPECT_EQ(G().Zoomed, 0);  // not armed
  frame_->Trigger(kCmdGraphZoom);
  Drag({p.left + 10, p.top + 10}, {p.left + 200, p.top + 200});
  ASSERT_EQ(G().Zoomed, 1);
  // The width of the first zoom is the measure for the next two drags: unarmed it must stay the
  // same, armed again it must shrink.
  const float width = G().ViewXMax - G().ViewXMin;
  Drag({p.left + 10, p.top + 10}, {p.left + 100, p.top + 100});
  EXPECT_EQ(G().ViewXMax - G().ViewXMin, width);  // the first drag used the command up
  // A zoom inside a zoomed graph zooms further.
  frame_->Trigger(kCmdGraphZoom);
  Drag({p.left + 10, p.top + 10}, {p.left + 100, p.top + 100});
  EXPECT_LT(G().ViewXMax - G().ViewXMin, width);
  EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(NetGraphTest, SaveAsWritesTheWindowsPictureAsABmpFile) {
  Show(GraphKind::Scatter);
  const std::string path = dir_.File("graph.bmp");
  // The answer is laid ready before the command, because the dialog is asked and answered inside
  // Trigger.
  script_.AnswerFile(path);
  frame_->Trigger(kCmdGraphSaveAs);
  ASSERT_EQ(script_.Log().size(), 1u);
  EXPECT_EQ(script_.Last().kind, "save");
  EXPECT_EQ(script_.Last().text, "Save NetGraph Picture as...");
  EXPECT_EQ(script_.Last().caption,
            "PNG Pictures (*.png)|*.png|Bitmap Files (*.bmp)|*.bmp|SVG Pictures (*.svg)|*.svg|"
            "PDF Documents (*.pdf)|*.pdf|");
  ASSERT_TRUE(FileExists(path));
  EXPECT_EQ(ReadFile(path).substr(0, 2), "BM");
  QImage saved(QString::fromStdString(path));
  // The picture covers the client area, without the frame's menu and bars, so it is measured
  // against that and not against the 900 x 700 window.
  const Rect client = Graph().ClientRect();
  EXPECT_EQ(saved.width(), client.w);
  EXPECT_EQ(saved.height(), client.h);
  // pixel returns alpha in the top byte; the mask leaves the colour for the comparison.
  EXPECT_EQ(saved.pixel(5, 5) & 0xffffffu, kLightGrey);  // the frame's background

  // Cancel writes nothing; a file that cannot be written says so.
  script_.AnswerFile("");
  frame_->Trigger(kCmdGraphSaveAs);
  const std::string bad = dir_.File("no/such/dir/graph.bmp");
  script_.AnswerFile(bad);
  frame_->Trigger(kCmdGraphSaveAs);
  // One message for the two commands above: the cancelled dialog adds none.
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().caption, "Bitmap Save Error");
  EXPECT_EQ(script_.Last().text, "Cannot write the file " + bad + " (No such file or directory)");
  // A file that may not be written is left whole, with the reason.
  ::chmod(path.c_str(), 0444);
  // The file still holds the first picture. Reading it needs no write permission, so its bytes can
  // be compared after the refused save. The refusal depends on running as an ordinary user, since
  // root may write despite the mode 0444.
  const std::string before = ReadFile(path);
  script_.AnswerFile(path);
  frame_->Trigger(kCmdGraphSaveAs);
  ASSERT_EQ(script_.Messages().size(), 2u);
  EXPECT_EQ(script_.Last().text, "Cannot write the file " + path + " (Permission denied)");
  EXPECT_EQ(ReadFile(path), before);

  // A name without an extension gets the default type's, PNG; the next dialog starts in its
  // folder. SVG and PDF by their endings.
  const std::string folder = std::filesystem::canonical(dir_.Path()).string();
  script_.AnswerFile(folder + "/plain");
  frame_->Trigger(kCmdGraphSaveAs);
  EXPECT_EQ(ReadFile(folder + "/plain.png").substr(1, 3), "PNG");
  frame_->Trigger(kCmdGraphSaveAs);  // cancelled
  EXPECT_EQ(script_.Log().back().dir, folder);
  script_.AnswerFile(folder + "/g.svg");
  frame_->Trigger(kCmdGraphSaveAs);
  const std::string svg = ReadFile(folder + "/g.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find(G().Curves.Title), std::string::npos);
  // The ending is in capitals: the type is found whatever the case, and the name is kept as typed.
  script_.AnswerFile(folder + "/g.PDF");
  frame_->Trigger(kCmdGraphSaveAs);
  EXPECT_EQ(ReadFile(folder + "/g.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(script_.Messages().size(), 2u);  // only the two unwritable files
}

// Save Data As: the graph's numbers in kova-cli graph's text layout, or one CSV table per curve
// under the axis titles.
TEST_F(NetGraphTest, SaveDataWritesTheTextLayoutOrCsvTables) {
  Show(GraphKind::Scatter);
  const std::string folder = std::filesystem::canonical(dir_.Path()).string();
  script_.AnswerFile(folder + "/scatter");  // no extension: .txt
  frame_->Trigger(kCmdGraphSaveData);
  EXPECT_EQ(script_.Last().text, "Save NetGraph Data as...");
  // The expected text is made from the window's own state by the same function, so this checks the
  // file's name and that the content arrives whole, not the layout itself.
  EXPECT_EQ(ReadFile(folder + "/scatter.txt"), GraphText(G(), 1, 1));
  script_.AnswerFile(folder + "/scatter.csv");
  frame_->Trigger(kCmdGraphSaveData);
  const std::vector<std::string> tables = GraphCsvTables(G());
  // A CSV file holds one table, so the second goes to a file of its own with -2 before the ending.
  // Two tables are needed for the indices below.
  ASSERT_GE(tables.size(), 2u);
  EXPECT_EQ(ReadFile(folder + "/scatter.csv"), tables[0]);
  EXPECT_EQ(ReadFile(folder + "/scatter-2.csv"), tables[1]);
  // rfind with position 0 can match at the start alone, so this asks whether the table begins with
  // the axis titles and a CRLF line end.
  EXPECT_EQ(tables[0].rfind("Training Targets,Network Outputs\r\n", 0), 0u) << tables[0];
  EXPECT_NE(frame_->Bar().Text().find("CSV tables"), std::string::npos);
  EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(NetGraphTest, CopyPutsTheWindowsPictureOnTheClipboard) {
  Show(GraphKind::Scatter);
  // Cleared first, so that a picture left by an earlier test cannot pass for this copy.
  QApplication::clipboard()->clear();
  frame_->Trigger(kCmdGraphCopy);
  const QImage copied = QApplication::clipboard()->image();
  const Rect client = Graph().ClientRect();
  // The sizes are asserted, not just expected, because the pixel reads below need coordinates
  // inside the image.
  ASSERT_EQ(copied.width(), client.w);
  ASSERT_EQ(copied.height(), client.h);
  EXPECT_EQ(copied.pixel(5, 5) & 0xffffffu, kLightGrey);
  // The copy is headed by the title in black, in the first line, where the window shows
  // nothing but its light grey frame.
  int dark = 0;
  // Counts the dark pixels in the middle half of the first text line, where a centred title falls:
  // from 225 up to 674 at a width of 900. The light grey ground is above the limit of 64 and does
  // not count.
  for (int y = 0; y < G().CharHeight; ++y)
    for (int x = client.w / 4; x < 3 * client.w / 4; ++x) dark += qGray(copied.pixel(x, y)) < 64;
  EXPECT_GT(dark, 10);
}

TEST_F(NetGraphTest, PrintWritesOnePageAndLeavesTheWindowsLayout) {
  Show(GraphKind::Scatter);
  // Copies from before the print. The page has another size than the window, so the window's
  // rectangles must be the same afterwards and the printing flag back at 0.
  const GraphRect frameRect = G().FrameRect, plotRect = G().PlotRect;
  const std::string pdf = dir_.File("graph.pdf");
  script_.AnswerPrintToPdf(pdf);
  frame_->Trigger(kCmdGraphPrint);
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_EQ(ReadFile(pdf).substr(0, 4), "%PDF");
  EXPECT_EQ(G().FrameRect, frameRect);
  EXPECT_EQ(G().PlotRect, plotRect);
  EXPECT_EQ(G().Printing, 0);

  // On paper: the title heads the page and the frame is white.
  GraphPrintout printout(G());
  EXPECT_EQ(printout.Title(), "Kova NetGraph Print");
  EXPECT_EQ(printout.PageCount(), 1);
  // The page is drawn once more into a device of 1000 x 800 that records its calls as text, so
  // that sizes and colours can be checked without reading the PDF.
  test::RecordingDC dc({1000, 800}, true);
  printout.PrintPage(dc, 1);
  // Text of 800 / 38 = 21 pixels (lines of 28); the heading bold at 25, centred, two lines down.
  const std::string& title = G().Curves.Title;
  ASSERT_FALSE(dc.Named("TextOut").empty());
  // The indices fix the order of the calls: the title is the first text drawn, the heading's font
  // the second one selected and white the first brush. 500 is the middle of the 1000 pixel width.
  EXPECT_EQ(dc.Named("TextOut")[0], "TextOut 500 56 Centre Top " + title);
  EXPECT_EQ(dc.Named("SelectFont")[1], "SelectFont 25px Bold");
  EXPECT_EQ(dc.Named("SelectBrush")[0], "SelectBrush ffffff");
}

TEST_F(NetGraphTest, OpenGraphRunsUntilTheWindowIsClosed) {
  int32_t graphOpen = 0;
  bool maximised = false;
  int32_t openWhileShown = 0;
  // The watcher has to be in place before OpenGraph, which does not return while the window is
  // open. Its callback runs inside that loop, so it can read the flag as it stands then, and its
  // close request is what lets the call return.
  test::GraphWatcher watcher([&](NetGraphDlg& f) {
    openWhileShown = graphOpen;
    maximised = f.Widget()->isMaximized();
    f.CloseRequested();  // the close box, as Exit
  });
  OpenGraph(*app_, graphOpen, app_->Net, GraphKind::Scatter, 0, {});
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].kind, int(GraphKind::Scatter));
  EXPECT_EQ(openWhileShown, 1);
  EXPECT_TRUE(maximised);
  EXPECT_EQ(graphOpen, 0);
  // The window must be gone from the list of frames, not merely hidden.
  for (DecoratedFrame* f : DecoratedFrame::All()) EXPECT_EQ(dynamic_cast<NetGraphDlg*>(f), nullptr);
}

TEST_F(NetGraphTest, AContourGraphWithoutContoursOpensNoWindow) {
  int32_t graphOpen = 0;
  test::GraphWatcher watcher;
  const std::vector<float> shortBlock = {1, 2};
  // Two values are too few for a contour block, so OpenGraph must end with the message instead of
  // entering its loop, and leave the flag at 0 as after an ordinary close.
  OpenGraph(*app_, graphOpen, app_->Net, GraphKind::Contours, 1, GraphSource{{}, {}, shortBlock});
  EXPECT_TRUE(watcher.Seen().empty());
  EXPECT_EQ(graphOpen, 0);
  ASSERT_EQ(script_.Messages().size(), 1u);
  EXPECT_EQ(script_.Last().text, "Memory Error generating Contours");
  EXPECT_EQ(script_.Last().caption, "NetGraph Error");
}

}  // namespace
}  // namespace kova
