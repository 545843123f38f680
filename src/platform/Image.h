// Image: a picture in memory that Kova draws on through the device context, then saves as a
// file or puts on the clipboard (copies of graphs).
#pragma once

#include <memory>
#include <string>

#include "graph/DeviceContext.h"

namespace kova {

class Window;

class Image {
 public:
  // A width x height true-colour picture filled with background.
  Image(int width, int height, Colour background = 0xffffff);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // A copy of what the window shows in its client area r (clipped to the client), made by
  // painting the window into the picture; a 1 x 1 white picture when the window has not been
  // created.
  static std::unique_ptr<Image> FromWindow(const Window& window, const Rect& r);

  // The context that draws on the image, for the image's whole life.
  DeviceContext& DC();

  Size ImageSize() const;
  Colour Pixel(int x, int y) const;  // 0 outside the image
  // Writes the image as a Windows BMP file, or as PNG when path ends in ".png" (any case).
  // The file is written beside path and renamed over it (a device or FIFO in place), so a
  // failure leaves the old file whole. False when it could not be written, errno holding the
  // reason.
  bool Save(const std::string& path) const;
  void CopyToClipboard() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kova
