// Graph data as text: one block per graph window, for scripts and for comparing graphs without
// pictures. The layout is computed for a plot area whose axes are both 800 pixels long and a
// CharHeight of 16, so that no figure depends on a font or a picture size.
//
// Block layout (floats "%.9g", integers "%d", curves counted from 0):
//   graph: I of N / kind: K / node: NODE / title: / x_title: / y_title:
//   fixed_x: A B / fixed_y: A B / view_x: A B / view_y: A B
//   x_low: x_high: x_step: x_subdiv: y_low: y_high: y_step: y_subdiv: x_format: y_format:
//   x_labels: L|L|... (as drawn: x without leading, y without trailing blanks) / y_labels:
//   n_curves: C, then per curve "curve I: n=P, pen=S, width=W, marker=M, color=#rrggbb,
//   legend=TEXT" and P lines "X Y"
//   kinds 7 and 8: "ranked: NODE FIGURE" per node, in node order
//   kind 11: num_colors, z_min, z_max, levels (count, then one per line), palette (count, then
//   #rrggbb per line), z_low, z_high, z_step, z_subdiv, z_format, z_labels, z_labels_shown,
//   grid (count, then one value per line), ties, contour_ok, polygons (count, then
//   "BAND NVERTICES X Y X Y ..." per line in drawing order).
// A colour bar without ticks (a flat grid) gives 0 for z_low .. z_subdiv and empty format and
// label lists.
#pragma once

#include <string>
#include <vector>

#include "graph/GraphModel.h"

namespace kova {

// The block of graph index (counted from 1) of count. Uses the view range as it stands when g
// is zoomed, otherwise the automatic range.
std::string GraphText(const GraphState& g, int index, int count);

// The graph's curves as CSV tables (RFC 4180: comma separated, CRLF line ends, a field with a
// comma, a quote or a line break quoted with its quotes doubled), one per curve that has
// points, in curve order: the header row holds the x and y axis titles (blank ones as "x" and
// "y"), then one row "X,Y" per point ("%.9g"). A graph without such curves gives none.
std::vector<std::string> GraphCsvTables(const GraphState& g);

}  // namespace kova
