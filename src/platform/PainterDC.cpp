// The device context over QPainter: pens, brushes, shapes, text, clipping and pictures on a
// window, an image or a printed page.
#include "platform/PainterDC.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/PlatformImpl.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLine>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QRect>

namespace kova {

namespace {

QColor ToQColor(Colour rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

Qt::PenStyle ToQStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::None:
      return Qt::NoPen;
    case PenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

QPolygon ToQPolygon(std::span<const Point> points) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const Point& p : points) polygon.append(QPoint(p.x, p.y));
  return polygon;
}

// Qt strokes a rectangle one pixel wider and higher than its size; the outline of r runs along
// its own outermost pixels when the stroked rectangle is one pixel smaller.
QRect Stroked(const Rect& r) { return QRect(r.x, r.y, r.w - 1, r.h - 1); }

// XPM pictures are static tables that never change: each is decoded once.
const QImage& DecodedXpm(const char* const* xpm) {
  static std::map<const char* const*, QImage> decoded;
  auto it = decoded.find(xpm);
  if (it == decoded.end()) it = decoded.emplace(xpm, QImage(xpm)).first;
  return it->second;
}

QImage FromPixels(const Picture& picture) {
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || picture.pixels.size() < size_t(w) * size_t(h)) return QImage();
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = 0xff000000u | picture.pixels[size_t(y) * w + x];
  }
  return image;
}

}  // namespace

PainterDC::PainterDC(QPainter* painter, Size size, bool printer)
    : painter_(painter), size_(size), printer_(printer), normalFont_(painter->font()) {
  SelectPen(Pen{});
  SelectBrush(Brush{});
}

Colour PainterDC::NearestColour(Colour colour) const {
  // A 16-bit device keeps 5 bits of red and blue and 6 of green; deeper ones show every colour.
  if (!painter_->device() || painter_->device()->depth() != 16) return colour;
  const int r = (colour >> 19) & 0x1f, g = (colour >> 10) & 0x3f, b = (colour >> 3) & 0x1f;
  return Rgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

void PainterDC::SelectPen(const Pen& pen) {
  pen_ = QPen(ToQColor(pen.colour), pen.width > 1 ? pen.width : 1, ToQStyle(pen.style),
              Qt::RoundCap, Qt::RoundJoin);
  painter_->setPen(pen_);
}

void PainterDC::SelectBrush(const Brush& brush) {
  painter_->setBrush(brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.colour)));
}

void PainterDC::SelectFont(Font font) {
  if (font == Font::Fixed)
    painter_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  else
    painter_->setFont(normalFont_);
}

void PainterDC::SelectScaledFont(int pixels, bool bold) {
  // The normal font's size in the device's pixels: a point is 1/72 inch at the device's
  // resolution.
  const QPaintDevice* device = painter_->device();
  const double dpi = device ? device->logicalDpiY() : 96.0;
  const int normal = normalFont_.pixelSize() > 0 ? normalFont_.pixelSize()
                                                 : int(normalFont_.pointSizeF() * dpi / 72.0 + 0.5);
  QFont font = normalFont_;
  font.setPixelSize(std::max({pixels, normal, 1}));
  font.setBold(bold);
  painter_->setFont(font);
}

void PainterDC::SetSmoothing(bool on) { painter_->setRenderHint(QPainter::Antialiasing, on); }

void PainterDC::LineTo(int x, int y) {
  const QPoint to(x, y);
  painter_->drawLine(position_, to);
  position_ = to;
}

void PainterDC::DrawPolyline(std::span<const Point> points) {
  if (points.size() > 1) painter_->drawPolyline(ToQPolygon(points));
}

