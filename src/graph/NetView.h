// The network view's drawing: one row of circles per layer, the input layer at the top and the
// output layer at the bottom, every existing connection between neighbouring layers as a red
// line, red arrows into the input nodes and out of the output nodes, layer colours, and marks
// that tell each layer's transfer function:
//   Sigmoid  thin circle            Gaussian  thick circle (3 pixels)
//   Tanh     thin circle, a cross   Sech      thick circle, a cross
// Input nodes are always plain thin circles, whatever TransFunc the input layer holds.
//
// Notation (integer device pixels; "/" rounds toward zero unless marked real):
//   H  height of the text "X"          W  client width
//   P  layer pitch: client height / (nLayers + 1)
//   M  the largest node count of all layers, at least 20
//   S  node size (real): W / (2 M), or H / 2 when that is larger
//   XL(k) = W (k + 1) / (n + 1)  left edge of node k of a layer of n nodes
//   YL    = (L + 1) P            top edge of the nodes of layer L (from 0)
// A node's centre is (XL + S / 2, YL + S / 2), the real sums truncated.
#pragma once

#include "graph/DeviceContext.h"
#include "model/NetRecord.h"

namespace kova {

constexpr Colour kNetViewBackground = Rgb(130, 130, 130);
constexpr Colour kNetViewArrows = Rgb(255, 0, 0);  // arrows and connections
constexpr Colour kNetViewInputNodes = Rgb(255, 255, 255);
constexpr Colour kNetViewHiddenNodes = Rgb(0, 255, 255);
constexpr Colour kNetViewOutputNodes = Rgb(50, 50, 255);

// Paints the gray background over client and the diagram of design on it. Which connections
// exist comes from the layer mask loader for every pair (the pending "~kova%d.cnx" file of a
// layer whose CnxFile is set, else the removed connections the file FileName lists), read
// again on every call. Draws nothing beyond the background for a layer count outside 2 .. 10;
// a layer of no nodes draws none.
void DrawNetView(DeviceContext& dc, const NetRecord& design, Size client);

}  // namespace kova
