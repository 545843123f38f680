// Private to the platform layer: the device context over a QPainter, which draws on a window
// in its paint event, on an image and on a printed page.
#pragma once

#include "graph/DeviceContext.h"

#include <QFont>
#include <QPen>
#include <QPoint>

class QPainter;

namespace kova {

class PainterDC : public DeviceContext {
 public:
  // painter is active on its device and outlives the context; size is the drawable area (the
  // window's client area, the image, the printable page). The painter's font at construction
  // is the normal font.
  PainterDC(QPainter* painter, Size size, bool printer);

  Size DeviceSize() const override { return size_; }
  bool IsPrinter() const override { return printer_; }
  Colour NearestColour(Colour colour) const override;

  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(Font font) override;
  void SelectScaledFont(int pixels, bool bold) override;
  void SetSmoothing(bool on) override;
  void SetTextColour(Colour colour) override { textColour_ = colour; }

  void MoveTo(int x, int y) override { position_ = QPoint(x, y); }
  void LineTo(int x, int y) override;
  void DrawPolyline(std::span<const Point> points) override;
  void DrawLines(std::span<const Point> ends) override;
  void DrawRectangle(const Rect& r) override;
  void DrawEllipse(const Rect& r) override;
  void DrawPolygon(std::span<const Point> points) override;
  void FillRect(const Rect& r, Colour colour) override;

  void DrawText(int x, int y, const std::string& text, HAlign h, VAlign v) override;
  void DrawTextUp(int x, int y, const std::string& text, HAlign h, VAlign v) override;
  Size TextExtent(const std::string& text) const override;
  TextMetrics Metrics() const override;

  Rect ClipBox() const override;
  void IntersectClip(const Rect& r) override;
  void SetClip(const Rect& r) override;

  void DrawPicture(int x, int y, const Picture& picture) override;

 private:
  QPainter* painter_;
  Size size_;
  bool printer_;
  QFont normalFont_;
  QPen pen_;  // the line pen; text is drawn with the text colour instead
  Colour textColour_ = 0;
  QPoint position_;
  // The offset from (x, y) to the baseline's start of text aligned by h and v.
  QPoint TextOrigin(const QString& text, HAlign h, VAlign v) const;
  bool clipped_ = false;
  Rect clip_;  // while clipped_
};

}  // namespace kova
