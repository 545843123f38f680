// PictureWriter: writes a NetGraph graph as a picture file, drawn by the same code as the graph
// window. The core declares it; the platform layer implements it over Qt, and kova-cli uses it
// when it is built together with the desktop program. No Qt here.
#pragma once

#include <string>

#include "graph/DeviceContext.h"
#include "graph/GraphModel.h"

namespace kova {

enum class PictureResult {
  Written,
  TooSmall,       // the size leaves no plotting area inside the margins: nothing written
  ContourFailed,  // ContourOK 0 ("Memory Error generating Contours"): nothing written
  WriteFailed,    // the file could not be written (errno holds the reason): the old file stays
};

// The resolution vector pictures (PDF, SVG) are drawn at unless told otherwise.
constexpr int kDefaultPictureDpi = 300;

class PictureWriter {
 public:
  virtual ~PictureWriter() = default;
  // Draws g and writes it to path, by the path's ending (any case): ".png" a PNG and ".bmp" a
  // Windows BMP file of size pixels, as the graph window of that client size shows it with the
  // title as heading; ".pdf" one page of size points (1/72 inch) as the window prints it (white
  // page, the title as heading, black curves, contour fills in colour); ".svg" an SVG picture
  // of size points drawn as the PNG is, with the title as its <title> and as text. PDF and SVG
  // are drawn at dpi dots per inch (text, lines and margins scale with the picture at any
  // resolution). Only the layout members of g change. The file is written beside path and
  // renamed over it (a device or FIFO in place), so a failure leaves the old file whole.
  virtual PictureResult Write(GraphState& g, const std::string& path, Size size,
                              int dpi = kDefaultPictureDpi) = 0;
};

}  // namespace kova
