// The network view's drawing on the recording device context: the whole drawing of a small
// network, the marks of each transfer function, connections from the network file and from
// pending editor files, and the node size for small and very large layers.
#include "graph/NetView.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "model/NetFile.h"
#include "support/RecordingDC.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::RecordingDC;

// The recording context: lines 16 pixels high, characters 8 wide, so H = 16 and the arrow
// size A = 5.
NetRecord Design(std::vector<int32_t> units, std::vector<int32_t> trans = {}) {
  NetRecord net;
  net.FileName.clear();
  net.nLayers = static_cast<int32_t>(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    net.Layers[i].nUnits = units[i];
    net.Layers[i].TransFunc = i < trans.size() ? trans[i] : kSigmoid;
  }
  return net;
}

TEST(NetView, DrawsASmallNetworkCallByCall) {
  // 300 x 400: P = 100, S = 300 / 40 = 7.5, raised to H / 2 = 8. A Tanh hidden node, a Gaussian
  // output node; the input layer's Sech code is not drawn.
  const NetRecord net = Design({2, 1, 1}, {kSech, kTanh, kGaussian});
  RecordingDC dc({300, 400});
  DrawNetView(dc, net, {300, 400});
  const std::vector<std::string> expected = {
      "FillRect 0 0 300 400 828282",
      "TextOut 126 17 Left Top Inputs",
      "TextOut 122 367 Left Top Outputs",
      "SelectBrush ff0000",
      "SelectPen ff0000 1 Solid",
      // input arrows: nodes at x 100 and 200 (W (k + 1) / 3), centres 104 and 204
      "MoveTo 104 50",
      "LineTo 104 98",
      "DrawPolygon 104,98 106,96 102,96",
      "MoveTo 204 50",
      "LineTo 204 98",
      "DrawPolygon 204,98 206,96 202,96",
      // connections, one batch per layer pair, to-node by to-node: the hidden node (centre
      // 154, 204) to both inputs, then the output node (154, 304) to the hidden node
      "DrawLines 154,204 104,104 154,204 204,104",
      "DrawLines 154,304 154,204",
      // output arrow from the node's centre down by P / 2
      "MoveTo 154 304",
      "LineTo 154 354",
      "DrawPolygon 154,354 156,352 152,352",
      // nodes over the lines
      "SelectBrush ffffff",
      "SelectPen 000000 1 Solid",
      "DrawEllipse 100 100 8 8",
      "DrawEllipse 200 100 8 8",
      "SelectBrush 00ffff",
      "SelectPen 000000 1 Solid",
      "DrawEllipse 150 200 8 8",
      "MoveTo 150 204",
      "LineTo 158 204",
      "MoveTo 154 200",
      "LineTo 154 208",
      "SelectBrush 3232ff",
      "SelectPen 000000 3 Solid",
      "DrawEllipse 150 300 8 8",
  };
  EXPECT_EQ(dc.Calls(), expected);
}

// What one layer's nodes are drawn with: the pen width and whether they carry a cross.
struct LayerMarks {
  std::string fill;
  int penWidth = 0;
  bool cross = false;
  int nodes = 0;
};

// The node part of a recorded drawing, layer by layer (it starts at the first white brush).
std::vector<LayerMarks> NodeLayers(const RecordingDC& dc) {
  std::vector<LayerMarks> out;
  bool started = false;
  for (const std::string& call : dc.Calls()) {
    if (call == "SelectBrush ffffff") started = true;
    if (!started) continue;
    char fill[16];
    int width = 0;
    if (std::sscanf(call.c_str(), "SelectBrush %15s", fill) == 1)
      out.push_back({fill});
    else if (std::sscanf(call.c_str(), "SelectPen %*s %d", &width) == 1)
      out.back().penWidth = width;
    else if (call.rfind("DrawEllipse", 0) == 0)
      ++out.back().nodes;
    else if (call.rfind("LineTo", 0) == 0)
      out.back().cross = true;
  }
  return out;
}

