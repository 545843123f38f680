// Image over QImage: a painter stays active on it for the image's whole life (the raster
// painter writes straight into the image's pixels, so they can be read at any time); saving
// and the clipboard.
#include "platform/Image.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "model/Paths.h"

#include "platform/PainterDC.h"
#include "platform/Window.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace kova {

struct Image::Impl {
  QImage image;
  QPainter painter;
  std::unique_ptr<PainterDC> dc;
};

Image::Image(int width, int height, Colour background) : impl_(std::make_unique<Impl>()) {
  impl_->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  impl_->image.fill(QColor((background >> 16) & 0xff, (background >> 8) & 0xff, background & 0xff));
  impl_->painter.begin(&impl_->image);
  impl_->dc = std::make_unique<PainterDC>(&impl_->painter, ImageSize(), false);
}

Image::~Image() {
  impl_->dc.reset();
  impl_->painter.end();
}

std::unique_ptr<Image> Image::FromWindow(const Window& window, const Rect& r) {
  QWidget* w = window.Widget();
  if (!w) return std::make_unique<Image>(1, 1);
  const QRect area = QRect(r.x, r.y, r.w, r.h).intersected(w->rect());
  const QImage shot = w->grab(area).toImage();
  auto image = std::make_unique<Image>(shot.width(), shot.height());
  image->impl_->painter.drawImage(0, 0, shot);
  return image;
}

DeviceContext& Image::DC() { return *impl_->dc; }

Size Image::ImageSize() const { return Size{impl_->image.width(), impl_->image.height()}; }

Colour Image::Pixel(int x, int y) const {
  const QImage& image = impl_->image;
  return image.valid(x, y) ? image.pixel(x, y) & 0xffffffu : 0;
}

bool Image::Save(const std::string& path) const {
  std::string lower(path);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
  // Encoded whole in memory first, then written as every file Kova writes (beside the
  // destination and renamed over it), so a failed or interrupted write leaves the old file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !impl_->image.save(&buffer, png ? "PNG" : "BMP")) {
    errno = ENOMEM;
    return false;
  }
  return WriteFileSafely(path, bytes.constData(), size_t(bytes.size()));
}

void Image::CopyToClipboard() const {
  // A QImage that a painter is active on is copied whole, so drawing on the image afterwards
  // leaves the clipboard's picture as it was.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(impl_->image);
}

}  // namespace kova
