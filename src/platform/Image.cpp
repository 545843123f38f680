// Image over QImage: a painter on it for the device context, saving and the clipboard.
#include "platform/Image.h"

#include <algorithm>
#include <cctype>

#include "platform/PainterDC.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

namespace kova {

struct Image::Impl {
  QImage image;
  QPainter painter;
  std::unique_ptr<PainterDC> dc;  // while the painter is active
};

Image::Image(int width, int height, Colour background) : impl_(std::make_unique<Impl>()) {
  impl_->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  impl_->image.fill(QColor((background >> 16) & 0xff, (background >> 8) & 0xff, background & 0xff));
}

Image::~Image() { Finish(); }

DeviceContext& Image::DC() {
  if (!impl_->dc) {
    impl_->painter.begin(&impl_->image);
    impl_->dc = std::make_unique<PainterDC>(&impl_->painter, ImageSize(), false);
  }
  return *impl_->dc;
}

void Image::Finish() {
  if (!impl_->dc) return;
  impl_->dc.reset();
  impl_->painter.end();
}

Size Image::ImageSize() const { return Size{impl_->image.width(), impl_->image.height()}; }

Colour Image::Pixel(int x, int y) {
  Finish();
  if (!impl_->image.valid(x, y)) return 0;
  return impl_->image.pixel(x, y) & 0xffffffu;
}

bool Image::Save(const std::string& path) {
  Finish();
  std::string lower(path);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
  return impl_->image.save(QString::fromLocal8Bit(path.c_str()), png ? "PNG" : "BMP");
}

void Image::CopyToClipboard() {
  Finish();
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(impl_->image);
}

}  // namespace kova