TEST(NetView, MarksTellTheTransferFunction) {
  struct Case {
    int32_t tf;
    int penWidth;
    bool cross;
  };
  const Case cases[] = {
      {kSigmoid, 1, false}, {kGaussian, 3, false}, {kTanh, 1, true}, {kSech, 3, true}};
  for (const Case& c : cases) {
    for (int32_t inputCode : {kSigmoid, kGaussian, kTanh, kSech}) {
      // The code under test on both hidden layers and the output layer.
      const NetRecord net = Design({3, 2, 2, 1}, {inputCode, c.tf, c.tf, c.tf});
      RecordingDC dc({400, 500});
      DrawNetView(dc, net, {400, 500});
      const std::vector<LayerMarks> layers = NodeLayers(dc);
      ASSERT_EQ(layers.size(), 4u);
      EXPECT_EQ(layers[0].fill, "ffffff");
      EXPECT_EQ(layers[0].penWidth, 1) << "input code " << inputCode;
      EXPECT_FALSE(layers[0].cross) << "input code " << inputCode;
      EXPECT_EQ(layers[0].nodes, 3);
      for (int L = 1; L < 4; ++L) {
        EXPECT_EQ(layers[L].fill, L == 3 ? "3232ff" : "00ffff");
        EXPECT_EQ(layers[L].penWidth, c.penWidth) << "code " << c.tf << " layer " << L;
        EXPECT_EQ(layers[L].cross, c.cross) << "code " << c.tf << " layer " << L;
      }
    }
  }
}

// Connection lines as (layer, to-node, from-node), recognised by their end points.
using Link = std::tuple<int, int, int>;

std::set<Link> DrawnLinks(const RecordingDC& dc, const NetRecord& net, int W, int P, double S) {
  auto cx = [&](int k, int n) { return int(int64_t(W) * (k + 1) / (n + 1) + S / 2); };
  auto cy = [&](int L) { return int((L + 1) * P + S / 2); };
  std::set<std::string> lines;  // "x1,y1 x2,y2" of every line of the batches
  for (const std::string& call : dc.Named("DrawLines")) {
    std::vector<std::string> ends;
    for (size_t at = call.find(' '); at != std::string::npos;) {
      const size_t next = call.find(' ', at + 1);
      ends.push_back(call.substr(at + 1, next == std::string::npos ? next : next - at - 1));
      at = next;
    }
    for (size_t i = 0; i + 1 < ends.size(); i += 2) lines.insert(ends[i] + " " + ends[i + 1]);
  }
  std::set<Link> out;
  for (int L = 1; L < net.nLayers; ++L)
    for (int t = 0; t < net.Layers[L].nUnits; ++t)
      for (int f = 0; f < net.Layers[L - 1].nUnits; ++f) {
        const int n = net.Layers[L].nUnits, m = net.Layers[L - 1].nUnits;
        const std::string line = std::to_string(cx(t, n)) + "," + std::to_string(cy(L)) + " " +
                                 std::to_string(cx(f, m)) + "," + std::to_string(cy(L - 1));
        if (lines.count(line)) out.insert({L, t, f});
      }
  return out;
}

TEST(NetView, ConnectionsComeFromTheFileOrThePendingEdits) {
  test::ScratchDir dir;
  NetRecord net = Design({2, 3, 1});
  net.FileName = dir.File("net.net");
  ASSERT_TRUE(WriteNewNetworkTemplate(net.FileName));
  std::string text = test::ReadFile(net.FileName);
  // Removed: L1 N2 -> L2 N1 and L2 N3 -> L3 N1 (layer, node, source from 0).
  text.replace(text.find("CONNECTIONS:FULL\n"), 17,
               "CONNECTIONS:READ\n2\n1 0 1\n2 0 2\nCONNECTIONS:STOP\n");
  test::WriteFile(net.FileName, text);

  std::set<Link> all;
  for (int t = 0; t < 3; ++t)
    for (int f = 0; f < 2; ++f) all.insert({1, t, f});
  for (int f = 0; f < 3; ++f) all.insert({2, 0, f});

  // 600 x 400: P = 100, S = 600 / 40 = 15.
  RecordingDC dc({600, 400});
  DrawNetView(dc, net, {600, 400});
  std::set<Link> expected = all;
  expected.erase({1, 0, 1});
  expected.erase({2, 0, 2});
  EXPECT_EQ(DrawnLinks(dc, net, 600, 100, 15), expected);

  // A pending edit of the output layer replaces the file's list for that layer only; a flag
  // whose file is gone shows the layer fully connected.
  const std::string pending = PendingConnectionPath(2);
  test::WriteFile(pending, std::string("\0\0\0\0\1\0\0\0\1\0\0\0", 12));
  net.Layers[2].CnxFile = 1;
  dc.Clear();
  DrawNetView(dc, net, {600, 400});
  expected = all;
  expected.erase({1, 0, 1});
  expected.erase({2, 0, 0});
  EXPECT_EQ(DrawnLinks(dc, net, 600, 100, 15), expected);

  std::remove(pending.c_str());
  dc.Clear();
  DrawNetView(dc, net, {600, 400});
  expected = all;
  expected.erase({1, 0, 1});
  EXPECT_EQ(DrawnLinks(dc, net, 600, 100, 15), expected);
}

