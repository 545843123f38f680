// The text form of a graph's data.
#include "graph/GraphText.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "graph/Layout.h"
#include "model/CFormat.h"

namespace kova {

namespace {

// Turns a graph's state into plain text by two separate routes. GraphText lays out its own copy of
// the state at a fixed size, then hands one Writer through the section functions, each appending
// its lines to the same buffer, so the call order is the block's line order. The view range must
// be settled before the ticks are computed, and the ticks before WriteAxes reads them.
// GraphCsvTables needs no layout: it reads only the curves and the axis titles.
constexpr int kTextAxisLength = 800;
constexpr int kTextCharHeight = 16;

class Writer {
 public:
  // The attribute counts the implicit this as argument 1, so the format is argument 2 and its
  // values start at 3.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    text_ += CFormatV(format, args);
    va_end(args);
  }
  void Text(const char* key, const std::string& value) {
    text_ += key;
    text_ += ": ";
    text_ += value;
    text_ += '\n';
  }
  // Nine significant digits are enough to read the same float back.
  void Float(const char* key, float v) { Printf("%s: %.9g\n", key, double(v)); }
  void Int(const char* key, int v) { Printf("%s: %d\n", key, v); }
  void Pair(const char* key, float a, float b) {
    Printf("%s: %.9g %.9g\n", key, double(a), double(b));
  }
  void List(const char* key, const std::vector<std::string>& items) {
    std::string joined;
    // The separator goes before each item but the first, so an empty list still writes its key
    // with nothing after it.
    for (size_t i = 0; i < items.size(); ++i) joined += (i ? "|" : "") + items[i];
    Text(key, joined);
  }
  // Moves the buffer out, so this is the last call on a Writer.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The mask keeps the low byte of each argument, so a caller may pass a shifted colour whole: for
// 0x123456, g arrives as 0x1234 and prints as 34.
std::string Hex(int r, int g, int b) {
  return CFormat("#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
}

void WriteAxes(Writer& w, const GraphState& g) {
  w.Float("x_low", g.XLow);
  w.Float("x_high", g.XHigh);
  w.Float("x_step", g.XStep);
  w.Int("x_subdiv", g.XSubdiv);
  w.Float("y_low", g.YLow);
  w.Float("y_high", g.YHigh);
  w.Float("y_step", g.YStep);
  w.Int("y_subdiv", g.YSubdiv);
  w.Text("x_format", g.XFormat);
  w.Text("y_format", g.YFormat);
  w.List("x_labels", XLabels(g));
  w.List("y_labels", YLabels(g));
}

void WriteCurves(Writer& w, const CURVE_DEF& c) {
  w.Int("n_curves", c.nCurves);
  // The second bound keeps the index below kMaxCurves whatever count is stored.
  for (int i = 0; i < c.nCurves && i < kMaxCurves; ++i) {
    const size_t n = c.Points(i);
    const Colour col = c.Color[i];
    w.Printf("curve %d: n=%d, pen=%d, width=%d, marker=%d, color=%s, legend=%s\n", i, int(n),
             c.PenStyle[i], c.PenWidth[i], c.Marker[i],
             Hex(int(col >> 16), int(col >> 8), int(col)).c_str(), c.Legend[i].c_str());
    for (size_t k = 0; k < n; ++k) w.Printf("%.9g %.9g\n", double(c.X[i][k]), double(c.Y[i][k]));
  }
}

void WriteRanked(Writer& w, const CURVE_DEF& c) {
  if (c.nCurves < 1) return;
  // A negative count becomes 0 before the conversion to size_t, which would otherwise turn it into
  // a huge number and let the size of Y win.
  const size_t n = std::min(c.Y[0].size(), size_t(std::max(c.nPoints[0], 0)));
  for (size_t k = 0; k < n; ++k) w.Printf("ranked: %d %.9g\n", int(k) + 1, double(c.Y[0][k]));
}

void WriteValues(Writer& w, const char* key, const std::vector<float>& values) {
  w.Int(key, int(values.size()));
  for (float v : values) w.Printf("%.9g\n", double(v));
}

void WriteContour(Writer& w, const ContourData& c) {
  w.Int("num_colors", c.NumColors);
  w.Float("z_min", c.ZMin);
  w.Float("z_max", c.ZMax);
  WriteValues(w, "levels", c.Levels);
  const size_t colours = c.Colours();
  w.Int("palette", int(colours));
  for (size_t i = 0; i < colours; ++i)
    w.Printf("%s\n", Hex(c.PaletteR[i], c.PaletteG[i], c.PaletteB[i]).c_str());
  // The default least bar height applies: 7 x 16 = 112 is below 256, so the box is 48 + 256 = 304
  // high and the tick axis 912 long.
  const ColourBarTicks t = ComputeColourBarTicks(c, kTextCharHeight);
  w.Float("z_low", t.low);
  w.Float("z_high", t.high);
  w.Float("z_step", t.step);
  w.Int("z_subdiv", t.subdiv);
  w.Text("z_format", t.format);
  w.List("z_labels", t.labels);
  // Rounded ticks can fall outside z_min .. z_max; this second list leaves those out.
  std::vector<std::string> shown;
  for (size_t i = 0; i < t.labels.size(); ++i)
    if (t.Shown(c, i)) shown.push_back(t.labels[i]);
  w.List("z_labels_shown", shown);
  WriteValues(w, "grid", c.Grid);
  w.Int("ties", c.Ties);
  w.Int("contour_ok", c.ContourOK);
  w.Int("polygons", int(c.Polygons.size()));
  for (const ContourPolygon& p : c.Polygons) {
    // Bounds the coordinates read from the polygon to five; the line itself starts with the stored
    // count.
    const int n = std::clamp(p.nVertices, 0, 5);
    w.Printf("%d %d", p.Band, p.nVertices);
    for (int k = 0; k < n; ++k) w.Printf(" %.9g %.9g", double(p.X[k]), double(p.Y[k]));
    w.Printf("\n");
  }
}

}  // namespace

std::string GraphText(const GraphState& graph, int index, int count) {
  // Scaling and ticks overwrite view and axis fields, so they work on a copy and the caller's
  // graph stays as it was.
  GraphState g = graph;
  g.CharHeight = kTextCharHeight;
  if (!g.Zoomed) AutoScale(g);
  ComputeTicks(g, kTextAxisLength, kTextAxisLength);
  const CURVE_DEF& c = g.Curves;
  Writer w;
  w.Printf("graph: %d of %d\n", index, count);
  w.Int("kind", int(g.Kind));
  w.Int("node", g.Node);
  w.Text("title", c.Title);
  w.Text("x_title", c.XTitle);
  w.Text("y_title", c.YTitle);
  w.Pair("fixed_x", c.FixedXMin, c.FixedXMax);
  w.Pair("fixed_y", c.FixedYMin, c.FixedYMax);
  w.Pair("view_x", g.ViewXMin, g.ViewXMax);
  w.Pair("view_y", g.ViewYMin, g.ViewYMax);
  WriteAxes(w, g);
  WriteCurves(w, c);
  if (g.Kind == GraphKind::HiddenStrengths || g.Kind == GraphKind::InputContributions)
    WriteRanked(w, c);
  if (g.IsContour) WriteContour(w, g.Contour);
  return w.Take();
}

namespace {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Doubles each inner quote: a "b", c becomes "a ""b"", c".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::vector<std::string> GraphCsvTables(const GraphState& g) {
  const CURVE_DEF& c = g.Curves;
  // All the tables share this header row, so it is built once.
  const std::string head = CsvField(c.XTitle.empty() ? "x" : c.XTitle) + "," +
                           CsvField(c.YTitle.empty() ? "y" : c.YTitle) + "\r\n";
  std::vector<std::string> tables;
  for (int i = 0; i < c.nCurves && i < kMaxCurves; ++i) {
    const size_t n = c.Points(i);
    if (n == 0) continue;
    std::string table = head;
    for (size_t k = 0; k < n; ++k)
      table += CFormat("%.9g,%.9g\r\n", double(c.X[i][k]), double(c.Y[i][k]));
    tables.push_back(std::move(table));
  }
  return tables;
}

}  // namespace kova
