// Drawing onto a window, an image or a printed page (QPainter underneath).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Types.h"

class QPainter;

namespace kova {

class PaintContext {
 public:
  explicit PaintContext(QPainter* painter);  // platform use
  ~PaintContext();

  void TextOut(int x, int y, const std::string& text);  // y is the top of the text
  // Colours are 0xRRGGBB.
  void FillRect(const Rect& r, uint32_t rgb);
  void Line(int x1, int y1, int x2, int y2, uint32_t rgb);
  void UseFixedFont();
  int CharHeight() const;       // height of the current font
  int ExternalLeading() const;  // extra space between lines the font recommends
  int AvgCharWidth() const;
  int TextWidth(const std::string& text) const;
  int Width() const;  // of the device (page or window), in pixels
  int Height() const;

  QPainter* Painter() const { return painter_; }

 private:
  QPainter* painter_;
};

}  // namespace kova