// The ellipses of the drawing as rectangles.
std::vector<Rect> Ellipses(const RecordingDC& dc) {
  std::vector<Rect> out;
  for (const std::string& call : dc.Named("DrawEllipse")) {
    Rect r;
    std::sscanf(call.c_str(), "DrawEllipse %d %d %d %d", &r.x, &r.y, &r.w, &r.h);
    out.push_back(r);
  }
  return out;
}

TEST(NetView, NodeSizeFollowsTheWidthWithAtLeastTwentyNodesAndHalfALine) {
  struct Case {
    std::vector<int32_t> units;
    int width;
    int side;
  };
  const Case cases[] = {
      {{2, 2, 1}, 800, 20},       // fewer than 20 nodes count as 20: W / 40
      {{2, 2, 1}, 200, 8},        // 200 / 40 = 5 is below half the text height, 8
      {{50, 10, 1}, 1000, 10},    // the largest layer sets it: 1000 / 100
      {{784, 128, 10}, 1280, 8},  // 1280 / 1568 is below 1: half the text height
  };
  for (const Case& c : cases) {
    const NetRecord net = Design(c.units);
    RecordingDC dc({c.width, 600});
    DrawNetView(dc, net, {c.width, 600});
    const std::vector<Rect> nodes = Ellipses(dc);
    ASSERT_FALSE(nodes.empty());
    for (const Rect& r : nodes) ASSERT_EQ(r.w, c.side) << c.width;
  }
}

// A 784-128-10 network in a window of 1280 x 1000 and in one narrower than its input layer:
// every node is drawn in its row starting inside the window (nodes W / 785 apart overlap, and
// the last ones reach past the right edge by up to their size), every connection is drawn, and
// the labels keep clear of the arrows.
TEST(NetView, LargeLayersStayInsideTheWindow) {
  const NetRecord net = Design({784, 128, 10}, {kSigmoid, kTanh, kSigmoid});
  for (Size client : {Size{1280, 1000}, Size{300, 400}}) {
    RecordingDC dc(client);
    DrawNetView(dc, net, client);
    const int P = client.h / 4;
    const std::vector<Rect> nodes = Ellipses(dc);
    ASSERT_EQ(nodes.size(), 784u + 128u + 10u);
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Rect& r = nodes[i];
      const int layer = i < 784 ? 0 : i < 912 ? 1 : 2;
      EXPECT_GE(r.x, i == 0 ? 1 : 0);
      EXPECT_LT(r.x, client.w);
      EXPECT_EQ(r.y, (layer + 1) * P);
    }
    // Input arrows, hidden crosses (two per node) and output arrows one by one; the
    // connections in one batch per layer pair.
    EXPECT_EQ(dc.Named("LineTo").size(), 784u + 2u * 128u + 10u);
    const std::vector<std::string> batches = dc.Named("DrawLines");
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(std::count(batches[0].begin(), batches[0].end(), ' '), 2 * 784 * 128);
    EXPECT_EQ(std::count(batches[1].begin(), batches[1].end(), ' '), 2 * 128 * 10);
    const std::vector<std::string> labels = dc.Named("TextOut");
    ASSERT_EQ(labels.size(), 2u);
    int x = 0, y = 0;
    std::sscanf(labels[0].c_str(), "TextOut %d %d", &x, &y);
    EXPECT_LT(y + 16, P / 2) << "Inputs overlaps the input arrows";
    std::sscanf(labels[1].c_str(), "TextOut %d %d", &x, &y);
    EXPECT_GT(y, 3 * P + 8 + P / 2) << "Outputs overlaps the output arrows";
  }
}

TEST(NetView, LayerCountOutsideTheRangeDrawsOnlyTheBackground) {
  for (int32_t layers : {0, 1, 11, -3}) {
    NetRecord net = Design({2, 2, 1});
    net.nLayers = layers;
    RecordingDC dc;
    DrawNetView(dc, net, {640, 480});
    EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"FillRect 0 0 640 480 828282"}));
  }
}

}  // namespace
}  // namespace kova
