// Private to the platform layer: the QPrinter behind a Printer.
#pragma once

#include "platform/Printer.h"

#include <QPrinter>

namespace kova {

struct Printer::Impl {
  QPrinter printer{QPrinter::HighResolution};
};

}  // namespace kova
