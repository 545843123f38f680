// The graph record of NetGraph: the curve record CURVE_DEF that a series builder fills once, the
// GraphKind numbers that select the builder, and GraphState, everything a NetGraph window keeps
// to draw its graph again at any size and on the printer (view range, ticks, layout, legend,
// zoom and, for colour contour graphs, colours, levels and polygons). No Qt here.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/HistoryStore.h"
#include "graph/DeviceContext.h"

namespace kova {

// The graph selector; the numbers are the ones the graph commands and kova-cli use.
enum class GraphKind : int32_t {
  RmsTrainHistory = 0,
  RmsTestHistory = 1,
  EtaHistory = 2,
  OutputSequence = 3,  // node: output node (1-based)
  Scatter = 4,
  ErrorSequence = 5,       // node: output node, 0 = every node in turn (the last remains)
  InputSequence = 6,       // node: input node
  HiddenStrengths = 7,     // node: hidden layer index; data: one figure per node of that layer
  InputContributions = 8,  // node: output node; data: one figure per input node
  CorrTrainHistory = 9,
  CorrTestHistory = 10,
  Contours = 11,  // node: output node; data: the contour grid block
  TolTrainHistory = 12,
  TolTestHistory = 13,
  RmsBothHistory = 14,  // the training and the test RMS error histories on one graph
};
constexpr int kGraphKinds = 15;

// Short names of the kinds for command lines ("rms", "scatter", "contours" ...), and back:
// a kind from its number 0 .. 14 or its short name; false for anything else.
const char* GraphKindName(GraphKind kind);
bool GraphKindFromText(const std::string& text, GraphKind& kind);

// The history column a history kind shows (0 RmsTrain, 1 RmsTest, 2 Eta, 3 CorrTrain,
// 4 CorrTest, 5 TolTrain, 6 TolTest), or -1 for a kind that is not a history. Kind 14 shows
// columns 0 and 1 and answers 1, the column of its test curve, which carries the AutoSave marks.
int HistoryColumn(GraphKind kind);

// Curve colours the builders use.
constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kGreen = Rgb(0, 150, 0);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kLightGrey = Rgb(192, 192, 192);
constexpr Colour kGridGrey = Rgb(218, 218, 218);  // the grid lines of the plotting area

// Marker codes of CURVE_DEF::Marker.
constexpr int kNoMarker = 0, kCircle = 1, kSquare = 2;

constexpr int kMaxCurves = 4;
// Text lengths the record holds, terminator included: a longer text is cut to one less.
constexpr int kLegendChars = 45, kTitleChars = 255, kAxisTitleChars = 80;

// One graph: up to four curves of (x, y) points with their styles, titles and an optional
// fixed range. A builder sizes X[i] and Y[i] to nPoints[i] entries, zero-filled.
struct CURVE_DEF {
  int32_t nCurves = 0;  // 1 .. 4
  std::array<int32_t, kMaxCurves> nPoints{};
  std::array<std::vector<float>, kMaxCurves> X, Y;
  std::array<int32_t, kMaxCurves> PenStyle{};  // 0 solid, 2 dotted, 5 no line (kova::PenStyle)
  std::array<int32_t, kMaxCurves> PenWidth{};  // pixels (the builders use 1 and 2)
  std::array<int32_t, kMaxCurves> Marker{};    // kNoMarker, kCircle or kSquare
  std::array<Colour, kMaxCurves> Color{};
  std::array<std::string, kMaxCurves> Legend;  // empty: a legend row without text
  std::string Title;  // also the NetGraph caption and the printout's heading
  std::string XTitle, YTitle;
  // Names that stand for the x tick labels at x = 1, 2, 3 ... (kind 8: the input labels of the
  // data file); empty for numeric x labels. Drawn only: the graph's text form leaves them out.
  std::vector<std::string> XNames;
  // Fixed ranges; when min equals max (the builders write 0 and 0) the axis follows the data.
  float FixedXMin = 0, FixedXMax = 0;
  float FixedYMin = 0, FixedYMax = 0;

