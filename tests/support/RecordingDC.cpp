// RecordingDC: every drawing call as a line of text.
#include "support/RecordingDC.h"

#include <algorithm>
#include <cstdio>

namespace kova::test {

namespace {

// The mask drops anything above the 24 colour bits, so buf holds exactly six digits and the
// terminator: 0xff becomes 0000ff.
std::string Hex(Colour c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06x", c & 0xffffffu);
  return buf;
}

std::string Box(const Rect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
         std::to_string(r.h);
}

// Each pair brings its own leading space, so callers append the result straight to the call's
// name.
std::string Points(std::span<const Point> points) {
  std::string out;
  for (const Point& p : points) {
    out += ' ';
    out += std::to_string(p.x);
    out += ',';
    out += std::to_string(p.y);
  }
  return out;
}

const char* StyleName(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
      return "Solid";
    case PenStyle::Dash:
      return "Dash";
    case PenStyle::Dot:
      return "Dot";
    case PenStyle::DashDot:
      return "DashDot";
    case PenStyle::DashDotDot:
      return "DashDotDot";
    case PenStyle::None:
      return "None";
  }
  return "?";
}

}  // namespace

RecordingDC::RecordingDC(Size size, bool printer)
    : size_(size), printer_(printer), clip_{0, 0, size.w, size.h} {}

// The space after the name is part of the match, so a name that begins another one does not pick
// up its lines. SelectFont finds both font calls, since SelectScaledFont records under that word
// too.
std::vector<std::string> RecordingDC::Named(const std::string& name) const {
  std::vector<std::string> out;
  for (const std::string& line : calls_)
    if (line.compare(0, name.size() + 1, name + " ") == 0) out.push_back(line);
  return out;
}

void RecordingDC::SelectPen(const Pen& pen) {
  Record("SelectPen " + Hex(pen.colour) + " " + std::to_string(pen.width) + " " +
         StyleName(pen.style));
}

void RecordingDC::SelectBrush(const Brush& brush) {
  Record("SelectBrush " + (brush.hollow ? std::string("hollow") : Hex(brush.colour)));
}

void RecordingDC::SelectFont(Font font) {
  Record(std::string("SelectFont ") + (font == Font::Fixed ? "Fixed" : "Normal"));
  // Either font ends the scaling; with no scaled font in force, metrics stays as the test set it.
  if (scaled_) metrics = normal_;
  scaled_ = false;
}

void RecordingDC::SetTextColour(Colour colour) { Record("SetTextColour " + Hex(colour)); }

void RecordingDC::MoveTo(int x, int y) {
  Record("MoveTo " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingDC::LineTo(int x, int y) {
  Record("LineTo " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingDC::DrawPolyline(std::span<const Point> points) {
  Record("DrawPolyline" + Points(points));
}

// Integer division drops an odd last point: five points give 5 / 2 * 2 = 4, which is two whole
// lines.
void RecordingDC::DrawLines(std::span<const Point> ends) {
  Record("DrawLines" + Points(ends.first(ends.size() / 2 * 2)));
}

void RecordingDC::DrawRectangle(const Rect& r) { Record("DrawRectangle " + Box(r)); }
void RecordingDC::DrawEllipse(const Rect& r) { Record("DrawEllipse " + Box(r)); }

void RecordingDC::DrawPolygon(std::span<const Point> points) {
  Record("DrawPolygon" + Points(points));
}

void RecordingDC::FillRect(const Rect& r, Colour colour) {
  Record("FillRect " + Box(r) + " " + Hex(colour));
}

void RecordingDC::SelectScaledFont(int pixels, bool bold) {
  Record("SelectFont " + std::to_string(pixels) + "px" + (bold ? " Bold" : ""));
  // Saved only when no scaled font is in force, so sizes do not compound: 30 and then 36 pixels
  // give a height of 16 * 36 / 12 = 48, not 40 * 36 / 12 = 120.
  if (!scaled_) normal_ = metrics;
  scaled_ = true;
  // The recorded line keeps the size asked for, while the metrics use at least 12: asking for 5
  // records 5px but leaves the normal figures.
  const int p = std::max(pixels, 12);
  metrics =
      TextMetrics{normal_.height * p / 12, normal_.ascent * p / 12,
                  normal_.externalLeading * p / 12, std::max(1, normal_.avgCharWidth * p / 12)};
}

static std::string TextCall(const char* name, int x, int y, const std::string& text, HAlign h,
                            VAlign v) {
  const char* hName = h == HAlign::Left ? "Left" : h == HAlign::Centre ? "Centre" : "Right";
  const char* vName = v == VAlign::Top ? "Top" : v == VAlign::Baseline ? "Baseline" : "Bottom";
  return std::string(name) + " " + std::to_string(x) + " " + std::to_string(y) + " " + hName + " " +
         vName + " " + text;
}

void RecordingDC::DrawText(int x, int y, const std::string& text, HAlign h, VAlign v) {
  Record(TextCall("TextOut", x, y, text, h, v));
}

void RecordingDC::DrawTextUp(int x, int y, const std::string& text, HAlign h, VAlign v) {
  Record(TextCall("TextUp", x, y, text, h, v));
}

// Counts bytes, not glyphs, so a multi-byte character is as wide as its byte count. With the
// default figures ABCD measures 32 by 16, and at 30 pixels 80 by 40.
Size RecordingDC::TextExtent(const std::string& text) const {
  return Size{static_cast<int>(text.size()) * metrics.avgCharWidth, metrics.height};
}

// The line shows the rectangle passed in; the narrowed result is seen through ClipBox.
void RecordingDC::IntersectClip(const Rect& r) {
  Record("IntersectClip " + Box(r));
  clip_ = Intersect(clip_, r);
}

// Replaces the box instead of narrowing it, so a caller can bring back an earlier, larger clip.
void RecordingDC::SetClip(const Rect& r) {
  Record("SetClip " + Box(r));
  clip_ = r;
}

void RecordingDC::DrawPicture(int x, int y, const Picture& picture) {
  const Size size = picture.Extent();
  Record("DrawPicture " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(size.w) + "x" + std::to_string(size.h));
}

}  // namespace kova::test
