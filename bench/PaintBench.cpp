// Speed of painting a colour contour graph: the whole paint of the NetGraph window (frame, axes,
// every polygon, the colour bar) through the QPainter device context of an image, as a resize
// repaints it. The grid is a smooth surface over 40 x 40 points cut along 10 or 256 levels, so
// the polygon count follows the number of colours. Each case paints several times and the best
// run counts, since other work on the machine only ever slows a run down.
//
// The network view of a fully connected 784-128-10 design (101,632 connection lines) is timed
// the same way, at three window sizes.
//
// Usage: kova_paint_bench [--netview-png FILE] (under a display, or with
// QT_QPA_PLATFORM=offscreen); with --netview-png it also saves the 1280 x 1020 network view as
// FILE, for comparing the pixels of two builds.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graph/Contour.h"
#include "graph/GraphDraw.h"
#include "graph/NetView.h"
#include "graph/Palette.h"
#include "platform/Image.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kova;

constexpr int kSide = 40;

// A contour graph over 0 .. 1 x 0 .. 1 of z = 0.5 + 0.4 sin(7 x) cos(5 y) with n colours.
GraphState ContourGraph(int colours) {
  GraphState g;
  g.Kind = GraphKind::Contours;
  g.IsContour = 1;
  CURVE_DEF& c = g.Curves;
  c.nCurves = 1;
  c.nPoints[0] = kSide * kSide;
  c.Legend[0] = "Output 1";
  c.XTitle = "Input Node 1";
  c.YTitle = "Input Node 2";
  std::vector<float> z;
  for (int r = 0; r < kSide; ++r)
    for (int k = 0; k < kSide; ++k) {
      const float x = float(k / 39.0), y = float(r / 39.0);
      c.X[0].push_back(x);
      c.Y[0].push_back(y);
      z.push_back(float(0.5 + 0.4 * std::sin(7 * x) * std::cos(5 * y)));
    }
  ContourData& d = g.Contour;
  d.NumColors = colours;
  BuildPalette(colours, d.PaletteR, d.PaletteG, d.PaletteB);
  d.ZMin = *std::min_element(z.begin(), z.end());
  d.ZMax = *std::max_element(z.begin(), z.end());
  for (int i = 0; i < colours; ++i)
    d.Levels.push_back(d.ZMin + float(float(i * (d.ZMax - d.ZMin)) / float(colours - 1)));
  d.ContourOK = GenerateContours(kSide, kSide, c.X[0].data(), c.Y[0].data(), z.data(),
                                 d.Levels.data(), colours, d.Polygons);
  return g;
}

double BestPaintMs(GraphState& g, int width, int height, int runs) {
  Image image(width, height);
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    PaintGraph(g, image.DC());
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

NetRecord NetViewDesign() {
  NetRecord net;
  net.FileName.clear();
  net.nLayers = 3;
  const int32_t units[] = {784, 128, 10}, trans[] = {kSigmoid, kTanh, kSech};
  for (int i = 0; i < 3; ++i) {
    net.Layers[i].nUnits = units[i];
    net.Layers[i].TransFunc = trans[i];
  }
  return net;
}

double BestNetViewMs(const NetRecord& net, Image& image, int runs) {
  const Size size = image.ImageSize();
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    DrawNetView(image.DC(), net, size);
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::string netViewPng;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--netview-png") == 0) netViewPng = argv[i + 1];
  std::printf("| colours | polygons | window      |    paint |\n");
  std::printf("|--------:|---------:|-------------|---------:|\n");
  for (int colours : {10, 256}) {
    GraphState g = ContourGraph(colours);
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 960}, std::pair{1920, 1080}})
      std::printf("| %7d | %8zu | %4d x %4d | %5.1f ms |\n", colours, g.Contour.Polygons.size(), w,
                  h, BestPaintMs(g, w, h, 7));
  }
  const NetRecord net = NetViewDesign();
  std::printf("\n| network view | window      |     paint |\n");
  std::printf("|--------------|-------------|----------:|\n");
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 1020}, std::pair{1920, 1080}}) {
    Image image(w, h);
    std::printf("| 784-128-10   | %4d x %4d | %6.1f ms |\n", w, h, BestNetViewMs(net, image, 5));
    if (w == 1280 && !netViewPng.empty() && !image.Save(netViewPng))
      std::fprintf(stderr, "cannot write %s\n", netViewPng.c_str());
  }
  return 0;
}
