// The network view's drawing (notation in NetView.h).
#include "graph/NetView.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Weights.h"

namespace kova {

namespace {

// The figures of one paint, in the notation of NetView.h.
struct Geometry {
  int W = 0, P = 0, H = 0;
  double S = 0;

  // The product is formed in 64 bits so that a wide client with many nodes cannot overflow int.
  // With W = 800 and n = 3 the left edges are 200, 400 and 600.
  int XL(int64_t k, int64_t n) const { return static_cast<int>(int64_t(W) * (k + 1) / (n + 1)); }
  int YL(int layer) const { return (layer + 1) * P; }
  int CentreX(int64_t k, int64_t n) const { return static_cast<int>(XL(k, n) + S / 2); }
  int CentreY(int layer) const { return static_cast<int>(YL(layer) + S / 2); }
};

// A negative count becomes 0, so loops over the layer do nothing and the mask size below stays
// meaningful.
int Units(const NetRecord& net, int layer) { return std::max(0, net.Layers[layer].nUnits); }

void DrawLabels(DeviceContext& dc, const Geometry& g, Size client) {
  const Size in = dc.TextExtent("Inputs"), out = dc.TextExtent("Outputs");
  dc.TextOut(g.W / 2 - in.w / 2, g.P / 4 - in.h / 2, "Inputs");
  dc.TextOut(g.W / 2 - out.w / 2, client.h - g.P / 4 - out.h / 2, "Outputs");
}

// A vertical arrow shaft from (x, top) to (x, tip) and its head, a filled triangle with its
// point at the tip and its base a / 2 above it.
void DrawArrow(DeviceContext& dc, int x, int top, int tip, int a) {
  dc.DrawLine(x, top, x, tip);
  // With a = 6 and the tip at (100, 98) the base runs from (97, 95) to (103, 95).
  const Point head[] = {{x, tip}, {x + a / 2, tip - a / 2}, {x - a / 2, tip - a / 2}};
  dc.DrawPolygon(head);
}

// Every existing connection of a layer pair in one batch of lines, to-node by to-node.
void DrawConnections(DeviceContext& dc, const Geometry& g, const NetRecord& net, int layers) {
  std::vector<int32_t> grid;
  std::vector<Point> ends;
  for (int L = 1; L < layers; ++L) {
    const int nTo = Units(net, L), nFrom = Units(net, L - 1);
    // The vector is reused, so it is emptied first; otherwise the mask of an earlier pair could
    // pass the size test below.
    grid.clear();
    LoadLayerMask(net, net.Layers[L].CnxFile != 0, grid, L - 1);
    if (grid.size() != size_t(nTo) * size_t(nFrom)) continue;  // no table: the pair is skipped
    ends.clear();
    // The mask has one row per to-node: with 3 from-nodes, the entry for t = 1 and f = 2 is 1 * 3
    // + 2 = 5.
    for (int t = 0; t < nTo; ++t)
      for (int f = 0; f < nFrom; ++f)
        if (grid[size_t(t) * nFrom + f] != 0) {
          ends.push_back({g.CentreX(t, nTo), g.CentreY(L)});
          ends.push_back({g.CentreX(f, nFrom), g.CentreY(L - 1)});
        }
    if (!ends.empty()) dc.DrawLines(ends);
  }
}

void DrawNodes(DeviceContext& dc, const Geometry& g, const NetRecord& net, int layers) {
  const int side = static_cast<int>(g.S);
  for (int L = 0; L < layers; ++L) {
    const int n = Units(net, L);
    // Treating the input layer as sigmoid makes the thick-pen and cross tests below false for it.
    const int32_t tf = L == 0 ? kSigmoid : net.Layers[L].TransFunc;
    const Colour fill = L == 0            ? kNetViewInputNodes
                        : L == layers - 1 ? kNetViewOutputNodes
                                          : kNetViewHiddenNodes;
    dc.SelectBrush(Brush{fill});
    dc.SelectPen(Pen{0, tf == kGaussian || tf == kSech ? 3 : 1});
    const bool cross = tf == kTanh || tf == kSech;
    const int y = g.YL(L);
    for (int k = 0; k < n; ++k) {
      // In a client narrower than n + 1 pixels the first left edge comes out as 0 and is moved to
      // 1.
      const int x = k == 0 ? std::max(1, g.XL(k, n)) : g.XL(k, n);
      dc.DrawEllipse(Rect{x, y, side, side});
      if (!cross) continue;
      // The cross is worked out from x, not from CentreX, so it follows a first node that was
      // moved.
      const int midX = static_cast<int>(x + g.S / 2), midY = static_cast<int>(y + g.S / 2);
      dc.DrawLine(x, midY, static_cast<int>(x + g.S), midY);
      dc.DrawLine(midX, y, midX, static_cast<int>(y + g.S));
    }
  }
}

}  // namespace

void DrawNetView(DeviceContext& dc, const NetRecord& design, Size client) {
  dc.FillRect(Rect{0, 0, client.w, client.h}, kNetViewBackground);
  const int layers = design.nLayers;
  if (layers < 2 || layers > kMaxLayers) return;

  Geometry g;
  g.H = dc.TextExtent("X").h;
  g.W = client.w;
  g.P = client.h / (layers + 1);
  int M = 20;
  for (int L = 0; L < layers; ++L) M = std::max(M, Units(design, L));
  // A client 800 wide with at most 20 nodes in a layer gives S = 800 / 40 = 20.
  g.S = double(g.W) / (2.0 * M);
  if (g.H / 2 > g.S) g.S = g.H / 2;

  DrawLabels(dc, g, client);
  // DrawConnections selects no pen of its own, so this pen serves the connections as well as both
  // sets of arrows.
  dc.SelectBrush(Brush{kNetViewArrows});
  dc.SelectPen(Pen{kNetViewArrows, 1});
  const int A = g.H / 3;
  const int nIn = Units(design, 0), nOut = Units(design, layers - 1);
  for (int k = 0; k < nIn; ++k) DrawArrow(dc, g.CentreX(k, nIn), g.P / 2, g.P - 2, A);
  DrawConnections(dc, g, design, layers);
  // layers * P is the top edge of the output layer, so the shafts start at the node centres. With
  // 3 layers, P = 100 and S = 20 they run from 310 to 360.
  const int outTop = static_cast<int>(layers * g.P + g.S / 2);
  const int outTip = static_cast<int>(layers * g.P + g.S / 2 + g.P / 2);
  for (int k = 0; k < nOut; ++k) DrawArrow(dc, g.CentreX(k, nOut), outTop, outTip, A);
  // The nodes come last because connections and output arrows start or end at node centres, and
  // the filled circles must cover those ends.
  DrawNodes(dc, g, design, layers);
}

}  // namespace kova
