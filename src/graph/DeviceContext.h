// DeviceContext: the drawing surface Kova's own drawing code paints on (graphs, the network
// view, the splash picture, printed reports). The platform implements it for a window, an
// image in memory and a printed page; tests record the calls. No Qt here.
//
// Coordinates are device pixels with y growing downwards. Colours are 0xRRGGBB. A context
// starts with a black solid pen of width 1, a white brush, black text and the device's normal
// font, and no clipping.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kova {

using Colour = uint32_t;  // 0xRRGGBB

constexpr Colour Rgb(int r, int g, int b) {
  return (Colour(r & 0xff) << 16) | (Colour(g & 0xff) << 8) | Colour(b & 0xff);
}

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle from (x, y), w pixels wide and h high: it covers x .. x + w - 1 and y .. y + h - 1,
// so Right() and Bottom() are the first column and row outside it.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool IsEmpty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
};

// The overlap of a and b; an empty rectangle (w or h 0) when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);

// Line styles, numbered as the graph records store them (0 solid, 2 dotted, 5 no line).
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, None = 5 };

struct Pen {
  Colour colour = 0;
  int width = 1;  // pixels; 0 draws as 1
  PenStyle style = PenStyle::Solid;
  bool operator==(const Pen&) const = default;
};

// Fills the inside of rectangles, ellipses and polygons; a hollow brush fills nothing.
struct Brush {
  Colour colour = 0xffffff;
  bool hollow = false;
  bool operator==(const Brush&) const = default;
};

// Normal: the device's default font (windows, graphs, the network view). Fixed: the system's
// fixed-pitch font, for reports whose columns must line up.
enum class Font { Normal, Fixed };

// Metrics of the selected font, in pixels. avgCharWidth is the average advance of the 26
// capital and 26 small letters, rounded, at least 1.
struct TextMetrics {
  int height = 0;  // ascent + descent: the height of a line of text without leading
  int ascent = 0;
  int externalLeading = 0;  // extra space between lines the font recommends
  int avgCharWidth = 1;
};

// Where TextOut's point lies on the text: its left edge, centre or right edge, and its top,
// baseline or bottom.
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline, Bottom };

// A picture to copy onto a device unscaled: either XPM data (the resources' own drawings, as a
// static table of lines) or a buffer of width x height colours, row by row from the top.
struct Picture {
  const char* const* xpm = nullptr;  // when set, the pixel buffer is unused
  int width = 0, height = 0;
  std::vector<Colour> pixels;

  static Picture FromXpm(const char* const* data);
  static Picture FromPixels(int width, int height, std::vector<Colour> pixels);
  // The picture's size: for XPM data read from its first line ("width height colours
  // chars-per-pixel"); 0 by 0 when that line is missing or malformed.
  Size Extent() const;
};

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  // The device: its drawable size in pixels (the client area, the image, the printable page),
  // and whether it is a printer (graphs print their curves in black on white).
  virtual Size DeviceSize() const = 0;
  virtual bool IsPrinter() const = 0;
  // The colour the device really shows for colour (identity on a true-colour device).
  virtual Colour NearestColour(Colour colour) const = 0;

  // Drawing tools; they stay selected until replaced.
  virtual void SelectPen(const Pen& pen) = 0;
  virtual void SelectBrush(const Brush& brush) = 0;
  virtual void SelectFont(Font font) = 0;
  // The normal font at `pixels` pixels per em, bold or not, but never smaller than the device's
  // normal font (graphs size their text to the picture). SelectFont(Font::Normal) returns to
  // the normal font itself. A device without sizes keeps its normal font.
  virtual void SelectScaledFont(int pixels, bool bold) {
    (void)pixels, (void)bold;
    SelectFont(Font::Normal);
  }
  virtual void SetTextColour(Colour colour) = 0;

  // Lines with the current pen. LineTo draws from the current position and moves it.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  void DrawLine(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  }
  virtual void DrawPolyline(std::span<const Point> points) = 0;
  // Separate lines: from ends[2i] to ends[2i + 1] for every pair (an odd last point is
  // ignored). The same pixels as DrawLine of each pair in turn, and like it leaves the current
  // position at the last end; a device draws the whole batch at once (the network view's
  // hundred thousand connections).
  virtual void DrawLines(std::span<const Point> ends);

  // Filled shapes: the brush fills the inside, the pen draws the outline. A rectangle's outline
  // runs along its outermost pixels; an ellipse fills the rectangle it is inscribed in.
  virtual void DrawRectangle(const Rect& r) = 0;
  virtual void DrawEllipse(const Rect& r) = 0;
  virtual void DrawPolygon(std::span<const Point> points) = 0;
  // Fills r with colour, with no outline, whatever pen and brush are selected.
  virtual void FillRect(const Rect& r, Colour colour) = 0;

  // Text in the current font and text colour on a transparent background; (x, y) is the point
  // of the text that h and v name.
  void TextOut(int x, int y, const std::string& text, HAlign h = HAlign::Left,
               VAlign v = VAlign::Top) {
    DrawText(x, y, text, h, v);
  }
  virtual void DrawText(int x, int y, const std::string& text, HAlign h, VAlign v) = 0;
  // Smoothing: lines, outlines and ellipses drawn while it is on have softened (antialiased)
  // edges on a device that can; off (the start) draws whole pixels, so that filled shapes that
  // meet leave no seam. A device without it ignores it.
  virtual void SetSmoothing(bool on) { (void)on; }

  // Text turned 90 degrees anticlockwise, read from bottom to top (a y-axis title). h and v
  // name the point (x, y) on the text as for TextOut, in the text's own direction: Left is
  // where it starts (its lowest end on the device), Top its top (its left side on the device).
  // A device that cannot turn text writes it unturned.
  virtual void DrawTextUp(int x, int y, const std::string& text, HAlign h, VAlign v) {
    DrawText(x, y, text, h, v);
  }
  virtual Size TextExtent(const std::string& text) const = 0;  // width and line height
  virtual TextMetrics Metrics() const = 0;
  int CharHeight() const { return Metrics().height; }
  int AvgCharWidth() const { return Metrics().avgCharWidth; }

  // Clipping. ClipBox is the rectangle drawing is limited to (the whole device when nothing
  // clips); IntersectClip narrows it to its overlap with r; SetClip replaces it by r (to
  // restore a box read from ClipBox before).
  virtual Rect ClipBox() const = 0;
  virtual void IntersectClip(const Rect& r) = 0;
  virtual void SetClip(const Rect& r) = 0;

  // Copies picture unscaled with its top left corner at (x, y).
  virtual void DrawPicture(int x, int y, const Picture& picture) = 0;
};

}  // namespace kova
