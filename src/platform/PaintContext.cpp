// PaintContext over QPainter: text, rectangles and lines on a window, an image or a page.
#include "platform/PaintContext.h"

#include "platform/PlatformImpl.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace kova {

// Calls with top-left text positions and 0xRRGGBB colours are passed on to a borrowed QPainter,
// which must outlive the context and be active while it is used. Drawing and measuring both use
// the painter's current font on its device, so UseFixedFont has to come before any measurement
// meant for fixed text.
static QColor ColorOf(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

PaintContext::PaintContext(QPainter* painter) : painter_(painter) {}
PaintContext::~PaintContext() = default;

void PaintContext::TextOut(int x, int y, const std::string& text) {
  QFontMetrics fm(painter_->font(), painter_->device());
  // Qt places text by its baseline: with y 10 and an ascent of 12 it is drawn at 22.
  painter_->drawText(x, y + fm.ascent(), ToQ(text));
}

void PaintContext::FillRect(const Rect& r, uint32_t rgb) {
  painter_->fillRect(r.x, r.y, r.w, r.h, ColorOf(rgb));
}

void PaintContext::Line(int x1, int y1, int x2, int y2, uint32_t rgb) {
  // Text is drawn with the painter's pen too, so the old one is put back to keep its colour.
  QPen old = painter_->pen();
  // Width 0 makes a cosmetic pen, one pixel wide under any scaling.
  painter_->setPen(QPen(ColorOf(rgb), 0));
  painter_->drawLine(x1, y1, x2, y2);
  painter_->setPen(old);
}

void PaintContext::UseFixedFont() {
  painter_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

int PaintContext::CharHeight() const {
  return QFontMetrics(painter_->font(), painter_->device()).height();
}

int PaintContext::ExternalLeading() const {
  return QFontMetrics(painter_->font(), painter_->device()).leading();
}

int PaintContext::AvgCharWidth() const {
  QFontMetrics fm(painter_->font(), painter_->device());
  int total =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Adding half of 52 rounds to the nearest pixel: a total of 390 gives 416 / 52 = 8.
  return total > 0 ? (total + 26) / 52 : 1;
}

int PaintContext::TextWidth(const std::string& text) const {
  return QFontMetrics(painter_->font(), painter_->device()).horizontalAdvance(ToQ(text));
}

int PaintContext::Width() const { return painter_->device() ? painter_->device()->width() : 0; }
int PaintContext::Height() const { return painter_->device() ? painter_->device()->height() : 0; }

}  // namespace kova