void PainterDC::DrawLines(std::span<const Point> ends) {
  const size_t count = ends.size() / 2;
  if (count == 0) return;
  std::vector<QLine> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i)
    lines.emplace_back(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y);
  // Unclipped, Qt's raster engine hands a thin pen's pixels to its span blender a few at a
  // time (one by one for a line that rises); under a rectangular clip it writes them straight
  // into the image, four times as fast. A clip over the whole device removes no pixel: the
  // lines are traced against the device's edges either way.
  const bool unclipped = !painter_->hasClipping();
  if (unclipped) painter_->setClipRect(painter_->window());
  painter_->drawLines(lines.data(), static_cast<int>(count));
  if (unclipped) painter_->setClipping(false);
  position_ = QPoint(ends[2 * count - 1].x, ends[2 * count - 1].y);
}

void PainterDC::DrawRectangle(const Rect& r) {
  if (r.IsEmpty()) return;
  if (pen_.style() == Qt::NoPen)
    painter_->fillRect(QRect(r.x, r.y, r.w, r.h), painter_->brush());
  else
    painter_->drawRect(Stroked(r));
}

void PainterDC::DrawEllipse(const Rect& r) {
  if (!r.IsEmpty()) painter_->drawEllipse(Stroked(r));
}

void PainterDC::DrawPolygon(std::span<const Point> points) {
  if (points.size() > 1) painter_->drawPolygon(ToQPolygon(points));
}

void PainterDC::FillRect(const Rect& r, Colour colour) {
  painter_->fillRect(r.x, r.y, r.w, r.h, ToQColor(colour));
}

QPoint PainterDC::TextOrigin(const QString& text, HAlign h, VAlign v) const {
  const QFontMetrics fm(painter_->font(), painter_->device());
  QPoint offset(0, 0);
  if (h == HAlign::Centre) offset.rx() -= fm.horizontalAdvance(text) / 2;
  if (h == HAlign::Right) offset.rx() -= fm.horizontalAdvance(text);
  if (v == VAlign::Top) offset.ry() += fm.ascent();
  if (v == VAlign::Bottom) offset.ry() -= fm.descent();
  return offset;
}

void PainterDC::DrawText(int x, int y, const std::string& text, HAlign h, VAlign v) {
  const QString q = ToQ(text);
  painter_->setPen(ToQColor(textColour_));
  painter_->drawText(QPoint(x, y) + TextOrigin(q, h, v), q);
  painter_->setPen(pen_);
}

void PainterDC::DrawTextUp(int x, int y, const std::string& text, HAlign h, VAlign v) {
  const QString q = ToQ(text);
  painter_->save();
  painter_->translate(x, y);
  painter_->rotate(-90);
  painter_->setPen(ToQColor(textColour_));
  painter_->drawText(TextOrigin(q, h, v), q);
  painter_->restore();
}

Size PainterDC::TextExtent(const std::string& text) const {
  const QFontMetrics fm(painter_->font(), painter_->device());
  return Size{fm.horizontalAdvance(ToQ(text)), fm.height()};
}

TextMetrics PainterDC::Metrics() const {
  const QFontMetrics fm(painter_->font(), painter_->device());
  const int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  TextMetrics m;
  m.height = fm.height();
  m.ascent = fm.ascent();
  m.externalLeading = fm.leading();
  m.avgCharWidth = letters > 0 ? (letters + 26) / 52 : 1;
  return m;
}

Rect PainterDC::ClipBox() const { return clipped_ ? clip_ : Rect{0, 0, size_.w, size_.h}; }

void PainterDC::IntersectClip(const Rect& r) { SetClip(Intersect(ClipBox(), r)); }

void PainterDC::SetClip(const Rect& r) {
  clipped_ = true;
  clip_ = r;
  // An empty rectangle clips everything away.
  painter_->setClipRect(QRect(r.x, r.y, std::max(0, r.w), std::max(0, r.h)));
}

void PainterDC::DrawPicture(int x, int y, const Picture& picture) {
  if (picture.xpm) {
    const QImage& image = DecodedXpm(picture.xpm);
    if (!image.isNull()) painter_->drawImage(x, y, image);
    return;
  }
  const QImage image = FromPixels(picture);
  if (!image.isNull()) painter_->drawImage(x, y, image);
}

}  // namespace kova
