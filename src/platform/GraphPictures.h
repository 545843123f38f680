// Graph pictures for kova-cli: the platform's PictureWriter, which paints a NetGraph graph on an
// image (PNG, BMP) or prints it to a PDF page with the graph window's drawing code.
#pragma once

#include <memory>

#include "graph/PictureWriter.h"

namespace kova {

// A writer for this process. When no Qt application exists yet it makes an offscreen GUI
// application for the writer's life (QT_QPA_PLATFORM is set to "offscreen" unless the user set
// a platform), so no display is needed; the process's C locale is kept as it was, so that
// numbers printed afterwards keep their decimal point.
std::unique_ptr<PictureWriter> MakePictureWriter();

}  // namespace kova