  // The points of curve i that can be read: nPoints[i] (0 when negative), at most the length
  // of X[i] and of Y[i].
  size_t Points(int i) const {
    return std::min({X[i].size(), Y[i].size(), size_t(std::max(nPoints[i], 0))});
  }
};

// A filled contour polygon in data units: 3 to 5 vertices, painted in colour Band.
struct ContourPolygon {
  int32_t nVertices = 0;
  std::array<float, 5> X{}, Y{};
  int32_t Band = 0;  // 0 .. NumColors - 2
};

// A rectangle by its edges, in device pixels (right and bottom are the far edges).
struct GraphRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Rect ToRect() const { return Rect{left, top, right - left, bottom - top}; }
  bool operator==(const GraphRect&) const = default;
};

// LegendPos before the legend has been placed.
constexpr float kLegendUnplaced = -2000.0f;

// The colour contour fields of a kind 11 graph.
struct ContourData {
  int32_t ContourOK = 1;    // 0: a memory or generation failure, reported at the first paint
  int32_t NumColors = 256;  // 256 on displays of 16 bits per pixel or more, else 10
  std::vector<int> PaletteR, PaletteG, PaletteB;  // NumColors entries, 0 .. 255
  std::vector<float> Levels;                      // NumColors entries, increasing from ZMin to ZMax
  float ZMin = 0, ZMax = 0;
  std::vector<ContourPolygon> Polygons;  // in drawing order
  // The 40 x 40 grid values row by row (entry 40 r + c: column c of the first input, row r of
  // the second), in data units as the generation received them, before the tie rule.
  std::vector<float> Grid;
  int32_t Ties = 0;                         // how many grid values the tie rule moved
  int32_t FirstInput = 0, SecondInput = 0;  // the two input nodes, 1-based

  // The palette entries that can be read: at most the length of each of the three lists.
  size_t Colours() const { return std::min({PaletteR.size(), PaletteG.size(), PaletteB.size()}); }
};

// The AutoSave snapshots a history graph of the training window marks on its curve
// (graph/SnapshotMarks.h); empty for every other graph.
struct SnapshotMarkSet {
  std::vector<int32_t> Iterations;     // the snapshots' iterations, in store order
  std::vector<HistoryRecord> Records;  // the record each one's figures come from
  std::vector<float> Y;                // that record's figure of the graph's column
  int32_t On = 0;                      // drawn, with their legend row
  int32_t Selected = -1;               // the mark shown in the status bar, or -1
  int32_t HasTestSet = 0;
  bool Empty() const { return Iterations.empty(); }
};

// Everything a NetGraph window keeps about its graph. The builder fills Curves (and Contour for
// kind 11) once; the layout (Paint) recomputes the rest at every paint.
struct GraphState {
  CURVE_DEF Curves;
  GraphKind Kind = GraphKind::RmsTrainHistory;
  int32_t Node = 0;  // the node argument as passed to the builder

  // The range to be shown, in data units (AutoScale, or the zoom).
  float ViewXMin = 0, ViewXMax = 0, ViewYMin = 0, ViewYMax = 0;
  // Tick layout: axis ends after rounding, labelled step, minor intervals per labelled step
  // (4 or 5), and the printf formats of the tick labels.
  float XLow = 0, XHigh = 0, XStep = 0;
  int32_t XSubdiv = 0;
  float YLow = 0, YHigh = 0, YStep = 0;
  int32_t YSubdiv = 0;
  std::string XFormat, YFormat;

  GraphRect FrameRect, PlotRect, LegendRect;
  // The legend's top-left corner as fractions of FrameRect's width and height, once the user
  // has moved it; kLegendUnplaced in both while the layout places it.
  float LegendPos[2] = {kLegendUnplaced, kLegendUnplaced};

  int32_t LegendOn = 1, Zoomed = 0, ZoomArmed = 0, Dragging = 0, Printing = 0;
  // 1 while a picture is painted (a picture file, Copy, Save As): the title heads it as on
  // paper; the window itself shows the title in its caption.
  int32_t Picture = 0;
  int ZoomRect[4] = {0, 0, 0, 0};  // anchor x, anchor y, corner x, corner y

  int CharHeight = 0, CharWidth = 0;  // of the device context being painted
  // The pen width unit of that paint: CharHeight / 14 pixels, at least 1 (one pixel at the
  // window's font of 14-pixel lines). Lines, markers and margins grow with the picture.
  int LineUnit = 1;

  int32_t IsContour = 0;  // 1 for kind 11
  ContourData Contour;

  SnapshotMarkSet Snapshots;
};

}  // namespace kova
