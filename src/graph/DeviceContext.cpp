// The value helpers of the device context (rectangle overlap, picture sizes) and its drawing
// of a batch of lines one by one.
#include "graph/DeviceContext.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kova {

// Computes rectangle overlaps and picture sizes as plain values, and draws a batch of lines as
// separate MoveTo and LineTo pairs for devices without a batch call of their own. The two Picture
// factories fill either the XPM pointer or the pixel buffer, and Extent looks at that pointer
// first to choose where the size comes from.
Rect Intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
  if (right <= left || bottom <= top) return Rect{left, top, 0, 0};
  return Rect{left, top, right - left, bottom - top};
}

void DeviceContext::DrawLines(std::span<const Point> ends) {
  // Adding to i rather than subtracting from the unsigned size keeps an empty span from wrapping
  // round.
  for (size_t i = 0; i + 1 < ends.size(); i += 2)
    DrawLine(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
}

Picture Picture::FromXpm(const char* const* data) {
  Picture p;
  p.xpm = data;
  // Extent reads the XPM header through p.xpm, so the pointer has to be set first.
  const Size size = p.Extent();
  p.width = size.w;
  p.height = size.h;
  return p;
}

Picture Picture::FromPixels(int width, int height, std::vector<Colour> pixels) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels = std::move(pixels);
  return p;
}

Size Picture::Extent() const {
  if (!xpm) return Size{width, height};
  int w = 0, h = 0, colours = 0, charsPerPixel = 0;
  if (!xpm[0] || std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &colours, &charsPerPixel) != 4 ||
      w < 0 || h < 0 || colours < 1 || charsPerPixel < 1)
    return Size{};
  return Size{w, h};
}

}  // namespace kova
